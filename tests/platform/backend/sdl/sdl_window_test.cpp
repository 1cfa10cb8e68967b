// The real SDL window: runs only where there is a screen ($DISPLAY), e.g. under xvfb-run.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/core/errors.h"
#include "platform/gfx/surface.h"
#include "platform/system/application.h"
#include "platform/system/display.h"
#include "platform/system/winapi.h"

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

  // A 64 x 48 window of that depth; the whole-number scale it opened at.
  int OpenSmallWindow(int bits) {
    TPresentMode mode = Windowed(64, 48);
    mode.BitCount = bits;
    backend_->SetClientSize(64, 48);
    backend_->OpenDisplay(mode);
    int windowWidth = 0;
    SDL_GetWindowSize(backend_->Window(), &windowWidth, nullptr);
    return windowWidth / 64;
  }
  // The bits of a pixel read back from the window that a surface of that depth keeps: RGB565
  // keeps the top 5, 6 and 5 bits of red, green and blue.
  static uint32_t ShownBits(int bits) { return bits == 16 ? 0xF8FCF8u : 0xFFFFFFu; }

  // Pushes an event and pumps: every message the backend made of it.
  std::vector<MSG> Deliver(SDL_Event event) {
    SDL_PushEvent(&event);
    std::vector<MSG> out;
    backend_->PumpEvents(out);
    std::vector<MSG> input;
    // What the window system itself sends meanwhile (activation, size, the real pointer
    // crossing the new window) is not the event's translation.
    for (const MSG& m : out) {
      if (m.message == WM_ACTIVATEAPP || m.message == WM_ACTIVATE || m.message == WM_SIZE) continue;
      if (m.message == WM_MOUSEMOVE && event.type != SDL_MOUSEMOTION) continue;
      input.push_back(m);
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

TEST_F(SdlWindowTest, EachMessageOfAFrameSeesTheCursorItCarried) {
  backend_->SetClientSize(320, 240);
  backend_->OpenDisplay(Windowed(320, 240));
  std::vector<MSG> shown;
  backend_->PumpEvents(shown);  // whatever showing the window produced
  const TPoint origin = backend_->ClientOrigin();
  // The window opens at a whole multiple of the surface where the screen has room for it;
  // the events carry window points, the messages surface points.
  int windowWidth = 0;
  SDL_GetWindowSize(backend_->Window(), &windowWidth, nullptr);
  const int k = windowWidth / 320;
  ASSERT_GE(k, 1);

  // A press, a move and a release, then a key, all waiting before one pass of the loop.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = SDL_GetWindowID(backend_->Window());
  motion.motion.x = 200 * k;
  motion.motion.y = 150 * k;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = SDL_GetWindowID(backend_->Window());
  key.key.state = SDL_PRESSED;
  key.key.keysym.scancode = SDL_SCANCODE_RETURN;
  for (SDL_Event event : {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30 * k, 40 * k), motion,
                          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 210 * k, 160 * k), key}) {
    SDL_PushEvent(&event);
  }

  struct Seen {
    uint32_t message;
    TPoint carried, read;
  };
  std::vector<Seen> seen;
  Application.SetBackend(std::move(backend_));
  // What the window system itself sends meanwhile (activation, size, the real pointer
  // crossing the new window) is left out: only the pushed events' messages count.
  const TPoint pushedMove = Point(origin.X + 200, origin.Y + 150);
  Application.OnMessage = [&seen, pushedMove](MSG& msg, bool& handled) {
    const bool pushed = msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONUP || msg.message == WM_KEYDOWN ||
                        (msg.message == WM_MOUSEMOVE && msg.pt == pushedMove);
    if (pushed) seen.push_back(Seen{msg.message, msg.pt, GetCursorPos()});
    handled = true;
  };
  Application.ProcessMessages();
  const TPoint after = GetCursorPos();
  Application.OnMessage = nullptr;
  Application.SetBackend(nullptr);

  const std::vector<std::pair<uint32_t, TPoint>> expected = {
      {WM_LBUTTONDOWN, Point(origin.X + 30, origin.Y + 40)},
      {WM_MOUSEMOVE, Point(origin.X + 200, origin.Y + 150)},
      {WM_LBUTTONUP, Point(origin.X + 210, origin.Y + 160)},
      {WM_KEYDOWN, Point(origin.X + 210, origin.Y + 160)},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].message, expected[i].first) << i;
    EXPECT_EQ(seen[i].carried, expected[i].second) << i;
    EXPECT_EQ(seen[i].read, expected[i].second) << "the cursor read while message " << i << " is handled";
  }
  // Outside of a message the cursor is where the window system has it now.
  EXPECT_EQ(after, Point(origin.X + 210, origin.Y + 160));
}

