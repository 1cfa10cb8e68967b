// The saved games of a custom game as the player meets them: the save window (the Realm
// window's Save, Ctrl+S) with its eight slots, the load window (the main menu's Load Game)
// with the slots, the quick save and the autosaves, F5 and F9, the autosave at the start of
// every human player's turn, and the question before a game with actions since its last save
// is left (Menu, Exit, the window's close, F9). A quit signal saves such a game as the newest
// autosave instead of asking. The demonstration is never saved.
//
// The game calls in through a few hooks (tarvel3*.cpp): clicks and keys first, the start of a
// custom game, the start of a turn, the window's close.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "controls/vmsg.h"
#include "platform/core/types.h"
#include "rules/game_state.h"
#include "saves/save_format.h"

namespace tarvel {

class TController;
class TTarvel3;
class TVWinControl;

class TSaveGames {
 public:
  explicit TSaveGames(TTarvel3& game) : game_(game) {}

  // Finds WIN_SAVEGAME and WIN_LOADGAME in the layout (a missing one: that way is closed).
  void LookUpWindows(const TController& controller);

  // A click the saves handle (their windows, Save, Load Game, and Menu and Exit of a game with
  // actions since its last save, which ask first); false for the game's own handling.
  bool HandleClick(TVWinControl* win, const std::string& name);
  // F5, F9 and Ctrl+S; false for any other key.
  bool HandleKey(const TVMSG& msg);
  // The window's close (sessionEnds: a quit signal): true when the saves took it (asking
  // first), false when the game is to quit now (after saving it as the newest autosave when
  // no one can be asked).
  bool HandleClose(bool sessionEnds);

  // A window of the saves is up (or their question): the map takes no input meanwhile.
  bool WindowUp() const;

  // When a custom game starts: shows the game a load chose (true), or leaves the start to a
  // new game (false).
  bool ShowLoaded();
  // A custom game was shown, new or loaded: nothing happened in it since.
  void GameShown();
  // A seat's turn began (or the first turn of a game is announced): a human's is saved as the
  // newest autosave; a loaded game's announcement is no new turn.
  void TurnBegan(int seat);

 private:
  // Actions since the game was started, loaded or last saved.
  bool Changed() const;
  saves::SavedGame Current() const;
  void ShowSaveWindow();
  void ShowLoadWindow();
  // Captions and enables the slot buttons of the window from the saves folder.
  void FillSlots(TVWinControl* window, bool loading) const;
  // Saves into the slot; the notice when it was saved, the reason in a message box when not.
  bool SaveInto(const std::string& slot);
  bool Autosave();
  // Reads the slot's game and starts it; a file that is refused is named in a message box.
  void Load(const std::string& slot);
  // Asks in the question window; yes runs once Yes is pressed.
  void Ask(const std::string& title, const std::string& question, std::function<void()> yes);
  // Runs leave at once, or after asking when the game has actions since its last save.
  bool LeaveAsking(const std::string& title, std::function<void()> leave);
  void CloseQuestion();

  TTarvel3& game_;
  TVWinControl* win_save_ = nullptr;  // not owned
  TVWinControl* win_load_ = nullptr;  // not owned
  // The game as last started, loaded or saved (saved: any save of it, an autosave too).
  std::optional<rules::GameState> last_saved_;
  // The question of the saves is up; Yes runs this.
  std::function<void()> on_yes_;
  std::string question_title_;  // the question window's own title, given back afterwards
  std::optional<saves::SavedGame> loaded_;  // read, waiting for the start of the game
  bool loaded_turn_ = false;  // the game shown was loaded: its turn goes on
  TColor slot_text_color_ = clWhite;  // the slot buttons' caption colour as the layout gives it
};

}  // namespace tarvel
