/*
 * Pins the answers of the Windows-style keyboard, cursor, clock and screen calls. The ToAscii and
 * MapVirtualKey tests need no backend, since the key state goes in as an array. The WinApiTest
 * cases hand a headless backend to the global Application and steer the answers through it. The
 * fixture takes that backend away after each test, and the last test relies on this, as it checks
 * what the calls answer when Application has none.
 */
#include "platform/system/winapi.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/headless/headless_backend.h"
#include "platform/system/application.h"

namespace tarvel {
namespace {

// ToAscii with the given keys held (0x80) or toggled (0x01).
int Translate(unsigned vk, std::initializer_list<std::pair<int, uint8_t>> state, uint16_t* ch) {
  // Keys that the list does not name stay 0, neither held nor toggled, so each call describes the
  // whole keyboard.
  uint8_t keys[256] = {};
  for (const auto& [key, bits] : state) keys[key] = bits;
  *ch = 0;
  return ToAscii(vk, MapVirtualKey(vk, MAPVK_VK_TO_VSC), keys, ch, 0);
}

TEST(ToAscii, UnitedStatesLayout) {
  struct Case {
    unsigned vk;
    bool shift;
    bool caps;
    uint16_t expected;  // 0: no character
  };
  // Caps Lock reverses Shift for letters only: 'A' with both gives 'a', while '0' with both still
  // gives ')'.
  const Case cases[] = {
      {'A', false, false, 'a'},       {'A', true, false, 'A'},      {'A', false, true, 'A'},
      {'A', true, true, 'a'},         {'1', false, false, '1'},     {'1', true, false, '!'},
      {'0', true, true, ')'},         {VK_SPACE, true, false, ' '}, {VK_OEM_1, false, false, ';'},
      {VK_OEM_1, true, false, ':'},   {VK_OEM_PLUS, false, false, '='}, {VK_OEM_PLUS, true, false, '+'},
      {VK_OEM_COMMA, true, false, '<'}, {VK_OEM_MINUS, true, false, '_'}, {VK_OEM_PERIOD, false, false, '.'},
      {VK_OEM_2, true, false, '?'},   {VK_OEM_3, true, false, '~'}, {VK_OEM_4, false, false, '['},
      {VK_OEM_5, true, false, '|'},   {VK_OEM_6, true, false, '}'}, {VK_OEM_7, true, false, '"'},
      {VK_RETURN, false, false, 13},  {VK_BACK, false, false, 8},   {VK_ESCAPE, false, false, 27},
      {VK_MULTIPLY, false, false, '*'},
      {VK_LEFT, false, false, 0},     {VK_HOME, true, false, 0},    {VK_DELETE, false, false, 0},
      {VK_F1, false, false, 0},       {VK_SHIFT, true, false, 0},   {VK_CAPITAL, false, true, 0},
      {0xFF, false, false, 0},
  };
  for (const Case& c : cases) {
    uint16_t ch = 0;
    std::initializer_list<std::pair<int, uint8_t>> none = {};
    // The call is repeated in each branch because a braced list cannot be an operand of the
    // conditional operator.
    const int n = c.shift && c.caps ? Translate(c.vk, {{VK_SHIFT, 0x80}, {VK_CAPITAL, 0x01}}, &ch)
                  : c.shift         ? Translate(c.vk, {{VK_SHIFT, 0x80}}, &ch)
                  : c.caps          ? Translate(c.vk, {{VK_CAPITAL, 0x01}}, &ch)
                                    : Translate(c.vk, none, &ch);
    EXPECT_EQ(n, c.expected != 0 ? 1 : 0) << "vk " << c.vk;
    EXPECT_EQ(ch, c.expected) << "vk " << c.vk;
  }
}

TEST(ToAscii, NumericPadNeedsNumLockAndControlGivesNothing) {
  uint16_t ch = 0;
  // Pad 7 gives a character only while Num Lock is toggled (bit 0x01); without it the count is 0.
  EXPECT_EQ(Translate(VK_NUMPAD0 + 7, {}, &ch), 0);
  EXPECT_EQ(Translate(VK_NUMPAD0 + 7, {{VK_NUMLOCK, 0x01}}, &ch), 1);
  EXPECT_EQ(ch, '7');
  EXPECT_EQ(Translate(VK_DECIMAL, {{VK_NUMLOCK, 0x01}}, &ch), 1);
  EXPECT_EQ(ch, '.');
  // Control held suppresses the character altogether; no control code such as 3 comes back.
  EXPECT_EQ(Translate('C', {{VK_CONTROL, 0x80}}, &ch), 0);
  // The right Shift alone is enough, though the VK_SHIFT entry of the array stays 0.
  EXPECT_EQ(Translate('C', {{VK_RSHIFT, 0x80}}, &ch), 1);
  EXPECT_EQ(ch, 'C');
  // A key-up scan code and a missing state.
  EXPECT_EQ(ToAscii('A', 0x801E, nullptr, &ch, 0), 0);
  // The same scan code without the top bit 0x8000 is a key-down. A null state counts as no key
  // held, hence the small letter.
  EXPECT_EQ(ToAscii('A', 0x1E, nullptr, &ch, 0), 1);
  EXPECT_EQ(ch, 'a');
  // With nowhere to store the character the count is 0, although 'A' has one.
  EXPECT_EQ(ToAscii('A', 0x1E, nullptr, nullptr, 0), 0);
}

TEST(MapVirtualKey, ScanCodesAndCharacters) {
  EXPECT_EQ(MapVirtualKey('A', MAPVK_VK_TO_VSC), 0x1Eu);
  EXPECT_EQ(MapVirtualKey('1', MAPVK_VK_TO_VSC), 0x02u);
  EXPECT_EQ(MapVirtualKey(VK_SPACE, MAPVK_VK_TO_VSC), 0x39u);
  EXPECT_EQ(MapVirtualKey(VK_LEFT, MAPVK_VK_TO_VSC), 0x4Bu);
  EXPECT_EQ(MapVirtualKey(0x1E, MAPVK_VSC_TO_VK), static_cast<unsigned>('A'));
  // On a PC keyboard the 4 of the numeric pad shares scan code 0x4B; the way back settles on the
  // arrow.
  EXPECT_EQ(MapVirtualKey(0x4B, MAPVK_VSC_TO_VK), static_cast<unsigned>(VK_LEFT));
  EXPECT_EQ(MapVirtualKey(0x07, MAPVK_VK_TO_VSC), 0u);  // no such key
  EXPECT_EQ(MapVirtualKey('q', MAPVK_VK_TO_VSC), 0x3Cu);  // 0x71 is F2, not a letter
  EXPECT_EQ(MapVirtualKey('Q', MAPVK_VK_TO_CHAR), static_cast<unsigned>('Q'));
  // The character is the unshifted one, '/' and not '?'. A key without a character, or an unknown
  // kind of mapping such as 9, gives 0.
  EXPECT_EQ(MapVirtualKey(VK_OEM_2, MAPVK_VK_TO_CHAR), static_cast<unsigned>('/'));
  EXPECT_EQ(MapVirtualKey(VK_F1, MAPVK_VK_TO_CHAR), 0u);
  EXPECT_EQ(MapVirtualKey('A', 9), 0u);
}

class WinApiTest : public testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<THeadlessBackend>();
    // The pointer has to be taken before the move empties the unique_ptr; it must not be used
    // after TearDown.
    backend_ = backend.get();
    Application.SetBackend(std::move(backend));
  }
  void TearDown() override { Application.SetBackend(nullptr); }
  THeadlessBackend* backend_ = nullptr;
};

