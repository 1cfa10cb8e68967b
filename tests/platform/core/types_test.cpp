/*
 * Checks that ColorToRGB replaces system colours with fixed RGB values, gives 0 for an unknown
 * system index, and passes plain colours through without their flag byte.
 */
#include "platform/core/types.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

TEST(ColorToRGB, SystemColoursComeFromTheClassicScheme) {
  struct Case {
    TColor color;
    TColor rgb;
  };
  // For example, 0x02FF0000 loses its top byte and becomes 0xFF0000, while RGB(1, 2, 3) has
  // nothing to lose and comes back unchanged.
  const Case cases[] = {
      {clBtnFace, RGB(192, 192, 192)},   {clBtnShadow, RGB(128, 128, 128)},
      {clBtnHighlight, RGB(255, 255, 255)}, {clWindowText, RGB(0, 0, 0)},
      {clHighlight, RGB(0, 0, 128)},     {clActiveCaption, RGB(0, 0, 128)},
      {clInfoBk, RGB(255, 255, 225)},    {cl3DDkShadow, RGB(0, 0, 0)},
      {SysColor(200), 0},                // no such system colour
      {clNavy, clNavy},                  {RGB(1, 2, 3), RGB(1, 2, 3)},
      {static_cast<TColor>(0x02FF0000), 0xFF0000},  // a palette flag is dropped
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
}

}  // namespace
}  // namespace tarvel
