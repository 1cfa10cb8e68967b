// The damage region: rectangles cut to the screen, merged when the merge wastes little, never
// more than a short list, and covering at least everything added.
#include <gtest/gtest.h>

#include <vector>

#include "draw/damage_region.h"

namespace tarvel {
namespace {

// Right and Bottom lie outside the rectangle: Rect(0, 0, 10, 10) covers column 9 but not 10.
bool Covers(const std::vector<TRect>& rects, int x, int y) {
  for (const TRect& r : rects) {
    if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
  }
  return false;
}

struct Case {
  const char* what;
  std::vector<TRect> added;
  std::vector<TRect> expected;
};

// Side by side, two areas of 100 merge into exactly 200, so nothing is wasted. Far apart, one
// rectangle would span 90 x 90 = 8100 to cover the same 200, so both are kept.
TEST(DamageRegion, MergesWhatTouchesAndKeepsWhatLiesApart) {
  const std::vector<Case> cases = {
      {"empty rectangles are ignored", {Rect(5, 5, 5, 9), Rect(3, 3, 1, 1)}, {}},
      {"cut to the screen", {Rect(-10, -10, 20, 20)}, {Rect(0, 0, 20, 20)}},
      {"off the screen", {Rect(200, 0, 300, 10)}, {}},
      {"contained in one already there", {Rect(0, 0, 50, 50), Rect(10, 10, 20, 20)}, {Rect(0, 0, 50, 50)}},
      {"swallowing one already there", {Rect(10, 10, 20, 20), Rect(0, 0, 50, 50)}, {Rect(0, 0, 50, 50)}},
      {"side by side", {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)}, {Rect(0, 0, 20, 10)}},
      {"far apart", {Rect(0, 0, 10, 10), Rect(80, 80, 90, 90)}, {Rect(0, 0, 10, 10), Rect(80, 80, 90, 90)}},
      {"a third joining two", {Rect(0, 0, 10, 10), Rect(20, 0, 30, 10), Rect(10, 0, 20, 10)}, {Rect(0, 0, 30, 10)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TDamageRegion region;
    region.SetBounds(Rect(0, 0, 100, 100));
    for (const TRect& r : c.added) region.Add(r);
    // The order of the rectangles is compared too, not just the set.
    EXPECT_EQ(region.Rects(), c.expected);
    EXPECT_EQ(region.IsEmpty(), c.expected.empty());
  }
}

TEST(DamageRegion, ManyScatteredRectanglesStayAShortListCoveringThemAll) {
  TDamageRegion region;
  region.SetBounds(Rect(0, 0, 1000, 1000));
  std::vector<TRect> added;
  for (int i = 0; i < 40; ++i) {
    // The steps scatter the squares: i = 10 gives 970 % 900 = 70 and 610. No start exceeds 899, so
    // each square ends by 904 and none is cut at 1000.
    const int x = (i * 97) % 900, y = (i * 61) % 900;
    added.push_back(Rect(x, y, x + 5, y + 5));
    region.Add(added.back());
  }
  // Forty squares have to share at most 16 rectangles, so some must be merged even though that
  // covers extra ground.
  EXPECT_LE(region.Rects().size(), 16u);
  for (const TRect& r : added) {
    EXPECT_TRUE(Covers(region.Rects(), r.Left, r.Top));
    // Right - 1 and Bottom - 1 name the last pixel inside; with the first one above, two opposite
    // corners are tested.
    EXPECT_TRUE(Covers(region.Rects(), r.Right - 1, r.Bottom - 1));
  }
}

TEST(DamageRegion, WhatIsAddedBeforeTheScreenIsKnownIsCutWhenItIs) {
  TDamageRegion region;
  // No bounds are set yet, so the rectangle has to be kept and then cut by SetBounds, from columns
  // -50 to 500 down to 0 to 100.
  region.Add(Rect(-50, 10, 500, 20));
  region.SetBounds(Rect(0, 0, 100, 100));
  EXPECT_EQ(region.Rects(), std::vector<TRect>{Rect(0, 10, 100, 20)});
  // The two share row 10 alone. The next rectangle starts at row 20, where the region has already
  // ended, so touching edges do not count as meeting.
  EXPECT_TRUE(region.Intersects(Rect(50, 0, 60, 11)));
  EXPECT_FALSE(region.Intersects(Rect(50, 20, 60, 30)));
  region.Clear();
  EXPECT_TRUE(region.IsEmpty());
}

}  // namespace
}  // namespace tarvel
