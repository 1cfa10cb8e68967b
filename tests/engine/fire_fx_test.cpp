// The fire effect: its palette, the feeding of the bottom rows, one step of the simulation,
// where the heat is painted in the picture, and how a frame is laid onto its destination.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "draw/autosurf.h"
#include "draw/helpers.h"
#include "engine/fire_fx.h"
#include "platform/gfx/canvas.h"
#include "draw/primitives.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/system/application.h"
#include "platform/system/display.h"

namespace tarvel {
namespace {

uint32_t PictureIndex(const TFireFX& fire, int x, int y) { return fire.Picture.Pixel(x, y); }

TEST(FireFXTest, StartsColdWithAPaletteFromBlackToItsColour) {
  TFireFX aqua(clAqua);
  for (uint16_t cell : aqua.Buffer) ASSERT_EQ(cell, 0);
  EXPECT_EQ(aqua.Color, clAqua);
  EXPECT_FALSE(aqua.NoFeed);
  EXPECT_EQ(aqua.Picture.Width(), 320);
  EXPECT_EQ(aqua.Picture.Height(), 200);
  EXPECT_EQ(aqua.Picture.BitCount(), 8);
  EXPECT_FALSE(aqua.Picture.Transparent);
  for (int i : {0, 1, 128, 254, 255}) EXPECT_EQ(aqua.Picture.ColorTable()[i], RGB(0, i, i)) << i;

  struct Case {
    TColor color;
    int index;
    TColor entry;
  };
  const Case cases[] = {
      {clRed, 255, RGB(255, 0, 0)},    {clRed, 128, RGB(128, 0, 0)},   {clRed, 0, RGB(0, 0, 0)},
      {RGB(128, 0, 0), 1, RGB(1, 0, 0)},  // 0.502 rounds up
      {RGB(128, 0, 0), 255, RGB(128, 0, 0)}, {RGB(100, 0, 0), 3, RGB(1, 0, 0)},  // 1.176
      {RGB(0, 10, 200), 100, RGB(0, 4, 78)},                                      // 3.92, 78.43
      {clBtnFace, 255, ColorToRGB(clBtnFace)},  // a system colour is resolved first
  };
  for (const Case& c : cases) {
    TFireFX fire(c.color);
    EXPECT_EQ(fire.Picture.ColorTable()[c.index], c.entry) << std::hex << c.color << " entry " << std::dec << c.index;
  }
}

TEST(FireFXTest, AStepAveragesTheFourCellsBelowAndDecays) {
  struct Case {
    uint16_t a, b, c, d;  // (1, c - 1), (1, c), (1, c + 1), (2, c)
    uint16_t result;
  };
  const Case cases[] = {{255, 255, 255, 255, 254}, {1, 1, 1, 0, 0}, {1, 1, 1, 1, 0}, {2, 2, 2, 2, 1},
                        {0, 0, 0, 7, 0},           {0, 0, 0, 8, 1},  {100, 0, 0, 0, 24}};
  for (const Case& k : cases) {
    TFireFX fire(clAqua);
    fire.NoFeed = true;
    fire.Cell(1, 49) = k.a;
    fire.Cell(1, 50) = k.b;
    fire.Cell(1, 51) = k.c;
    fire.Cell(2, 50) = k.d;
    fire.Step();
    EXPECT_EQ(fire.Cell(0, 50), k.result) << k.a << " " << k.b << " " << k.c << " " << k.d;
  }

  // Cold stays cold.
  TFireFX cold(clAqua);
  cold.NoFeed = true;
  cold.Step();
  for (uint16_t cell : cold.Buffer) ASSERT_EQ(cell, 0);
}

TEST(FireFXTest, NeighboursRunOnAcrossTheRowEnds) {
  // Column 0's left neighbour is the last cell of its own row; column 159's right neighbour
  // the first cell two rows down.
  TFireFX fire(clAqua);
  fire.Cell(0, 159) = 200;
  fire.Cell(99, 0) = 200;
  fire.Step();
  EXPECT_EQ(fire.Cell(0, 0), 49);
  EXPECT_EQ(fire.Cell(97, 159), 49);
  EXPECT_EQ(fire.Cell(98, 159), 0);  // rows 98 and 99 are only fed
}

TEST(FireFXTest, RowsAreComputedFromTheTopDown) {
  TFireFX fire(clAqua);
  for (int c = 0; c < 160; ++c) {
    fire.Cell(99, c) = 255;
    fire.Cell(98, c) = 255;
  }
  fire.Step();
  // Each row reads rows this step has not changed yet: row 96 sees row 97 still cold and only
  // row 98 warm (255 / 4 - 1), row 95 sees nothing warm at all.
  EXPECT_EQ(fire.Cell(97, 80), 254);
  EXPECT_EQ(fire.Cell(96, 80), 62);
  EXPECT_EQ(fire.Cell(95, 80), 0);
  EXPECT_EQ(fire.Cell(98, 80), 255);  // fed rows are never computed
}

TEST(FireFXTest, SeedFeedsOnlyTheMiddleColumnsWithinRange) {
  TFireFX fire(clAqua);
  constexpr uint16_t kMarker = 999;
  int zeros = 0;
  int fed = 0;
  int hot = 0;
  RandSeed = 4242;
  for (int round = 0; round < 200; ++round) {
    fire.Buffer.fill(kMarker);
    const uint32_t before = RandSeed;
    fire.Seed(99);
    // The literal rule, in floating point: RandomBelow(n) * 2.1 rounded half to even, capped
    // at 255, times RandomBelow(2).
    RandSeed = before;
    for (int c = 0; c < 160; ++c) {
      const uint16_t v = fire.Cell(99, c);
      if (c < 10 || c > 149) {
        ASSERT_EQ(v, kMarker) << "column " << c;
        continue;
      }
      const int n = 256 - 2 * std::abs(c - 85);
      int expected = static_cast<int>(std::nearbyint(RandomBelow(n) * 2.1));
      expected = std::min(expected, 255) * RandomBelow(2);
      ASSERT_EQ(v, expected) << "column " << c;
      ASSERT_LE(v, 255);
      ++fed;
      if (v == 0) ++zeros;
      if (v == 255) ++hot;
    }
    ASSERT_EQ(fire.Cell(98, 80), kMarker);  // other rows untouched
  }
  EXPECT_GT(zeros, fed / 3);  // about half the columns get nothing
  EXPECT_LT(zeros, fed * 2 / 3);
  EXPECT_GT(hot, 0);  // the middle columns reach the cap

  // Rows outside the buffer are ignored.
  const uint32_t before = RandSeed;
  fire.Buffer.fill(0);
  fire.Seed(100);
  fire.Seed(-1);
  EXPECT_EQ(RandSeed, before);
  for (uint16_t cell : fire.Buffer) ASSERT_EQ(cell, 0);
}

TEST(FireFXTest, CellsArePaintedAtDoubleSizeMirrored) {
  TFireFX fire(clAqua);
  fire.Cell(1, 0) = 40;  // (0, 0) becomes 40 / 4 - 1 = 9
  fire.Cell(1, 1) = 40;
  fire.Cell(1, 159) = 40;  // (0, 159)'s left neighbour... and (1, 158)'s right one
  fire.Cell(99, 159) = 80;  // (97, 159) becomes 19
  fire.Step();
  ASSERT_EQ(fire.Cell(0, 0), 19);  // 40 + 40 + 0 + 0 = 80 -> 19
  ASSERT_EQ(fire.Cell(97, 159), 19);
  for (TPoint p : {Point(318, 2), Point(319, 2), Point(318, 3), Point(319, 3)}) {
    EXPECT_EQ(PictureIndex(fire, p.X, p.Y), fire.Cell(0, 0)) << p.X << "," << p.Y;
  }
  for (TPoint p : {Point(0, 196), Point(1, 196), Point(0, 197), Point(1, 197)}) {
    EXPECT_EQ(PictureIndex(fire, p.X, p.Y), fire.Cell(97, 159)) << p.X << "," << p.Y;
  }
  EXPECT_EQ(PictureIndex(fire, 316, 2), fire.Cell(0, 1));
  // Picture rows 0, 1, 198 and 199 are never painted.
  for (int x = 0; x < 320; ++x) {
    for (int y : {0, 1, 198, 199}) ASSERT_EQ(PictureIndex(fire, x, y), 0u) << x << "," << y;
  }
}

class FireRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<THeadlessBackend>();
    owned->SetDesktopBitCount(32);
    owned->SetClientSize(640, 480);
    Application.SetBackend(std::move(owned));
    display = std::make_unique<TDXDraw>(nullptr);
    display->Initialize();
    dest = std::make_unique<TAutoSurf>(display.get(), nullptr);
    dest->Surface()->SetSize(320, 380);
  }
  void TearDown() override {
    dest.reset();
    display.reset();
    Application.SetBackend(nullptr);
  }
  TColor DestPixel(int x, int y) const { return dest->Surface()->DeviceToColor(dest->Surface()->GetPixel(x, y)); }

