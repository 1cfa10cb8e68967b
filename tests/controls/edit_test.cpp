// The edit box: what each key does to text, caret and scroll position, when it reports a
// change, the caret's blink on the virtual clock, and where the text shows focused and not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/text_meter.h"
#include "controls/vedit.h"
#include "extended_fixture.h"

namespace tarvel {
namespace {

using ::testing::ElementsAre;

class EditTest : public ExtendedTest {
 protected:
  void SetUp() override {
    ExtendedTest::SetUp();
    edit = Add<TVEdit>("Ed_Name", 10, 10, 200, 30);
    host->Link();
  }
  // Focuses the edit box the way a press does, and forgets the events so far.
  void Focus() {
    edit->SetFocus();
    host->ClearEvents();
  }
  // Pixels of colour c in the column band [x0, x1) of the edit box's client area.
  int CountIn(int x0, int x1, TColor c) const {
    const TRect client = edit->ClientScreenRect();
    int n = 0;
    for (TColor p : Snapshot(TRect{x0, client.Top, x1, client.Bottom})) n += p == Shown(c) ? 1 : 0;
    return n;
  }

  TVEdit* edit = nullptr;
};

struct KeyCase {
  const char* name;
  const char* text;
  int32_t maxLength;
  bool readOnly;
  std::vector<uint16_t> before;  // keys that place the caret first
  uint16_t key;
  bool shift;
  const char* expectedText;
  int32_t expectedCaret;
  bool change;
};

TEST_F(EditTest, KeyTable) {
  const KeyCase cases[] = {
      {"letter at the end", "abc", 0, false, {VK_END}, 'D', false, "abcd", 5, true},
      {"shifted letter at the start", "abc", 0, false, {VK_HOME}, 'X', true, "Xabc", 2, true},
      {"digit into empty text", "", 0, false, {}, '7', false, "7", 2, true},
      {"space", "ab", 0, false, {VK_END}, VK_SPACE, false, "ab ", 4, true},
      {"punctuation", "ab", 0, false, {VK_END}, VK_OEM_COMMA, false, "ab,", 4, true},
      {"typing into a full box", "abc", 3, false, {VK_END}, 'D', false, "abc", 4, false},
      {"typing below MaxLength", "ab", 3, false, {VK_END}, 'C', false, "abc", 4, true},
      {"typing read-only", "abc", 0, true, {VK_END}, 'D', false, "abc", 4, false},
      {"backspace at the start", "abc", 0, false, {VK_HOME}, VK_BACK, false, "abc", 1, false},
      {"backspace in the middle", "abc", 0, false, {VK_END, VK_LEFT}, VK_BACK, false, "ac", 2, true},
      {"backspace read-only", "abc", 0, true, {VK_END}, VK_BACK, false, "abc", 4, false},
      {"delete at the end", "abc", 0, false, {VK_END}, VK_DELETE, false, "abc", 4, false},
      {"delete at the start", "abc", 0, false, {VK_HOME}, VK_DELETE, false, "bc", 1, true},
      {"delete read-only", "abc", 0, true, {VK_HOME}, VK_DELETE, false, "abc", 1, false},
      {"home", "abc", 0, false, {VK_END}, VK_HOME, false, "abc", 1, false},
      {"end", "abc", 0, false, {}, VK_END, false, "abc", 4, false},
      {"left at the start", "abc", 0, false, {VK_HOME}, VK_LEFT, false, "abc", 1, false},
      {"right at the end", "abc", 0, false, {VK_END}, VK_RIGHT, false, "abc", 4, false},
      {"left read-only", "abc", 0, true, {VK_END}, VK_LEFT, false, "abc", 3, false},
      {"right read-only", "abc", 0, true, {VK_HOME}, VK_RIGHT, false, "abc", 2, false},
      {"end read-only", "abc", 0, true, {}, VK_END, false, "abc", 4, false},
      {"F1 types no character", "abc", 0, false, {VK_END}, VK_F1, false, "abc", 4, false},
      {"up does nothing", "abc", 0, false, {VK_END}, VK_UP, false, "abc", 4, false},
      {"return does nothing", "abc", 0, false, {VK_END}, VK_RETURN, false, "abc", 4, false},
      {"tab does nothing", "abc", 0, false, {VK_END}, VK_TAB, false, "abc", 4, false},
      {"escape does nothing", "abc", 0, false, {VK_END}, VK_ESCAPE, false, "abc", 4, false},
  };
  Focus();
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    edit->SetReadOnly(false);
    edit->SetMaxLength(c.maxLength);
    edit->SetText(c.text);
    edit->SetReadOnly(c.readOnly);
    Keys(c.before);
    host->ClearEvents();
    Key(c.key, c.shift);
    EXPECT_EQ(edit->Text(), c.expectedText);
    EXPECT_EQ(edit->Caret(), c.expectedCaret);
    if (c.change) {
      EXPECT_THAT(CodesOf(edit), ElementsAre(VM_KEYDOWN, VM_CHANGE));
    } else {
      EXPECT_THAT(CodesOf(edit), ElementsAre(VM_KEYDOWN));
    }
  }
}

TEST_F(EditTest, SettingTextPutsCaretAndViewBackAtTheStart) {
  edit->StoreBounds(10, 10, 60, 30);
  Focus();
  edit->SetText(std::string(30, 'a'));
  Key(VK_END);
  ASSERT_GT(edit->ScrollPos(), 1);
  edit->SetText("hello");
  EXPECT_EQ(edit->Caret(), 1);
  EXPECT_EQ(edit->ScrollPos(), 1);
  EXPECT_EQ(Changes(edit), 0);  // a property change reports nothing
}

// A box whose client area holds only some of the text: 100 wide, so 90 of client area. The
// tests run with 12-point bold Arial, which the system's fonts give as Liberation Sans Bold:
// "W" is 15 pixels wide and "n" 10, so 90 - 2 x 15 = 60 are available and the sixth "n" is
// the first whose width makes the sum reach them.
class EditScrollTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    edit->StoreBounds(10, 10, 100, 30);
    Focus();
    edit->SetText(text);
    TTextMeter meter(*edit->Font());
    ASSERT_EQ(edit->ClientScreenRect().Width(), 90);
    ASSERT_EQ(meter.Width("W"), 15) << "the face the numbers below were worked out for";
    ASSERT_EQ(meter.Width("n"), 10) << "the face the numbers below were worked out for";
  }
  const std::string text = std::string(40, 'n');
  static constexpr int overflow = 6;
};

