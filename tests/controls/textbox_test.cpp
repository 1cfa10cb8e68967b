// The text box: where each line goes, how many fit, the extra line cut at the bottom, a
// line pitch of zero or less, alignment per line, and its two scroll bars.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/text_meter.h"
#include "controls/vtextbox.h"
#include "extended_fixture.h"
#include "platform/core/classes.h"

namespace tarvel {
namespace {

class TextBoxTest : public ExtendedTest {
 protected:
  void SetUp() override {
    ExtendedTest::SetUp();
    // The client area is 288 x 100 (the default frame takes 6 on every side).
    tb = Add<TVTextBox>("TB", 10, 10, 300, 112);
    host->Link();
    tb->SetBounds(10, 10, 300, 112);
    tb->Font()->Color = clNavy;
    h = tb->LineHeight();
    ASSERT_GT(h, 8);
  }
  void SetLines(const std::vector<std::string>& lines) {
    TStringList list;
    for (const std::string& s : lines) list.Add(s);
    tb->SetLines(&list);
  }
  // Rows of the client area (relative to its top) that hold text pixels.
  std::vector<int> TextRows() const {
    const TRect c = tb->ClientScreenRect();
    std::vector<int> rows;
    for (int y = c.Top; y < c.Bottom; ++y)
      for (int x = c.Left; x < c.Right; ++x)
        if (Pixel(x, y) == Shown(clNavy)) {
          rows.push_back(y - c.Top);
          break;
        }
    return rows;
  }
  // The leftmost and rightmost text column (display coordinates) in rows [top, bottom) of
  // the client area.
  std::pair<int, int> TextSpan(int top, int bottom) const {
    const TRect c = tb->ClientScreenRect();
    int lo = c.Right, hi = c.Left - 1;
    for (int y = c.Top + top; y < c.Top + bottom; ++y)
      for (int x = c.Left; x < c.Right; ++x)
        if (Pixel(x, y) == Shown(clNavy)) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return {lo, hi};
  }

  TVTextBox* tb = nullptr;
  int h = 0;
};

TEST_F(TextBoxTest, LineRectanglesStepByLineHeightPlusLineBreak) {
  // 12-point bold Arial, as the system's fonts give it (Liberation Sans Bold): "W" is 21 high.
  ASSERT_EQ(h, 21) << "the face the numbers below were worked out for";
  // The client area is (6, 6)-(294, 106) in the box's own coordinates; line 0 starts 3 below
  // its top.
  struct Case {
    int lineBreak, index, top;
  };
  const Case cases[] = {{2, 0, 9}, {2, 1, 32}, {2, 5, 124}, {0, 0, 9},  {0, 1, 30},
                        {0, 5, 114}, {7, 0, 9}, {7, 1, 37}, {7, 5, 149}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lineBreak * 100 + c.index);
    tb->SetLineBreak(c.lineBreak);
    EXPECT_EQ(tb->LineRect(c.index), (TRect{6, c.top, 294, c.top + 21}));
  }
}

struct VisibleCase {
  int pitch;         // line height + LineBreak
  int clientHeight;
  int visible;
};

TEST_F(TextBoxTest, VisibleLinesCountsWholeLinesBelowTheTopMargin) {
  const VisibleCase cases[] = {
      {18, 100, 5}, {18, 93, 5}, {18, 92, 4}, {18, 20, 0}, {18, 2, 0}, {50, 100, 1},
      // A pitch of zero or less fits no whole line (and divides nothing).
      {0, 100, 0}, {-4, 100, 0},
  };
  for (const VisibleCase& c : cases) {
    SCOPED_TRACE(c.pitch * 1000 + c.clientHeight);
    tb->SetLineBreak(c.pitch - h);
    tb->SetHeight(c.clientHeight + 12);
    EXPECT_EQ(tb->VisibleLines(), c.visible);
  }
}

TEST_F(TextBoxTest, OneLineMoreThanFitsIsDrawnCutAtTheBottom) {
  tb->SetLineBreak(18 - h);  // pitch 18: lines at 3, 21, ..., 93; five fit in 100
  SetLines({"W0", "W1", "W2", "W3", "W4", "W5", "W6"});
  PaintAll();
  const std::vector<int> rows = TextRows();
  ASSERT_FALSE(rows.empty());
  // The sixth line (index 5) starts at 93 and shows, cut at the client area's bottom.
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](int r) { return r >= 93; }));
  EXPECT_LE(rows.back(), 99);
  EXPECT_GE(rows.front(), 3);
  // One more line drawn does not mean two: with room for one line, two show, not three.
  tb->SetHeight(3 + 18 + 12);
  PaintAll();
  for (int r : TextRows()) EXPECT_LT(r, 3 + 18 + 18);
}

