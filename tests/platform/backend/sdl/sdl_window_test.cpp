// The real SDL window: runs only where there is a screen ($DISPLAY), e.g. under xvfb-run.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/core/errors.h"
#include "platform/gfx/surface.h"
#include "platform/system/application.h"
#include "platform/system/display.h"

namespace tarvel {
namespace {

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no $DISPLAY: the SDL window is not tested";
    try {
      backend_ = std::make_unique<TSdlBackend>();
    } catch (const EGraphicsError& e) {
      GTEST_SKIP() << "no window can be opened here: " << e.what();
    }
  }

  TPresentMode Windowed(int w, int h) {
    TPresentMode mode;
    mode.Width = w;
    mode.Height = h;
    mode.BitCount = 32;
    mode.VSync = false;
    mode.Software = true;
    return mode;
  }

  // Pushes an event and pumps: every message the backend made of it.
  std::vector<MSG> Deliver(SDL_Event event) {
    SDL_PushEvent(&event);
    std::vector<MSG> out;
    backend_->PumpEvents(out);
    std::vector<MSG> input;
    for (const MSG& m : out) {
      if (m.message != WM_ACTIVATEAPP) input.push_back(m);
    }
    return input;
  }

  SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint8 clicks = 1) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(backend_->Window());
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
  }

  std::unique_ptr<TSdlBackend> backend_;
};

TEST_F(SdlWindowTest, OpensWithTheClientSizeAndCaption) {
  backend_->SetCaption("TARVEL 3 \x8A");  // Š in Windows-1250
  backend_->SetClientSize(640, 480);
  backend_->OpenDisplay(Windowed(640, 480));
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(backend_->Window(), &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(backend_->ClientSize(), (TSize{640, 480}));
  EXPECT_STREQ(SDL_GetWindowTitle(backend_->Window()), "TARVEL 3 \xC5\xA0");
  EXPECT_TRUE(SDL_GetWindowFlags(backend_->Window()) & SDL_WINDOW_SHOWN);
}

TEST_F(SdlWindowTest, ClicksAndKeysBecomeMessages) {
  backend_->SetClientSize(320, 240);
  backend_->OpenDisplay(Windowed(320, 240));
  std::vector<MSG> out;
  backend_->PumpEvents(out);  // whatever showing the window produced

  std::vector<MSG> down = Deliver(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].hwnd, 1u);
  EXPECT_EQ(down[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(down[0].wParam, MK_LBUTTON);
  EXPECT_EQ(down[0].lParam, 30 | (40 << 16));
  TPoint origin = backend_->ClientOrigin();
  EXPECT_EQ(down[0].pt, Point(origin.X + 30, origin.Y + 40));
  EXPECT_TRUE(backend_->IsKeyDown(VK_LBUTTON));

  std::vector<MSG> dbl = Deliver(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40, 2));
  ASSERT_EQ(dbl.size(), 1u);
  EXPECT_EQ(dbl[0].message, WM_LBUTTONDBLCLK);

  std::vector<MSG> up = Deliver(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 31, 41));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].message, WM_LBUTTONUP);
  EXPECT_EQ(up[0].wParam, 0u);
  EXPECT_FALSE(backend_->IsKeyDown(VK_LBUTTON));

  std::vector<MSG> right = Deliver(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6));
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0].message, WM_RBUTTONDOWN);
  EXPECT_EQ(right[0].wParam, MK_RBUTTON);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = SDL_GetWindowID(backend_->Window());
  key.key.state = SDL_PRESSED;
  key.key.keysym.scancode = SDL_SCANCODE_LALT;
  std::vector<MSG> alt = Deliver(key);
  ASSERT_EQ(alt.size(), 1u);
  EXPECT_EQ(alt[0].wParam, VK_MENU);
  key.key.keysym.scancode = SDL_SCANCODE_A;
  std::vector<MSG> a = Deliver(key);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].message, WM_KEYDOWN);
  EXPECT_EQ(a[0].wParam, static_cast<uint32_t>('A'));
  EXPECT_NE(static_cast<uint32_t>(a[0].lParam) & (1u << 29), 0u);  // Alt is held
  EXPECT_TRUE(backend_->IsKeyDown('A'));
  key.type = SDL_KEYUP;
  key.key.state = SDL_RELEASED;
  std::vector<MSG> aUp = Deliver(key);
  ASSERT_EQ(aUp.size(), 1u);
  EXPECT_EQ(aUp[0].message, WM_KEYUP);
  EXPECT_NE(static_cast<uint32_t>(aUp[0].lParam) & (1u << 31), 0u);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  std::vector<MSG> close = Deliver(quit);
  ASSERT_EQ(close.size(), 1u);
  EXPECT_EQ(close[0].message, WM_CLOSE);
}