// The keys of one pass all wait before it: each message carries the key state its event
// left, not the state after the last of them.
TEST_F(SdlWindowTest, EachMessageOfAFrameCarriesTheKeysItsEventLeft) {
  backend_->SetClientSize(320, 240);
  backend_->OpenDisplay(Windowed(320, 240));
  std::vector<MSG> shown;
  backend_->PumpEvents(shown);
  auto key = [this](Uint32 type, SDL_Scancode scancode, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(backend_->Window());
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
  };
  for (SDL_Event event : {key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT),
                          key(SDL_KEYDOWN, SDL_SCANCODE_TAB, KMOD_LSHIFT | KMOD_CAPS),
                          Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10),
                          key(SDL_KEYUP, SDL_SCANCODE_LSHIFT, KMOD_NONE), key(SDL_KEYUP, SDL_SCANCODE_TAB, KMOD_NONE),
                          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10)}) {
    SDL_PushEvent(&event);
  }
  std::vector<MSG> out;
  backend_->PumpEvents(out);
  std::vector<MSG> input;
  for (const MSG& m : out) {
    if (m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP)
      input.push_back(m);
  }
  ASSERT_EQ(input.size(), 6u);
  for (const MSG& m : input) EXPECT_TRUE(m.keys.Known);
  EXPECT_TRUE(input[1].keys.IsDown(VK_SHIFT)) << "Tab came with Shift held";
  EXPECT_TRUE(input[1].keys.IsDown(VK_LSHIFT));
  EXPECT_TRUE(input[1].keys.IsDown(VK_TAB));
  EXPECT_TRUE(input[1].keys.IsToggled(VK_CAPITAL));
  EXPECT_TRUE(input[2].keys.IsDown(VK_LBUTTON));
  EXPECT_TRUE(input[2].keys.IsDown(VK_SHIFT));
  EXPECT_FALSE(input[3].keys.IsDown(VK_SHIFT));
  EXPECT_TRUE(input[3].keys.IsDown(VK_TAB));
  EXPECT_FALSE(input[4].keys.IsDown(VK_TAB));
  EXPECT_FALSE(input[5].keys.IsDown(VK_LBUTTON));
  // After the pass the backend's own state is the last event's.
  EXPECT_FALSE(backend_->IsKeyDown(VK_SHIFT));
  backend_->CloseDisplay();
}

// A window wider than the picture's aspect: its client area reaches over the bars, beyond
// the surface's pixels on either side, where the mouse maps too.
TEST_F(SdlWindowTest, TheWindowAreaTakesInTheBlackBars) {
  backend_->SetClientSize(320, 240);
  backend_->OpenDisplay(Windowed(320, 240));
  EXPECT_EQ(backend_->WindowArea().Left, 0);
  TWindowLook look;
  look.PlayerClient = TSize{320, 240};
  look.PlayerWindow = TSize{640, 240};
  backend_->SetWindowLook(look);
  int w = 0;
  int h = 0;
  for (int i = 0; i < 100 && w != 640; ++i) {
    std::vector<MSG> out;
    backend_->PumpEvents(out);
    SDL_GetWindowSize(backend_->Window(), &w, &h);
    if (w != 640) SDL_Delay(10);
  }
  ASSERT_EQ(w, 640) << "the window was not resized";
  ASSERT_EQ(h, 240);
  // The picture at 1x in the middle, 160 pixels of bar each side.
  EXPECT_EQ(backend_->WindowArea(), (TRect{-160, 0, 480, 240}));
  const std::vector<MSG> onBar = Deliver(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 100));
  ASSERT_EQ(onBar.size(), 1u);
  EXPECT_EQ(onBar[0].pt.X - backend_->ClientOrigin().X, -140);
  Deliver(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 100));
  backend_->CloseDisplay();
}

TEST_F(SdlWindowTest, OpensWithTheClientSizeAndCaption) {
  backend_->SetCaption("TARVEL 3 \x8A");  // Š in Windows-1250
  backend_->SetClientSize(640, 480);
  backend_->OpenDisplay(Windowed(640, 480));
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(backend_->Window(), &w, &h);
  // A whole multiple of the client size, the largest the screen has room for.
  const int k = w / 640;
  EXPECT_GE(k, 1);
  EXPECT_EQ(w, 640 * k);
  EXPECT_EQ(h, 480 * k);
  EXPECT_EQ(backend_->ClientSize(), (TSize{640, 480}));
  EXPECT_STREQ(SDL_GetWindowTitle(backend_->Window()), "TARVEL 3 \xC5\xA0");
  EXPECT_TRUE(SDL_GetWindowFlags(backend_->Window()) & SDL_WINDOW_SHOWN);
}