TEST_F(TextBoxTest, APitchOfZeroOrLessDrawsOnlyTheFirstLine) {
  for (int pitch : {0, -3}) {
    SCOPED_TRACE(pitch);
    tb->SetLineBreak(pitch - h);
    // Were any line after the first drawn, its text would show on top of line 0.
    SetLines({"", "WWWW", "WWWW"});
    PaintAll();
    EXPECT_TRUE(TextRows().empty());
    SetLines({"WWWW", "", ""});
    PaintAll();
    EXPECT_FALSE(TextRows().empty());
  }
}

TEST_F(TextBoxTest, EmptyLinesDrawNoText) {
  PaintAll();
  EXPECT_TRUE(TextRows().empty());
}

TEST_F(TextBoxTest, EachLineIsAlignedOnItsOwn) {
  SetLines({"W", "WWWWWW"});
  TTextMeter meter(*tb->Font());
  const int margin = meter.Width("I");
  const TRect c = tb->ClientScreenRect();
  const int pitch = h + tb->LineBreak();
  for (TAlignment a : {taLeftJustify, taRightJustify, taCenter}) {
    SCOPED_TRACE(static_cast<int>(a));
    tb->SetAlignment(a);
    PaintAll();
    for (int i : {0, 1}) {
      const auto [lo, hi] = TextSpan(3 + i * pitch, 3 + i * pitch + h);
      ASSERT_LE(lo, hi);
      // Left: from the margin of one "I"; right: up to it; centre: around the middle.
      const int offset = a == taLeftJustify    ? lo - (c.Left + margin)
                         : a == taRightJustify ? c.Right - margin - 1 - hi
                                               : std::abs((lo + hi + 1) - (c.Left + c.Right)) / 2;
      EXPECT_GE(offset, 0);
      EXPECT_LE(offset, 3);
    }
  }
}

TEST_F(TextBoxTest, ScrollsChangesNothingOnScreen) {
  SetLines({"one", "two"});
  PaintAll();
  const std::vector<TColor> before = Snapshot(tb->GetScreenRect());
  tb->SetScrolls(ssBoth);
  PaintAll();
  EXPECT_EQ(Snapshot(tb->GetScreenRect()), before);
}

TEST_F(TextBoxTest, BarsLieAlongTheClientAreaHiddenUntilShown) {
  TVScrollBar* vert = tb->VertScrollBar();
  TVScrollBar* horz = tb->HorzScrollBar();
  EXPECT_FALSE(vert->Visible());
  EXPECT_FALSE(horz->Visible());
  EXPECT_EQ(vert->Kind(), sbVertical);
  EXPECT_EQ(horz->Kind(), sbHorizontal);
  EXPECT_EQ(tb->SubControls()[0], vert);
  EXPECT_EQ(tb->SubControls()[1], horz);
  // Client area (16, 16) to (304, 116) in the window's coordinates; the bars overlap in the
  // bottom-right corner.
  EXPECT_EQ(vert->GetBoundsRect(), (TRect{274, 16, 304, 116}));
  EXPECT_EQ(horz->GetBoundsRect(), (TRect{16, 86, 304, 116}));
  tb->MoveTo(40, 20);
  EXPECT_EQ(vert->GetBoundsRect(), (TRect{304, 26, 334, 126}));
  EXPECT_EQ(horz->GetBoundsRect(), (TRect{46, 96, 334, 126}));
}

TEST_F(TextBoxTest, MovingAShownBarsSliderLeavesTheTextWhereItIs) {
  SetLines({"alpha", "beta", "gamma"});
  TVScrollBar* vert = tb->VertScrollBar();
  vert->SetVisible(true);
  PaintAll();
  const TRect text{tb->ClientScreenRect().Left, tb->ClientScreenRect().Top, vert->GetScreenRect().Left,
                   tb->ClientScreenRect().Bottom};
  const std::vector<TColor> before = Snapshot(text);
  ClickInto(vert->DownButton()->GetScreenRect());
  EXPECT_EQ(vert->Position(), 1);
  PaintAll();
  EXPECT_EQ(Snapshot(text), before);
}

TEST_F(TextBoxTest, HoverPassesToTheBarUnderTheCursor) {
  TVScrollBar* vert = tb->VertScrollBar();
  TVScrollBar* horz = tb->HorzScrollBar();
  vert->SetVisible(true);
  horz->SetVisible(true);
  const TRect v = vert->GetScreenRect();
  MoveCursor((v.Left + v.Right) / 2, v.Top + 10);
  tb->HandleMessage(MakeVMsg(VM_MOUSEMOVE));  // the hit test finds the text box
  EXPECT_TRUE(vert->MouseIn());
  EXPECT_FALSE(horz->MouseIn());
  EXPECT_EQ(tb->HotBar(), vert);
  const TRect c = tb->ClientScreenRect();
  MoveCursor(c.Left + 10, c.Top + 10);
  tb->HandleMessage(MakeVMsg(VM_MOUSEMOVE));
  EXPECT_FALSE(vert->MouseIn());
  EXPECT_EQ(tb->HotBar(), nullptr);
}

}  // namespace
}  // namespace tarvel