TEST_F(SdlWindowTest, PresentShowsTheBackSurface) {
  for (int bits : {32, 16}) {
    SCOPED_TRACE(bits);
    TPresentMode mode = Windowed(64, 48);
    mode.BitCount = bits;
    backend_->SetClientSize(64, 48);
    backend_->OpenDisplay(mode);
    TDirectDraw ddraw(bits);
    TDirectDrawSurface back(&ddraw);
    back.SetSize(64, 48);
    back.Fill(back.ColorMatch(clBlue));
    back.FillRect(Rect(10, 10, 20, 20), back.ColorMatch(clYellow));
    int before = backend_->PresentCount();
    backend_->Present(back);
    EXPECT_EQ(backend_->PresentCount(), before + 1);
    // The software renderer keeps the picture in the window's surface.
    Uint32 pixels[2] = {0, 0};
    SDL_Rect at{0, 0, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(backend_->Renderer(), &at, SDL_PIXELFORMAT_RGB888, &pixels[0], 4), 0);
    at = SDL_Rect{15, 15, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(backend_->Renderer(), &at, SDL_PIXELFORMAT_RGB888, &pixels[1], 4), 0);
    // RGB565 keeps the top 5, 6 and 5 bits of red, green and blue.
    uint32_t mask = bits == 16 ? 0xF8FCF8u : 0xFFFFFFu;
    EXPECT_EQ(pixels[0] & mask, 0x0000FFu & mask);
    EXPECT_EQ(pixels[1] & mask, 0xFFFF00u & mask);
  }
}

TEST_F(SdlWindowTest, PresentingChangedRowsShowsTheChangeAndKeepsTheRest) {
  for (int bits : {32, 16}) {
    SCOPED_TRACE(bits);
    TPresentMode mode = Windowed(64, 48);
    mode.BitCount = bits;
    backend_->SetClientSize(64, 48);
    backend_->OpenDisplay(mode);
    TDirectDraw ddraw(bits);
    TDirectDrawSurface back(&ddraw);
    back.SetSize(64, 48);
    back.Fill(back.ColorMatch(clBlue));
    backend_->Present(back);
    // Two areas change; only the first is told, so only its rows reach the window.
    back.FillRect(Rect(10, 10, 20, 20), back.ColorMatch(clYellow));
    back.FillRect(Rect(40, 30, 50, 40), back.ColorMatch(clRed));
    const int before = backend_->PresentCount();
    backend_->PresentChanged(back, {Rect(10, 10, 20, 20)});
    EXPECT_EQ(backend_->PresentCount(), before + 1);
    auto pixel = [&](int x, int y) {
      Uint32 value = 0;
      SDL_Rect at{x, y, 1, 1};
      EXPECT_EQ(SDL_RenderReadPixels(backend_->Renderer(), &at, SDL_PIXELFORMAT_RGB888, &value, 4), 0);
      return value & (bits == 16 ? 0xF8FCF8u : 0xFFFFFFu);
    };
    const uint32_t mask = bits == 16 ? 0xF8FCF8u : 0xFFFFFFu;
    EXPECT_EQ(pixel(15, 15), 0xFFFF00u & mask);
    EXPECT_EQ(pixel(45, 35), 0x0000FFu & mask);
    EXPECT_EQ(pixel(0, 0), 0x0000FFu & mask);
    // A surface of another size is presented whole.
    TDirectDrawSurface other(&ddraw);
    other.SetSize(32, 24);
    other.Fill(other.ColorMatch(clLime));
    backend_->PresentChanged(other, {Rect(0, 0, 1, 1)});
    EXPECT_EQ(pixel(31, 23), 0x00FF00u & mask);
  }
}

TEST_F(SdlWindowTest, FullScreenMapsTheMouseToSurfaceCoordinates) {
  TPresentMode mode = Windowed(800, 600);
  mode.FullScreen = true;
  try {
    backend_->OpenDisplay(mode);
  } catch (const EGraphicsError& e) {
    GTEST_SKIP() << "this screen offers no 800x600: " << e.what();
  }
  EXPECT_EQ(backend_->ClientSize(), (TSize{800, 600}));
  EXPECT_EQ(backend_->ClientOrigin(), Point(0, 0));
  // A click in the middle of the screen lands in the middle of the surface, whatever the
  // screen's size.
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(backend_->Window(), &w, &h);
  std::vector<MSG> out;
  backend_->PumpEvents(out);  // whatever going full screen produced
  std::vector<MSG> down = Deliver(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, w / 2, h / 2));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].message, WM_LBUTTONDOWN);
  EXPECT_NEAR(down[0].pt.X, 400, 2);
  EXPECT_NEAR(down[0].pt.Y, 300, 2);
  EXPECT_NEAR(backend_->CursorPos().X, 400, 2);
  backend_->CloseDisplay();
}

TEST_F(SdlWindowTest, TheDisplayFlipsThroughTheWindow) {
  TSdlBackend* sdl = backend_.get();
  Application.SetBackend(std::move(backend_));
  sdl->SetClientSize(200, 150);
  {
    TDXDraw display(nullptr);
    display.Options().Include(doSystemMemory);
    display.Initialize();
    ASSERT_TRUE(display.CanDraw());
    EXPECT_EQ(display.SurfaceWidth(), 200);
    EXPECT_EQ(display.SurfaceHeight(), 150);
    TDirectDrawSurface* back = display.Surface();
    back->Fill(back->ColorMatch(clRed));
    display.Flip();
    EXPECT_EQ(sdl->PresentCount(), 1);
    Uint32 pixel = 0;
    SDL_Rect at{100, 75, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(sdl->Renderer(), &at, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0);
    EXPECT_EQ(pixel & 0xFFFFFFu, 0xFF0000u);
    display.Finalize();
    EXPECT_EQ(sdl->Renderer(), nullptr);
  }
  Application.SetBackend(nullptr);
}

}  // namespace
}  // namespace tarvel