TEST_F(SdlWindowTest, ClicksAndKeysBecomeMessages) {
  // A window the player gave exactly the client size: no scale between the two.
  TWindowLook look;
  look.PlayerClient = look.PlayerWindow = TSize{320, 240};
  backend_->SetWindowLook(look);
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

TEST_F(SdlWindowTest, TextInputWheelAndClipboardBecomeMessages) {
  backend_->SetClientSize(320, 240);
  backend_->OpenDisplay(Windowed(320, 240));
  std::vector<MSG> out;
  backend_->PumpEvents(out);
  const Uint32 id = SDL_GetWindowID(backend_->Window());

  // A key press says that its character comes as text; the text is one WM_CHAR a character
  // that Windows-1250 has.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = id;
  key.key.state = SDL_PRESSED;
  key.key.keysym.scancode = SDL_SCANCODE_2;
  std::vector<MSG> press = Deliver(key);
  ASSERT_EQ(press.size(), 1u);
  EXPECT_NE(static_cast<uint32_t>(press[0].lParam) & kKeyTypesAsText, 0u);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = id;
  SDL_strlcpy(text.text.text, "\xC4\x9B\xE2\x82\xAC\xF0\x9F\x98\x80" "a", sizeof text.text.text);  // ě € 😀 a
  std::vector<MSG> chars = Deliver(text);
  ASSERT_EQ(chars.size(), 3u);
  for (const MSG& m : chars) EXPECT_EQ(m.message, WM_CHAR);
  EXPECT_EQ(chars[0].wParam, 0xECu);
  EXPECT_EQ(chars[1].wParam, 0x80u);
  EXPECT_EQ(chars[2].wParam, static_cast<uint32_t>('a'));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = id;
  wheel.wheel.y = -2;
  std::vector<MSG> turned = Deliver(wheel);
  ASSERT_EQ(turned.size(), 1u);
  EXPECT_EQ(turned[0].message, WM_MOUSEWHEEL);
  EXPECT_EQ(static_cast<int16_t>(turned[0].wParam >> 16), -2 * WHEEL_DELTA);
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  turned = Deliver(wheel);
  ASSERT_EQ(turned.size(), 1u);
  EXPECT_EQ(static_cast<int16_t>(turned[0].wParam >> 16), 2 * WHEEL_DELTA);

  if (SDL_SetClipboardText("P\xC5\x99\xC3\xAD" "klad") == 0) {
    EXPECT_EQ(backend_->ClipboardText(), "P\xC5\x99\xC3\xAD" "klad");
  }
}

TEST_F(SdlWindowTest, PresentShowsTheBackSurface) {
  for (int bits : {32, 16}) {
    SCOPED_TRACE(bits);
    // The window opens at a whole multiple of the surface's size.
    const int k = OpenSmallWindow(bits);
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
    EXPECT_GE(k, 1);
    at = SDL_Rect{15 * k, 15 * k, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(backend_->Renderer(), &at, SDL_PIXELFORMAT_RGB888, &pixels[1], 4), 0);
    const uint32_t mask = ShownBits(bits);
    EXPECT_EQ(pixels[0] & mask, 0x0000FFu & mask);
    EXPECT_EQ(pixels[1] & mask, 0xFFFF00u & mask);
  }
}

TEST_F(SdlWindowTest, TheWindowOpensAtAWholeMultipleAndClicksMapThroughTheScale) {
  backend_->SetClientSize(320, 240);
  backend_->OpenDisplay(Windowed(320, 240));
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(backend_->Window(), &w, &h);
  const int k = w / 320;
  EXPECT_EQ(w, 320 * k);
  EXPECT_EQ(h, 240 * k);
  EXPECT_GE(k, 1);
  EXPECT_LE(h, usable.h);
  EXPECT_EQ(backend_->ClientSize(), (TSize{320, 240}));  // the game's surface keeps its size
  std::vector<MSG> out;
  backend_->PumpEvents(out);
  std::vector<MSG> down = Deliver(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30 * k + k / 2, 40 * k + k / 2));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].lParam, 30 | (40 << 16));
  const TPoint origin = backend_->ClientOrigin();
  EXPECT_EQ(down[0].pt, Point(origin.X + 30, origin.Y + 40));
  Deliver(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30 * k, 40 * k));
  backend_->CloseDisplay();
}

TEST_F(SdlWindowTest, PresentingChangedRowsShowsTheChangeAndKeepsTheRest) {
  for (int bits : {32, 16}) {
    SCOPED_TRACE(bits);
    // The window shows the surface at a whole multiple where the screen has room.
    const int k = OpenSmallWindow(bits);
    ASSERT_GE(k, 1);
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
      SDL_Rect at{x * k, y * k, 1, 1};
      EXPECT_EQ(SDL_RenderReadPixels(backend_->Renderer(), &at, SDL_PIXELFORMAT_RGB888, &value, 4), 0);
      return value & ShownBits(bits);
    };
    const uint32_t mask = ShownBits(bits);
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
