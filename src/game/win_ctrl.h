// The window table: references to the windows and surface drawers of the loaded layout
// through which all game code reaches them. It owns none of them; an entry the layout lacks
// stays empty, and every user of the table checks for that.
#pragma once

#include <string>
#include <vector>

namespace tarvel {

class TComponent;
class TController;
class TVSurfDrawer;
class TVWinControl;

class TWinCtrl {
 public:
  TVWinControl* Desk = nullptr;
  TVWinControl* WinMainMenu = nullptr;
  TVWinControl* WinOptions = nullptr;
  TVWinControl* WinOptGfx = nullptr;
  TVWinControl* WinOptMidi = nullptr;
  TVWinControl* WinNewGameMain = nullptr;
  TVWinControl* WinNewGameChar = nullptr;
  TVWinControl* WinNewGameStory = nullptr;
  TVWinControl* WinNewGameMap = nullptr;
  TVWinControl* WinLoadGame = nullptr;
  TVWinControl* WinMainView = nullptr;
  TVWinControl* WinStatus1 = nullptr;
  TVWinControl* WinStatus2 = nullptr;
  TVWinControl* WinStatus3 = nullptr;
  TVWinControl* WinInfo = nullptr;
  TVWinControl* WinCredits = nullptr;
  TVSurfDrawer* SdSurface = nullptr;
  TVSurfDrawer* SdUnit = nullptr;
  TVSurfDrawer* SdPlayer = nullptr;
  TVSurfDrawer* SdCredits = nullptr;
};

// Fills the table from the controller's windows: the windows by name (ignoring case), then
// the surface drawers inside their windows. A name that is absent, or a control that is not
// a surface drawer, leaves its entry empty.
void LookUpWindows(TWinCtrl& table, const TController& controller);

// Every entry that is filled, windows first.
std::vector<TComponent*> TableEntries(const TWinCtrl& table);
// Empties every entry that refers to component (which is going away).
void ForgetEntry(TWinCtrl& table, const TComponent* component);

// What of the table and of the controls the game's handlers use the layout does not
// provide, as "WINDOW" or "WINDOW/CONTROL"; a control of a missing window is not listed on
// its own. Empty when the layout is complete.
std::vector<std::string> MissingLayoutParts(const TWinCtrl& table);

}  // namespace tarvel
