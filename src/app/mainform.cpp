#include "app/mainform.h"

#include "app/quit_signals.h"
#include "app/vgame.h"
#include "platform/system/application.h"
#include "platform/media/sound.h"
#include "platform/system/display.h"
#include "platform/system/timer.h"

namespace tarvel {

TMainF::TMainF(TGameFactory factory) : TForm(nullptr), factory_(std::move(factory)) {
  SetCaption("TARVEL 3");
  SetClientSize(800, 585);
  SetBorderStyle(TFormBorderStyle::bsSingle);
  SetPosition(TPosition::poScreenCenter);
  SetColor(clBtnFace);

  // The components in the order the window makes them.
  Draw = new TDXDraw(this);
  Draw->SetName("Draw");
  Draw->SetAutoInitialize(false);
  Draw->SetAutoSize(true);
  Draw->SetColor(clBlack);
  Draw->Display() = TDXDrawDisplay{800, 600, 32, true, true, false};
  Draw->SetOptions(TDXDrawOptions{doAllowReboot, doHardware, doSelectDriver});
  Draw->SetSurfaceSize(800, 585);

  Sound = new TDXSound(this);
  Sound->SetName("Sound");

  Timer = new TDXTimer(this);
  Timer->SetName("Timer");
  Timer->SetActiveOnly(true);
  Timer->SetEnabled(true);
  Timer->SetInterval(0);
  Timer->OnTimer = [this](TObject* sender, int lagCount) { TimerTimer(sender, lagCount); };

  Draw->Loaded();
  Sound->Loaded();
  // Set before DoCreate and after the components exist, because FormCreate hands Timer to the
  // game.
  OnCreate = [this](TObject*) { FormCreate(); };
  DoCreate();
  Application.OnPreviewMessage = [this](MSG& msg, bool& handled) { PreviewMessage(msg, handled); };
}

void TMainF::BeforeDestruction() {
  // The hook captures this, so it must not outlive the window.
  Application.OnPreviewMessage = nullptr;
  TForm::BeforeDestruction();
}

void TMainF::PreviewMessage(MSG& msg, bool& handled) {
  // Take runs before the Game test, so handled and the pressed flags are kept up even without a
  // game.
  const TFrameKey key = frame_keys_.Take(msg, handled);
  if (Game == nullptr) return;
  if (key == TFrameKey::fkFullScreen) Game->ToggleFullScreen();
  if (key == TFrameKey::fkScreenshot) Game->SaveScreenshot();
}

void TMainF::WndProc(MSG& msg) {
  if (msg.message == WM_CLOSE && Game != nullptr) {
    Game->CloseRequested(msg.wParam == kCloseForQuitSignal);
    return;
  }
  TForm::WndProc(msg);
}

void TMainF::FormCreate() {
  Game = factory_(this);
  // The timer is handed over only after the game's construction, so nothing in it can tick.
  if (Game != nullptr) Game->Timer = Timer;
}

void TMainF::TimerTimer(TObject*, int) {
  if (Game == nullptr || Draw == nullptr) return;
  if (!Draw->CanDraw()) return;
  Game->PaintFrame();
  if (Game->FrameChanged()) {
    // A changed frame with no rectangles listed is flipped whole.
    if (Game->ChangedRects().empty()) {
      Draw->Flip();
    } else {
      Draw->FlipChanged(Game->ChangedRects());
    }
  } else if (Timer != nullptr) {
    // Nothing changed on screen: the loop rests until input or the next due change.
    Timer->Rest(Game->NextDueIn());
  }
}

}  // namespace tarvel