TEST_F(EditScrollTest, OverflowIndexIsTheFirstCharacterThatDoesNotFit) {
  EXPECT_EQ(edit->OverflowIndex(), 6);
  edit->SetText("nn");
  EXPECT_EQ(edit->OverflowIndex(), TVEdit::kEverythingFits);
}

TEST_F(EditScrollTest, OverflowIndexCountsFromScrollPosAndSkipsTheLastCharacter) {
  // Six characters would reach 60, but only the first five are counted.
  edit->SetText(std::string(6, 'n'));
  EXPECT_EQ(edit->OverflowIndex(), TVEdit::kEverythingFits);
  edit->SetText(std::string(7, 'n'));
  EXPECT_EQ(edit->OverflowIndex(), 6);
  // From the start, five steps right: the view moves on at the fourth and the fifth step.
  edit->SetText(text);
  for (int i = 0; i < 5; ++i) Key(VK_RIGHT);
  ASSERT_EQ(edit->ScrollPos(), 3);
  ASSERT_EQ(edit->Caret(), 6);
  EXPECT_EQ(edit->OverflowIndex(), 8);  // the sixth character from the third
  EXPECT_EQ(edit->Caret(), 6);          // before it: left where it is
}

TEST_F(EditScrollTest, RightScrollsOnceTheCaretNearsTheEdgeAndLeftScrollsBack) {
  // The caret walks right with the view still; at overflow - 1 the view moves on by one.
  for (int caret = 2; caret < overflow - 1; ++caret) {
    Key(VK_RIGHT);
    ASSERT_EQ(edit->Caret(), caret);
    ASSERT_EQ(edit->ScrollPos(), 1) << caret;
  }
  Key(VK_RIGHT);
  EXPECT_EQ(edit->Caret(), overflow - 1);
  EXPECT_EQ(edit->ScrollPos(), 2);
  // Walking back, the view follows once the caret is at most one past its first character.
  while (edit->Caret() > 3) {
    Key(VK_LEFT);
    if (edit->Caret() > 3) {
      ASSERT_EQ(edit->ScrollPos(), 2) << edit->Caret();
    }
  }
  EXPECT_EQ(edit->ScrollPos(), 1);
  Key(VK_HOME);
  EXPECT_EQ(edit->Caret(), 1);
  EXPECT_EQ(edit->ScrollPos(), 1);
}

TEST_F(EditScrollTest, EndShowsTheLastCharacters) {
  Key(VK_END);
  const int length = static_cast<int>(text.size());
  EXPECT_EQ(edit->Caret(), length + 1);
  EXPECT_EQ(edit->ScrollPos(), 1 + length - overflow + 1);
}

TEST_F(EditScrollTest, TypingAtTheEdgeMovesTheViewOnByTwo) {
  edit->SetText("");
  int typed = 0;
  while (edit->ScrollPos() == 1 && typed < 40) {
    Key('N');
    ++typed;
  }
  EXPECT_EQ(edit->ScrollPos(), 3);
  EXPECT_EQ(edit->Caret(), typed + 1);  // the caret stays after the character typed
}