  std::unique_ptr<TDXDraw> display;
  std::unique_ptr<TAutoSurf> dest;
};

TEST_F(FireRenderTest, TheFirstRenderShowsNothing) {
  TFireFX fire(clAqua);
  dest->Surface()->Fill(dest->Surface()->ColorMatch(clRed));
  const uint32_t before = RandSeed;
  fire.Render(dest.get(), dest->Surface()->ClientRect());
  EXPECT_NE(RandSeed, before);  // it was fed and stepped all the same
  ASSERT_NE(fire.FireSurface, nullptr);
  ASSERT_NE(fire.FireSurface->Surface(), nullptr);
  EXPECT_EQ(fire.FireSurface->Surface()->Width(), 320);
  EXPECT_EQ(fire.FireSurface->Surface()->Height(), 200);
  for (int y = 0; y < 380; y += 7)
    for (int x = 0; x < 320; x += 7) ASSERT_EQ(DestPixel(x, y), clRed) << x << "," << y;
}

TEST_F(FireRenderTest, LaterRendersOrTheFlameOntoTheDestination) {
  TFireFX fire(clAqua);
  fire.NoFeed = true;
  fire.Render(dest.get(), dest->Surface()->ClientRect());
  dest->Surface()->Fill(dest->Surface()->ColorMatch(RGB(0x80, 0, 0)));
  for (int r = 1; r < 100; ++r)
    for (int c = 0; c < 160; ++c) fire.Cell(r, c) = 255;
  const uint32_t before = RandSeed;
  fire.Render(dest.get(), dest->Surface()->ClientRect());
  EXPECT_EQ(RandSeed, before);  // not fed
  // Every shown row is now 254: (0, 254, 254) OR (128, 0, 0). The 320 x 190 source is stretched
  // twice down: its rows 0 and 1 (never painted) cover destination rows 0 to 3.
  EXPECT_EQ(DestPixel(160, 200), RGB(0x80, 254, 254));
  EXPECT_EQ(DestPixel(0, 4), RGB(0x80, 254, 254));
  EXPECT_EQ(DestPixel(319, 379), RGB(0x80, 254, 254));  // source row 189: the bottom rows are left out
  EXPECT_EQ(DestPixel(5, 3), RGB(0x80, 0, 0));
  EXPECT_EQ(DestPixel(5, 0), RGB(0x80, 0, 0));
}

