// Stepping through the players' colour table.
#include <gtest/gtest.h>

#include "game/player_colors.h"
#include "game/tarvel3.h"

namespace tarvel {
namespace {

// One start colour with the neighbours expected on either side of it.
struct Step {
  TColor From;
  TColor Next;
  TColor Prev;
};

TEST(PlayerColors, StepForwardAndBackWithWrapAround) {
  const Step steps[] = {
      {clRed, clBlue, clOlive},       // first entry: backwards wraps to the last
      {clBlue, clYellow, clRed},
      {clFuchsia, clLime, clGray},
      {clOlive, clRed, clGreen},      // last entry: forwards wraps to the first
  };
  // Both directions are checked from the same colour, so a swapped step shows at once: from
  // clBlue, forwards must give clYellow and backwards clRed.
  for (const Step& s : steps) {
    EXPECT_EQ(TTarvel3::NextColor(s.From), s.Next) << s.From;
    EXPECT_EQ(TTarvel3::PrevColor(s.From), s.Prev) << s.From;
  }
}

TEST(PlayerColors, TenStepsInEitherDirectionComeBackToTheStart) {
  for (TColor start : kPlayerColors) {
    TColor forward = start;
    TColor backward = start;
    // Coming back after ten steps needs a cycle whose length divides ten, so a kPlayerColors of
    // some other length needs another count here.
    for (int i = 0; i < 10; ++i) {
      forward = TTarvel3::NextColor(forward);
      backward = TTarvel3::PrevColor(backward);
    }
    EXPECT_EQ(forward, start);
    EXPECT_EQ(backward, start);
  }
}

TEST(PlayerColors, AColourOutsideTheTableStepsOntoIt) {
  // clBlack stands for a colour without a place in the table: forwards enters at the front,
  // backwards at the back.
  const TColor outside = clBlack;
  EXPECT_EQ(TTarvel3::NextColor(outside), kPlayerColors.front());
  EXPECT_EQ(TTarvel3::PrevColor(outside), kPlayerColors.back());
}

}  // namespace
}  // namespace tarvel
