/*
 * Builds a fresh headless display, image library and host for each test and feeds mouse input
 * through them. A press or release moves the cursor, posts a window-system message to the backend,
 * pumps the queue and hands the translated record to the desktop. The painting helpers read back
 * from the display surface, so expected colours go through the same conversion as drawn ones.
 */
#include "toolkit_fixture.h"

#include "platform/system/application.h"

namespace tarvel {

void ToolkitTest::SetUp() { StartDisplay(32); }

void ToolkitTest::StartDisplay(int bits) {
  // Dependants go first: the host holds raw pointers to both others, and the image library points
  // at the display.
  host.reset();
  images.reset();
  display.reset();
  auto owned = std::make_unique<THeadlessBackend>();
  // Kept as a raw pointer because ownership moves to the application below.
  backend = owned.get();
  backend->SetDesktopBitCount(bits);
  backend->SetClientSize(800, 600);
  Application.SetBackend(std::move(owned));
  display = std::make_unique<TDXDraw>(nullptr);
  display->Initialize();
  images = std::make_unique<TDXImageList>(nullptr);
  images->SetDXDraw(display.get());
  host = std::make_unique<TTestHost>(display.get(), images.get());
  host->Desktop()->SetBounds(0, 0, display->SurfaceWidth(), display->SurfaceHeight());
  // Drops whatever sizing the desktop logged, so a test starts with an empty log.
  host->ClearEvents();
}

void ToolkitTest::TearDown() {
  host.reset();
  images.reset();
  display.reset();
  Application.SetBackend(nullptr);
  backend = nullptr;
}

void ToolkitTest::MoveCursor(int x, int y) { backend->SetCursorClientPos(x, y); }

void ToolkitTest::Route(uint32_t windowsMessage) {
  backend->PostMouse(windowsMessage);
  std::vector<MSG> queued;
  backend->PumpEvents(queued);
  for (const MSG& m : queued) {
    uint32_t code = VMsgCodeOf(m.message);
    if (code == 0) continue;
    TVMSG msg = MakeVMsg(code, m);
    // The record carries screen coordinates, but the desktop is given display client coordinates.
    const TPoint client = display->ScreenToClient(TPoint{msg.X, msg.Y});
    msg.X = client.X;
    msg.Y = client.Y;
    host->Desktop()->HandleMessage(msg);
  }
}

void ToolkitTest::Press(int x, int y, bool right) {
  MoveCursor(x, y);
  Route(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN);
}

void ToolkitTest::Release(int x, int y, bool right) {
  MoveCursor(x, y);
  Route(right ? WM_RBUTTONUP : WM_LBUTTONUP);
}

void ToolkitTest::PaintAll() { host->Desktop()->Paint(); }

TColor ToolkitTest::Pixel(int x, int y) const {
  const TDirectDrawSurface* s = display->Surface();
  return s->DeviceToColor(s->GetPixel(x, y));
}

std::vector<TColor> ToolkitTest::Snapshot(const TRect& r) const {
  std::vector<TColor> out;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) out.push_back(Pixel(x, y));
  return out;
}

TColor ToolkitTest::Shown(TColor color) const {
  const TDirectDrawSurface* s = display->Surface();
  return s->DeviceToColor(s->ColorMatch(color));
}

}  // namespace tarvel
