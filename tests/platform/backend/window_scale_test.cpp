// The arithmetic of showing the game's surface in a window of any size.
#include <gtest/gtest.h>

#include "platform/backend/window_scale.h"

namespace tarvel {
namespace {

struct TFitCase {
  TSize Surface;
  TSize Area;
  int K;
};

TEST(WindowScale, TheOpeningScaleIsTheLargestWholeNumberThatFits) {
  const TFitCase cases[] = {
      {{800, 600}, {1904, 1032}, 1},   // a 1080-line screen less the frame
      {{800, 600}, {3824, 2112}, 3},   // a 2160-line screen less the frame: 2400 x 1800
      {{1024, 768}, {3824, 2112}, 2},  // 2048 x 1536
      {{800, 600}, {2560, 1392}, 2},   // 1440 lines
      {{800, 600}, {1600, 1200}, 2},   // exactly twice
      {{800, 600}, {1599, 1200}, 1},   // one pixel short of twice
      {{800, 600}, {640, 480}, 1},     // even 1x does not fit: 1x all the same
      {{0, 0}, {640, 480}, 1},
  };
  for (const TFitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Surface.cx << "x" << c.Surface.cy << " in " << c.Area.cx << "x" << c.Area.cy);
    EXPECT_EQ(WholeScaleToFit(c.Surface, c.Area), c.K);
  }
}

struct TPictureCase {
  TSize Surface;
  TSize Window;
  TScaleMode Mode;
  TRect Picture;  // left, top, right, bottom
};

TEST(WindowScale, ThePictureIsCentredBetweenBarsInBothModes) {
  constexpr TScaleMode whole = TScaleMode::smWholeSteps;
  constexpr TScaleMode smooth = TScaleMode::smSmooth;
  const TPictureCase cases[] = {
      // The opening size: the whole window, no bars, in either mode.
      {{800, 600}, {2400, 1800}, whole, Bounds(0, 0, 2400, 1800)},
      {{800, 600}, {2400, 1800}, smooth, Bounds(0, 0, 2400, 1800)},
      // Wider than 4:3: bars left and right.
      {{800, 600}, {3000, 1800}, whole, Bounds(300, 0, 2400, 1800)},
      {{800, 600}, {3000, 2000}, whole, Bounds(300, 100, 2400, 1800)},
      {{800, 600}, {3000, 2000}, smooth, Bounds(166, 0, 2667, 2000)},
      // Taller: bars above and below.
      {{800, 600}, {1000, 1400}, whole, Bounds(100, 400, 800, 600)},
      {{800, 600}, {1000, 1400}, smooth, Bounds(0, 325, 1000, 750)},
      // Smaller than 1x: both modes shrink to fit, nothing is cut.
      {{800, 600}, {400, 500}, whole, Bounds(0, 100, 400, 300)},
      {{800, 600}, {400, 500}, smooth, Bounds(0, 100, 400, 300)},
      {{1024, 768}, {1920, 1080}, whole, Bounds(448, 156, 1024, 768)},
      {{1024, 768}, {1920, 1080}, smooth, Bounds(240, 0, 1440, 1080)},
      // Nothing to show.
      {{800, 600}, {0, 0}, smooth, TRect{}},
      {{0, 600}, {100, 100}, whole, TRect{}},
  };
  for (const TPictureCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Surface.cx << "x" << c.Surface.cy << " in " << c.Window.cx << "x"
                                    << c.Window.cy << " " << ScaleModeName(c.Mode));
    const TRect r = PictureRect(c.Surface, c.Window, c.Mode);
    EXPECT_EQ(r, c.Picture) << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
  }
}

TEST(WindowScale, WindowPointsMapToSurfacePointsAndBarsLieOutside) {
  const TSize surface{800, 600};
  const TRect picture = Bounds(300, 100, 2400, 1800);  // 3x with bars on every side
  struct {
    TPoint Window;
    TPoint Surface;
  } cases[] = {
      {{300, 100}, {0, 0}},        // the picture's first pixel
      {{302, 102}, {0, 0}},        // still the first surface pixel at 3x
      {{303, 103}, {1, 1}},
      {{2699, 1899}, {799, 599}},  // the last
      {{1500, 1000}, {400, 300}},  // the centre
      {{299, 500}, {-1, 133}},     // the left bar: outside, to the left
      {{0, 0}, {-100, -34}},       // the corner of the bars
      {{2700, 500}, {800, 133}},   // the right bar
      {{1500, 1900}, {400, 600}},  // the bottom bar
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Window.X << "," << c.Window.Y);
    EXPECT_EQ(WindowToSurface(c.Window, surface, picture), c.Surface);
  }
  // Shrunk below 1x: every surface point still has a window point, none is cut.
  const TRect small = PictureRect(surface, TSize{400, 300}, TScaleMode::smWholeSteps);
  EXPECT_EQ(WindowToSurface(TPoint{399, 299}, surface, small), (TPoint{798, 598}));
  EXPECT_EQ(WindowToSurface(TPoint{0, 0}, surface, small), (TPoint{0, 0}));
}

TEST(WindowScale, ModeNamesReadWithoutRegardToCase) {
  EXPECT_EQ(ScaleModeFromName("integer"), TScaleMode::smWholeSteps);
  EXPECT_EQ(ScaleModeFromName("Smooth"), TScaleMode::smSmooth);
  EXPECT_EQ(ScaleModeFromName("stretch"), std::nullopt);
  EXPECT_EQ(ScaleModeFromName(""), std::nullopt);
  EXPECT_STREQ(ScaleModeName(TScaleMode::smWholeSteps), "integer");
  EXPECT_STREQ(ScaleModeName(TScaleMode::smSmooth), "smooth");
}

}  // namespace
}  // namespace tarvel