TEST_F(FireRenderTest, WithoutADisplayTheFireStillSteps) {
  TFireFX fire(clAqua);
  TAutoSurf detached(nullptr, nullptr);
  fire.Render(&detached, Rect(0, 0, 10, 10));
  fire.Render(&detached, Rect(0, 0, 10, 10));
  fire.Render(nullptr, Rect(0, 0, 10, 10));
  EXPECT_EQ(fire.FireSurface->Surface(), nullptr);
  int warm = 0;
  for (int c = 0; c < 160; ++c) warm += fire.Cell(97, c) > 0 || fire.Cell(98, c) > 0 || fire.Cell(99, c) > 0;
  EXPECT_GT(warm, 0);
}

TEST_F(FireRenderTest, ADisplayRestoreClearsTheFireSurface) {
  TFireFX fire(clAqua);
  fire.Render(dest.get(), dest->Surface()->ClientRect());
  fire.FireSurface->Surface()->Fill(0xFFFFFF);
  display->Restore();
  EXPECT_EQ(fire.FireSurface->Surface()->GetPixel(100, 100), 0u);
  EXPECT_EQ(fire.FireSurface->Surface()->Width(), 320);
}

TEST_F(FireRenderTest, TheFlameIsThePictureStretchedOntoTheDestination) {
  // What the picture itself, stretched and OR-ed, gives: the flame must match it to the pixel
  // in both depths and for destinations of any size.
  for (int bits : {32, 16}) {
    auto* backend = static_cast<THeadlessBackend*>(Application.Backend());
    backend->SetDesktopBitCount(bits);
    display->Finalize();
    display->Initialize();
    struct Case {
      TRect destRect;
      bool clipped;  // the destination has a clipper
    };
    const Case cases[] = {{Rect(0, 0, 320, 380), false}, {Rect(3, 5, 359, 205), false}, {Rect(0, 0, 173, 97), false},
                          {Rect(10, 0, 650, 400), false}, {Rect(10, 0, 650, 400), true}};
    for (const Case& k : cases) {
      const TRect& destRect = k.destRect;
      SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(destRect.Width()) + " x " +
                   std::to_string(destRect.Height()) + (k.clipped ? ", clipped" : ""));
      TFireFX fire(clRed);
      TAutoSurf target(display.get(), nullptr);
      target.Surface()->SetSize(660, 420);
      if (k.clipped) target.Surface()->SetClipRects({Rect(40, 30, 300, 250), Rect(500, 100, 640, 410)});
      fire.Render(&target, destRect);  // makes the effect's surface
      for (int round = 0; round < 40; ++round) fire.Render(&target, destRect);
      // The same step once more, onto a copy, the way the picture shows it.
      TAutoSurf expected(display.get(), nullptr);
      expected.Surface()->SetSize(660, 420);
      if (k.clipped) expected.Surface()->SetClipRects(target.Surface()->ClipRects());
      for (int y = 0; y < 420; ++y)
        for (int x = 0; x < 660; ++x) expected.Surface()->SetPixel(x, y, target.Surface()->GetPixel(x, y));
      fire.NoFeed = true;
      fire.Render(&target, destRect);
      TDirectDrawSurface picture(display->DDraw());
      picture.SetSize(TFireFX::kPictureWidth, TFireFX::kPictureHeight);
      TCanvas& canvas = picture.Canvas();
      canvas.Draw(0, 0, fire.Picture);
      canvas.Release();
      BltRop(expected.Surface(), &picture, destRect, TFireFX::kSourceRect, SRCPAINT, false);
      int differing = 0;
      for (int y = 0; y < 420; ++y)
        for (int x = 0; x < 660; ++x) differing += target.Surface()->GetPixel(x, y) != expected.Surface()->GetPixel(x, y);
      EXPECT_EQ(differing, 0);
    }
  }
}

}  // namespace
}  // namespace tarvel
