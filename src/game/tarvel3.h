// The game: its names and files, its data, its configuration, its window table, its three
// states with their screens and music, the fitting of the main view to the screen width,
// the credits picture and the players' colours. Its event handling (menus, options and the
// new-game windows) lives in tarvel3_menus.cpp and tarvel3_newgame.cpp.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/vgame.h"
#include "draw/stretch_cache.h"
#include "engine/engine_host.h"
#include "game/computer_turns.h"
#include "game/custom_windows.h"
#include "game/win_ctrl.h"
#include "platform/core/types.h"
#include "platform/media/imagelist.h"
#include "rules/setup.h"

namespace tarvel {

class TCustomGame;
class TSaveGames;
class TFireFX;
class TTarvelEngine;
class TUpdater;
class TVSurfDrawer;

struct TPlayerInfo {
  std::string Name;
  TColor Color = clRed;  // always an entry of the colour table
  bool Human = false;
  int32_t Reserved = 0;  // nothing reads or changes it
  bool Random = false;   // the player window's "CB_Random"; nothing else reads it
};
using TPInfos = std::array<TPlayerInfo, 5>;  // players 1 to 5 at indexes 0 to 4

// The game states.
inline constexpr int kStateMainMenu = 0;
inline constexpr int kStateNewGame = 1;
inline constexpr int kStateInGame = 2;

class TTarvel3 : public TVGame, public IEngineHost {
 public:
  explicit TTarvel3(TComponent* owner);
  // Frees the engine, then the framework's destruction.
  ~TTarvel3() override;
  // Unlike the framework, the game does not write its configuration when it is destroyed:
  // only Quit does.
  void BeforeDestruction() override;

  // The framework's hooks.
  void InitInfo() override;
  void LoadData() override;
  void SetupLayout(const std::string& fileName) override;
  void InitGame() override;
  void ReadConfig() override;
  void WriteConfig() override;
  void SetState(int value) override;
  void ShowWindows(const std::vector<TVWinControl*>& windows, bool hideOthers) override;
  void HandleControlEvent(TVWinControl* win, TVControl* ctrl, const TVMSG& msg) override;
  void HandleGlobalEvent(const TVMSG& msg) override;
  // The framework's toggle, shown in the graphics options as the check box shows it.
  void ToggleFullScreen() override;
  // A custom game's walks and the damage of its fights advance on the game's clock first.
  void PaintFrame() override;
  // A custom game with actions since its last save asks first, or is autosaved (saves).
  void CloseRequested(bool sessionEnds) override;

  // Fills a window table from the controller's windows.
  static void LookUpWindows(TWinCtrl& table, const TController& controller);
  // Fits the main view to the screen width and stacks the status windows at the right edge.
  void AdaptLayout();
  // Steps through the colour table, wrapping around.
  static TColor NextColor(TColor colour);
  static TColor PrevColor(TColor colour);
  // The OnDraw of "SD_CREDITS": the studio's picture with the fire over it.
  void DrawCredits(TVSurfDrawer* drawer);

  // The player record the player window edits (EditPlayer, 1 to 5).
  TPlayerInfo& EditedPlayer();
  // "%dx%dx%d" of the screen's width, height and depth.
  std::string ResolutionText();

  // IEngineHost.
  TCustomDXDraw* EngineDisplay() const override { return Draw; }
  TVSurfDrawer* EngineMapView() const override { return WinCtrl ? WinCtrl->SdSurface : nullptr; }
  IStatusUpdater* EngineUpdater() const override;

  std::unique_ptr<TWinCtrl> WinCtrl;  // owned; made by SetupLayout, empty before
  std::unique_ptr<TUpdater> Updater;  // owned (lives until the program ends)
  int32_t PlayerCount = 1;
  bool Campaign = true;
  TTarvelEngine* Engine = nullptr;    // owned as a component of the game; freed first
  TPInfos Players;
  int32_t EditPlayer = 1;
  std::unique_ptr<TFireFX> Fire;      // owned (lives until the program ends)

  // The custom game (custom_game.h): made with the engine, shown while one is played.
  std::unique_ptr<TCustomGame> Custom;
  // The windows only a custom game uses, and where the in-game windows' controls stand.
  TCustomWindows CustomWin;
  // Saving and loading custom games (save_games.h), made with the layout.
  std::unique_ptr<TSaveGames> Saves;
  // [Game] WarnMovesLeft: ask before ending a turn in which units can still move.
  bool WarnMovesLeft = true;
  // The computer players' turns (computer_turns.h), made with the custom game; its Shown is
  // [Game] ComputerMoves.
  std::unique_ptr<TComputerTurns> Computer;
  // The next start of a game is a custom game (the map window's Begin), not the demonstration.
  bool StartCustomGame = false;
  // The custom game's setup from the wizard's players and the map window.
  rules::GameSetup CustomSetup();
  // A custom game is being played.
  bool PlayingCustom() const;

  friend class TSaveGames;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // Replaces the play list by the songs the text entry of that name lists; starts them when
  // the music is on. A missing entry leaves the play list as it is.
  void SelectMusic(const std::string& entryName);
  // The engine's Start, or a custom game's; false (and back in the main menu) when it failed.
  bool StartEngine(bool custom);
  // The desktop's picture follows the state: the layout's in the menus and, in game, the
  // picture named like it with "InGame" after it, when the layout's library has one. Where
  // the game's windows leave the desktop uncovered (the corner below the status windows at
  // 1024 x 768) it then belongs to the game's screen rather than to the menus'.
  void ShowDeskPictureFor(int state);
  std::string menu_desk_picture_;  // the desktop's picture as the layout gives it
  TPictureLookup credits_picture_;  // the credits' picture, found by name once per change
  TStretchCache credits_logo_;      // the credits' picture at the credits' size
  // Gives the window the game's icon, DATA\ICON.PNG, when it is there.
  void ShowIcon();
  // Tells, in one message box, which windows and controls the layout lacks.
  void ReportMissingLayoutParts();

  // The handlers by message code and window (tarvel3_menus.cpp, tarvel3_newgame.cpp).
  void HandleClick(TVWinControl* win, const std::string& name);
  void HandleShow(TVControl* shown);
  void HandleChange(TVWinControl* win, const std::string& name);
  bool HandleNewGameClick(TVWinControl* win, const std::string& name);
  bool HandleNewGameShow(TVControl* shown);
  bool HandleNewGameChange(TVWinControl* win, const std::string& name);
  void FillGfxOptions();
  void SetPlayerCount(int32_t value);
  // The custom game's windows and settings (tarvel3_custom.cpp).
  void MakeCustomGame();
  bool HandleCustomClick(TVWinControl* win, const std::string& name);
  bool HandleCustomShow(TVControl* shown);
  bool HandleCustomChange(TVWinControl* win, const std::string& name);
  // The status windows' controls for the kind of game: the demonstration's as the layout has
  // them, a custom game's with the day, End turn, Save and the lord's name.
  void ArrangeStatusWindows(bool custom);
  void ShowCustomStatus();
  void ShowSpellButtons();
  void CustomTurnBegins(int seat);
  void CustomGameWon(int seat);
  void AskEndTurn();
  void ShowGameWindows();
  bool CustomInputAllowed() const;
  void ShowMapWindowInfo();
  uint32_t seeds_drawn_ = 0;  // how often the map window drew a seed
};

// The main window's factory of the game.
TVGame* CreateTarvel3(TComponent* owner);

}  // namespace tarvel
