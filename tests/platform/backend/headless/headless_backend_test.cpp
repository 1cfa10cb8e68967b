// The headless backend produces the messages and state that the window system would.
#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/core/errors.h"

namespace tarvel {
namespace {

// Takes the single message a test expects to be waiting. EXPECT_EQ does not end the function, so
// an empty queue is answered with a zeroed MSG instead of calling front() on an empty vector.
MSG PumpOne(THeadlessBackend& backend) {
  std::vector<MSG> out;
  backend.PumpEvents(out);
  EXPECT_EQ(out.size(), 1u);
  return out.empty() ? MSG{} : out.front();
}

TEST(HeadlessBackendTest, HasAVirtualScreenAndWindow) {
  THeadlessBackend backend;
  EXPECT_EQ(backend.ScreenSize(), (TSize{1280, 1024}));
  EXPECT_EQ(backend.DesktopBitCount(), 32);
  EXPECT_EQ(backend.ClientOrigin(), Point(100, 100));
  backend.SetClientSize(800, 600);
  backend.CenterOnScreen();
  // Half of what the screen leaves over: (1280 - 800) / 2 = 240 and (1024 - 600) / 2 = 212.
  EXPECT_EQ(backend.ClientOrigin(), Point(240, 212));
  EXPECT_TRUE(backend.HasFocus());
  // The clock stands at 0 until a test moves it, which makes message times exact.
  EXPECT_EQ(backend.TickCount(), 0u);
  backend.AdvanceClock(250);
  backend.AdvanceClock(5);
  EXPECT_EQ(backend.TickCount(), 255u);
}

TEST(HeadlessBackendTest, MouseMessagesCarryButtonsAndClientPoint) {
  THeadlessBackend backend;
  backend.SetClientOrigin(Point(100, 50));
  backend.AdvanceClock(42);
  backend.SetCursorClientPos(10, 20);
  // Screen point = client origin + client point: 100 + 10 and 50 + 20.
  EXPECT_EQ(backend.CursorPos(), Point(110, 70));

  struct Case {
    uint32_t message;
    uint32_t flags;
  };
  // Button messages change the button state before the flags are taken.
  const Case cases[] = {
      {WM_MOUSEMOVE, 0},
      {WM_LBUTTONDOWN, MK_LBUTTON},
      {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON},
      {WM_LBUTTONUP, MK_RBUTTON},
      {WM_RBUTTONUP, 0},
  };
  // The order of the cases matters, since the buttons stay held from one to the next: the right
  // press still carries the left button, and the left release leaves only the right one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    backend.PostMouse(c.message);
    MSG msg = PumpOne(backend);
    EXPECT_EQ(msg.hwnd, 1u);
    EXPECT_EQ(msg.message, c.message);
    EXPECT_EQ(msg.wParam, c.flags);
    // lParam packs the client point, x in the low word and y in the high word, while pt is the
    // same point on the screen.
    EXPECT_EQ(msg.lParam, 10 | (20 << 16));
    EXPECT_EQ(msg.pt, Point(110, 70));
    EXPECT_EQ(msg.time, 42u);
  }
  backend.SetKeyDown(VK_LSHIFT, true);
  // The left shift key also counts as the general one, and mouse messages report it. All buttons
  // are up again by now, so MK_SHIFT stands alone below.
  EXPECT_TRUE(backend.IsKeyDown(VK_SHIFT));
  backend.PostMouseMove(3, 4);
  MSG moved = PumpOne(backend);
  EXPECT_EQ(moved.wParam, MK_SHIFT);
  EXPECT_EQ(moved.pt, Point(103, 54));
  backend.SetKeyDown(VK_LSHIFT, false);
  EXPECT_FALSE(backend.IsKeyDown(VK_SHIFT));
}

TEST(HeadlessBackendTest, KeyMessagesCarryStateAndAltBit) {
  THeadlessBackend backend;
  backend.PostKey(WM_KEYDOWN, 'A');
  // The key state changes when the message is posted, before anything is pumped.
  EXPECT_TRUE(backend.IsKeyDown('A'));
  MSG down = PumpOne(backend);
  EXPECT_EQ(down.message, WM_KEYDOWN);
  EXPECT_EQ(down.wParam, static_cast<uint32_t>('A'));
  EXPECT_EQ(down.lParam, 1);

  backend.SetKeyDown(VK_MENU, true);
  backend.PostKey(WM_KEYUP, 'A');
  EXPECT_FALSE(backend.IsKeyDown('A'));
  MSG up = PumpOne(backend);
  // The low bits are the repeat count of 1. Bit 29 says Alt is held, bit 30 that the key was down
  // before, and bit 31 that it is being released.
  EXPECT_EQ(static_cast<uint32_t>(up.lParam), 1u | (1u << 29) | (1u << 30) | (1u << 31));

  // Caps lock toggles on each press.
  EXPECT_FALSE(backend.IsKeyToggled(VK_CAPITAL));
  backend.PostKey(WM_KEYDOWN, VK_CAPITAL);
  // The release must not toggle again, or the key would end up off.
  backend.PostKey(WM_KEYUP, VK_CAPITAL);
  EXPECT_TRUE(backend.IsKeyToggled(VK_CAPITAL));
  // Both messages still wait, so the toggle did not depend on pumping them.
  EXPECT_EQ(backend.PendingMessages(), 2);
}

TEST(HeadlessBackendTest, TextWheelAndClipboardAsTheWindowSystemGivesThem) {
  THeadlessBackend backend;
  backend.SetCursorClientPos(12, 34);
  backend.PostKey(WM_KEYDOWN, 'C', true);
  backend.PostText("\xC4\x8D\xE6\x97\xA5x");  // č, a character without a code, x
  // Setting a key's state directly queues no message, so it adds nothing to the count below.
  backend.SetKeyDown(VK_MENU, true);
  backend.PostText("n");
  backend.SetKeyDown(VK_RMENU, true);  // AltGr: not typed with Alt
  backend.PostText("@");
  backend.PostWheel(-3);
  std::vector<MSG> out;
  backend.PumpEvents(out);
  // The key press, four characters and the wheel. The character that Windows-1250 lacks is dropped
  // without a placeholder.
  ASSERT_EQ(out.size(), 6u);
  EXPECT_NE(static_cast<uint32_t>(out[0].lParam) & kKeyTypesAsText, 0u);
  EXPECT_EQ(out[1].message, WM_CHAR);
  EXPECT_EQ(out[1].wParam, 0xE8u);
  EXPECT_EQ(out[2].wParam, static_cast<uint32_t>('x'));
  EXPECT_EQ(static_cast<uint32_t>(out[2].lParam) & (1u << 29), 0u);
  EXPECT_NE(static_cast<uint32_t>(out[3].lParam) & (1u << 29), 0u);
  // VK_MENU is still down here, but the right Alt key clears the Alt bit for the typed character.
  EXPECT_EQ(static_cast<uint32_t>(out[4].lParam) & (1u << 29), 0u);
  EXPECT_EQ(out[5].message, WM_MOUSEWHEEL);
  // The turn is in the high word of wParam and is signed; without the cast to int16_t, -3 steps
  // would read as a large positive number.
  EXPECT_EQ(static_cast<int16_t>(out[5].wParam >> 16), -3 * WHEEL_DELTA);
  EXPECT_EQ(out[5].lParam, 12 | (34 << 16));
  EXPECT_EQ(backend.ClipboardText(), "");
  backend.SetClipboardText("abc");
  EXPECT_EQ(backend.ClipboardText(), "abc");
}

TEST(HeadlessBackendTest, FullScreenPutsTheClientAreaAtTheOrigin) {
  THeadlessBackend backend;
  backend.SetClientSize(800, 585);
  TPresentMode mode;
  mode.Width = 1024;
  mode.Height = 768;
  mode.FullScreen = true;
  backend.OpenDisplay(mode);
  EXPECT_EQ(backend.ClientOrigin(), Point(0, 0));
  EXPECT_EQ(backend.ClientSize(), (TSize{1024, 768}));
  backend.SetCursorPos(5, 6);
  // With the origin at (0, 0), screen and client points are the same.
  EXPECT_EQ(backend.CursorClientPos(), Point(5, 6));
  backend.CloseDisplay();
  // Closing brings back the window's own size and place from before full screen.
  EXPECT_EQ(backend.ClientSize(), (TSize{800, 585}));
  EXPECT_EQ(backend.ClientOrigin(), Point(100, 100));

  backend.SetRefuseModes(true);
  // The refusal holds for windowed modes too, and a refused open leaves the display closed.
  mode.FullScreen = false;
  EXPECT_THROW(backend.OpenDisplay(mode), EGraphicsError);
  EXPECT_FALSE(backend.DisplayOpen());
}

TEST(HeadlessBackendTest, AudioIsPulledFromTheCallback) {
  THeadlessBackend backend;
  // Four frames of stereo are eight samples.
  EXPECT_EQ(backend.PullAudio(4), std::vector<int16_t>(8, 0));  // closed: silence
  int pulled = 0;
  ASSERT_TRUE(backend.OpenAudio(44100, [&](int16_t* samples, int frames) {
    pulled += frames;
    for (int i = 0; i < frames * 2; ++i) samples[i] = static_cast<int16_t>(i);
  }));
  // The callback runs inside this call, so its counter can be read right after without waiting.
  std::vector<int16_t> samples = backend.PullAudio(3);
  EXPECT_EQ(samples, (std::vector<int16_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(pulled, 3);
  backend.CloseAudio();
  EXPECT_EQ(backend.AudioSampleRate(), 0);
  backend.SetAudioAvailable(false);
  // A missing device is reported by the return value, not by an exception.
  EXPECT_FALSE(backend.OpenAudio(44100, [](int16_t*, int) {}));
}

TEST(HeadlessBackendTest, MessageBoxesAreKept) {
  THeadlessBackend backend;
  // The box is also written to stderr, so capturing has to begin before the call. The stored copy
  // lacks the line break.
  testing::internal::CaptureStderr();
  backend.MessageBox("Can not find file \"X\"", "Message");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Message: Can not find file \"X\"\n");
  EXPECT_EQ(backend.MessageBoxes(), (std::vector<std::string>{"Message: Can not find file \"X\""}));
}

}  // namespace
}  // namespace tarvel