TEST_F(EditScrollTest, WithoutScrollingTheCaretPassesTheVisiblePart) {
  edit->SetScrolling(false);
  Key(VK_HOME);
  for (size_t i = 0; i < text.size(); ++i) Key(VK_RIGHT);
  EXPECT_EQ(edit->Caret(), static_cast<int>(text.size()) + 1);
  EXPECT_EQ(edit->ScrollPos(), 1);
}

TEST_F(EditTest, CaretBlinksOnTheClockAndEmptyTextPutsItAtTheLeft) {
  edit->SetText("");
  edit->SetCursorColor(clRed);
  backend->SetClock(1000);
  Focus();  // the focus renders, and the first blink is due: shown
  const TRect client = edit->ClientScreenRect();
  struct Step {
    uint32_t clock;
    bool shown;
  };
  // A toggle needs more than 200 ms since the last one.
  const Step steps[] = {{1000, true}, {1150, true}, {1200, true}, {1201, false}, {1401, false}, {1402, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.clock);
    backend->SetClock(s.clock);
    PaintAll();
    EXPECT_EQ(CountIn(client.Left, client.Left + 12, clRed) > 0, s.shown);
  }
  // Nothing red elsewhere: the caret sits on the left edge of the text line.
  EXPECT_EQ(CountIn(client.Left + 12, client.Right, clRed), 0);
}

TEST_F(EditTest, TheCaretBlinkIsSafeAcrossTheTickCountersWrap) {
  // The 32-bit millisecond count wraps after 49.7 days; the blink goes on through the wrap
  // instead of waiting for the count to pass the last toggle again.
  edit->SetText("");
  edit->SetCursorColor(clRed);
  backend->SetClock(0xFFFFFF00u);
  Focus();
  const TRect client = edit->ClientScreenRect();
  struct Step {
    uint32_t clock;
    bool shown;
  };
  const Step steps[] = {{0xFFFFFF00u, true}, {0xFFFFFFC8u, true}, {0xFFFFFFC9u, false},
                        {0x00000091u, false}, {0x00000092u, true}, {0x0000015Bu, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.clock);
    backend->SetClock(s.clock);
    PaintAll();
    EXPECT_EQ(CountIn(client.Left, client.Left + 12, clRed) > 0, s.shown);
  }
}

TEST_F(EditTest, UnfocusedTextFollowsAlignmentFocusedTextStartsAtTheLeft) {
  edit->Font()->Color = clNavy;
  edit->SetAlignment(taRightJustify);
  edit->SetText("mm");
  PaintAll();
  const TRect client = edit->ClientScreenRect();
  const int third = client.Width() / 3;
  EXPECT_EQ(CountIn(client.Left, client.Left + third, clNavy), 0);
  EXPECT_GT(CountIn(client.Right - third, client.Right, clNavy), 0);
  Focus();
  PaintAll();
  EXPECT_GT(CountIn(client.Left, client.Left + third, clNavy), 0);
  EXPECT_EQ(CountIn(client.Right - third, client.Right, clNavy), 0);
}

// Where a caption's '&' marks a letter, the edit box shows its text as it is.
TEST_F(EditTest, AnAmpersandIsShownAsItIs) {
  edit->Font()->Color = clNavy;
  edit->SetText("&&");
  PaintAll();
  const TRect client = edit->ClientScreenRect();
  const int twice = CountIn(client.Left, client.Right, clNavy);
  edit->SetText("&");
  PaintAll();
  const int once = CountIn(client.Left, client.Right, clNavy);
  EXPECT_GT(once, 0);
  EXPECT_EQ(twice, 2 * once);
}

TEST_F(EditTest, APressFocusesAndKillingTheFocusHidesTheCaret) {
  ClickInto(edit->GetScreenRect());
  EXPECT_TRUE(edit->Focused());
  TVEdit* other = Add<TVEdit>("Ed_Other", 10, 60, 200, 30);
  host->Link();
  ClickInto(other->GetScreenRect());
  EXPECT_FALSE(edit->Focused());
  EXPECT_TRUE(other->Focused());
}

TEST_F(EditTest, ABoxTooNarrowForOneCharacterTakesEveryKey) {
  // The client area is narrower than two "W": no character fits and the caret is pulled
  // back before the view; every key and every frame must still be safe.
  edit->StoreBounds(10, 10, 12, 30);
  Focus();
  edit->SetText("abcdef");
  const std::vector<uint16_t> keys = {VK_RIGHT, VK_RIGHT, VK_END,  'X',     VK_BACK, VK_LEFT, VK_DELETE,
                                      VK_END,   VK_BACK, VK_BACK, VK_HOME, 'Y',     VK_RIGHT, VK_DELETE};
  for (uint16_t k : keys) {
    Key(k);
    PaintAll();
    EXPECT_GE(edit->Caret(), 0);
    EXPECT_GE(edit->ScrollPos(), 1);
  }
  EXPECT_LE(edit->Text().size(), 8u);
}

}  // namespace
}  // namespace tarvel
