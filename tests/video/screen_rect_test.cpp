/*
 * Checks that a rectangle kept as a corner and a size gives the right edges, and that it copies
 * from its own class but raises for a plain TPersistent or null.
 */
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "video/screen_rect.h"

namespace tarvel {
namespace {

TEST(VideoScreenRect, RectIsLeftTopPlusSize) {
  TScreenRect rect;
  rect.SetLeft(10);
  rect.SetTop(20);
  rect.SetWidth(300);
  rect.SetHeight(-5);  // kept as it is: nothing is checked
  // Right is 10 + 300 = 310 and bottom is 20 - 5 = 15, above the top.
  EXPECT_EQ(rect.Rect(), Rect(10, 20, 310, 15));
  EXPECT_EQ(rect.Height(), -5);
}

TEST(VideoScreenRect, AssignCopiesTheFourValues) {
  TScreenRect source;
  source.SetLeft(1);
  source.SetTop(2);
  source.SetWidth(3);
  source.SetHeight(4);
  TScreenRect copy;
  copy.Assign(&source);
  EXPECT_EQ(copy.Rect(), source.Rect());
}

TEST(VideoScreenRect, AssignFromAnotherClassRaises) {
  TScreenRect rect;
  TPersistent other;
  EXPECT_THROW(rect.Assign(&other), EConvertError);
  EXPECT_THROW(rect.Assign(nullptr), EConvertError);
}

}  // namespace
}  // namespace tarvel
