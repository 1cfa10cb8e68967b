// The game framework object: binds the display, the window controller, the MIDI list, player
// and play list, the text list and the configuration file, keeps the display settings, and
// runs the construction hooks of a concrete game in a fixed order.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/notice.h"
#include "platform/core/component.h"
#include "platform/system/display.h"

namespace tarvel {

class TController;
class TDXSound;
class TDXTimer;
class TIniFile;
class TMIDList;
class TMIDPlay;
class TTextList;
class TVControl;
class TVWinControl;
struct TVMSG;

class TVGame : public TComponent {
 public:
  // The owner must be the main window: its components hold the display and the sound
  // component, and the framework changes its client size and border style.
  explicit TVGame(TComponent* owner);
  ~TVGame() override;
  void BeforeDestruction() override;

  // Virtual operations, in the order the framework introduces them.
  virtual void SetDraw(TCustomDXDraw* display);
  virtual void SetState(int value);
  virtual void SetScreenWidth(int value);
  virtual void SetScreenHeight(int value);
  virtual void SetScreenBits(int value);
  virtual int GetScreenWidth();
  virtual int GetScreenHeight();
  virtual int GetScreenBits();
  virtual void DisplayNotification(TCustomDXDraw* display, TDXDrawNotifyType kind);
  virtual void SetupLayout(const std::string& fileName);
  virtual void LoadData() = 0;
  virtual void ReadConfig() = 0;
  virtual void WriteConfig() = 0;
  virtual void InitGame();
  virtual void PaintFrame();
  virtual void InitInfo();
  virtual void Quit();
  // The main window was asked to close: by the player (the window's close), or, with
  // sessionEnds, by a quit signal or the end of the desktop session, when no one is there to
  // answer a question. Quits unless the game has something to do first.
  virtual void CloseRequested(bool sessionEnds);
  virtual void SetResolution(int width, int height, int bits);
  virtual void HandleControlEvent(TVWinControl* win, TVControl* ctrl, const TVMSG& msg);
  virtual void HandleGlobalEvent(const TVMSG& msg);
  virtual void ShowWindows(const std::vector<TVWinControl*>& windows, bool hideOthers);

  // What the last PaintFrame did: whether it changed the back surface (so that it is to be
  // presented), and the milliseconds until something on screen is due to change by itself
  // (negative: nothing is).
  bool FrameChanged() const { return frame_changed_; }
  // The parts of the back surface the last frame changed (empty: all of it may have).
  const std::vector<TRect>& ChangedRects() const { return changed_; }
  int NextDueIn() const;

  void SetFullScreen(bool value);
  void SetSystemMem(bool value);
  void SetVBlank(bool value);

  // What a desktop game adds (vgame_desktop.cpp). The window's settings and the music volume:
  // CONFIG.INI's section "Window" and the key "Volume" of "MIDI", read and written beside the
  // framework's own.
  void ReadDesktopSettings();
  void WriteDesktopSettings();
  // F11 and Alt+Enter: what the full-screen check box does.
  virtual void ToggleFullScreen();
  // F12: the picture the player sees, at the game's resolution, into "Screenshots" beside
  // CONFIG.INI. The file's path; empty when none could be written (said on standard error).
  std::string SaveScreenshot();
  // Shows text (Windows-1250) in a small notice over the frame for durationMs, about two
  // seconds unless told: what F12 did, that a game was saved. A new notice replaces the one
  // shown.
  void ShowNotice(const std::string& text, int durationMs = kNoticeMs);
  static constexpr int kNoticeMs = 2000;
  const TNotice& Notice() const { return notice_; }
  // 0 to 100 (clamped), applied to the synthesizer at once.
  void SetMusicVolume(int percent);
  int MusicVolume = 100;

  // Reads and writes the configuration file's display and music settings ("Graphic" and
  // "MIDI"), applying what is read through the setters. A concrete game's ReadConfig and
  // WriteConfig call these.
  void ReadSettings();
  void WriteSettings();

  // Runs the construction sequence. Called once, right after the most derived constructor,
  // by CreateGame: the hooks are virtual and reach the concrete game only once it exists.
  void Construct();

  TCustomDXDraw* Draw = nullptr;     // not owned: a component of the main window
  TDXSound* Sound = nullptr;   // not owned; kept for the game
  int State = 0;
  bool FullScreen = false;
  bool SystemMem = false;
  bool VBlank = false;
  std::string Title;
  std::string Studio;
  std::string LayoutFile;
  std::string ConfigFile;
  bool Initialized = false;
  std::unique_ptr<TIniFile> Config;  // owned: a plain object kept until the end
  TDXTimer* Timer = nullptr;         // not owned: the main window's, set after construction
  TController* Controller = nullptr; // owned by the main window
  TMIDList* MIDIList = nullptr;      // owned by the main window
  TMIDPlay* MIDIPlay = nullptr;      // owned by the main window
  TTextList* TextList = nullptr;     // owned by the main window
  bool ShowFPS = false;
  bool PlayMIDI = false;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The display's first initialisation; a size from CONFIG.INI that it fails to make gives
  // way to the default.
  void InitializeDisplayAtStart();
  TSize configured_size_{};  // the size ReadSettings took from CONFIG.INI
  // Opens Config on the file the settings are kept in: ConfigFile, or the player's own
  // when ConfigFile cannot be written there (said once on standard error). The settings
  // are read from where they are written.
  void OpenConfig();
  // WriteConfig as one update of the file: whatever sections and keys it writes reach the
  // disk together, in one replace. Raises what the write raises (the file then unchanged).
  void WriteConfigOnce();
  // WriteConfigOnce, and when CONFIG.INI cannot be written, once more in the player's own
  // configuration folder; the player is told once. Never raises: quitting always quits.
  void WriteConfigForQuit();
  bool frame_changed_ = false;
  std::vector<TRect> changed_;
  bool fps_shown_ = false;  // the last frame showed the frame-rate overlay
  TNotice notice_;
  // Copies of the components' pointers are forgotten when the main window destroys them.
  void WatchOwned(TComponent* component);
  void PaintFrameRate();
  TDXDrawNotifyEvent NotifyHandler();
};

// Creates a game of class T owned by owner (further arguments go to T's constructor) and
// runs its construction sequence.
template <class T, class... Args>
T* CreateGame(TComponent* owner, Args&&... args) {
  T* game = new T(owner, std::forward<Args>(args)...);
  try {
    game->Construct();
  } catch (...) {
    Free(game);
    throw;
  }
  return game;
}

}  // namespace tarvel
