// The one main window: it carries the display, the sound component and the frame timer,
// creates the game when it is created, and paints one frame on every timer tick.
#pragma once

#include <functional>

#include "app/frame_keys.h"
#include "platform/system/form.h"

namespace tarvel {

class TDXDraw;
class TDXSound;
class TDXTimer;
class TVGame;

// Makes the game object with the main window as its owner (the game's whole construction).
using TGameFactory = std::function<TVGame*(TComponent* owner)>;

class TMainF : public TForm {
 public:
  // Creates the window's components in their order (Draw, Sound, Timer), sets them up, and
  // runs FormCreate, which makes the game through the factory.
  explicit TMainF(TGameFactory factory);

  void FormCreate();
  // A close of the window (its close button, the window manager, a quit signal) is the
  // player's request to quit: the game's Quit, which writes the settings.
  void WndProc(MSG& msg) override;
  // The frame: when the display can draw, the game paints and the display flips.
  void TimerTimer(TObject* sender, int lagCount);

  TDXDraw* Draw = nullptr;    // owned as a component of the window
  TDXSound* Sound = nullptr;  // owned as a component of the window
  TDXTimer* Timer = nullptr;  // owned as a component of the window
  TVGame* Game = nullptr;     // owned as a component of the window

 protected:
  void BeforeDestruction() override;

 private:
  // The frame's keys (F11, Alt+Enter, F12), taken before the controller sees them.
  void PreviewMessage(MSG& msg, bool& handled);

  TGameFactory factory_;
  TFrameKeys frame_keys_;
};

}  // namespace tarvel