TEST_F(WinApiTest, KeyStateComesFromTheBackend) {
  backend_->SetKeyDown(VK_LSHIFT, true);
  backend_->SetKeyToggled(VK_CAPITAL, true);
  // Held shows as the top bit, which makes the signed result negative; toggled shows as 1. Only
  // the left Shift was pressed, yet VK_SHIFT reports it too.
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetAsyncKeyState(VK_LSHIFT), 0);
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
  EXPECT_EQ(GetKeyState('A'), 0);
  // Key numbers outside 0 to 255 answer 0.
  EXPECT_EQ(GetKeyState(-1), 0);
  EXPECT_EQ(GetKeyState(300), 0);
  uint8_t keys[256];
  ASSERT_TRUE(GetKeyboardState(keys));
  EXPECT_EQ(keys[VK_SHIFT], 0x80);
  EXPECT_EQ(keys[VK_CAPITAL], 0x01);
  // What the edit box does with a key: Shift (from the state) and Caps Lock cancel out.
  uint16_t ch = 0;
  EXPECT_EQ(ToAscii('K', MapVirtualKey('K', MAPVK_VK_TO_VSC), keys, &ch, 0), 1);
  EXPECT_EQ(ch, 'k');
}

TEST_F(WinApiTest, CursorAndCoordinatesOfTheDisplayWindow) {
  backend_->SetClientOrigin(TPoint{100, 50});
  backend_->SetCursorPos(130, 70);
  EXPECT_EQ(GetCursorPos(), (TPoint{130, 70}));
  TPoint p;
  ASSERT_TRUE(GetCursorPos(&p));
  // The point is converted in place: (130, 70) less the origin (100, 50) is (30, 20), and the way
  // back adds the origin again.
  ASSERT_TRUE(ScreenToClient(1, &p));
  EXPECT_EQ(p, (TPoint{30, 20}));
  ASSERT_TRUE(ClientToScreen(1, &p));
  EXPECT_EQ(p, (TPoint{130, 70}));
  EXPECT_FALSE(ScreenToClient(1, nullptr));
}

TEST_F(WinApiTest, ClockAndDesktopDepth) {
  // Both values differ from the answers without a backend, 0 and 32, so passing shows that the
  // backend was asked.
  backend_->SetClock(5000);
  backend_->SetDesktopBitCount(16);
  EXPECT_EQ(GetTickCount(), 5000u);
  EXPECT_EQ(ScreenBitsPerPixel(), 16);
}

TEST(WinApiWithoutBackend, AnswersNeutrally) {
  // Application is shared by all tests of the program, so a backend left behind by another test
  // would spoil the answers below.
  ASSERT_EQ(Application.Backend(), nullptr);
  EXPECT_EQ(GetCursorPos(), (TPoint{0, 0}));
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetTickCount(), 0u);
  EXPECT_EQ(ScreenBitsPerPixel(), 32);
}

}  // namespace
}  // namespace tarvel
