// A map drawing in which only a few places changed draws just those places, and the view then
// holds exactly what a drawing of the whole map gives.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "draw/autosurf.h"
#include "engine/character.h"
#include "engine/tarvel_engine.h"
#include "engine_fixture.h"
#include "platform/gfx/surface.h"

namespace tarvel {
namespace {

std::vector<uint8_t> Pixels(const TDirectDrawSurface& surface) {
  std::vector<uint8_t> pixels;
  const size_t row = static_cast<size_t>(surface.Width()) * static_cast<size_t>(surface.BitCount() / 8);
  for (int y = 0; y < surface.Height(); ++y) {
    const uint8_t* line = surface.ScanLine(y);
    pixels.insert(pixels.end(), line, line + row);
  }
  return pixels;
}

TEST_F(EngineTest, AMoveDrawsItsPlacesOnlyAndTheViewMatchesAWholeDrawing) {
  engine->Start();
  DrawMapView();
  DrawMapView();
  TDirectDrawSurface* content = table.SdSurface->Content()->Surface();
  TChar* unit = engine->Chars.ItemAs<TChar>(1);  // the Necromancer at (0, 1)
  ASSERT_NE(unit, nullptr);
  const struct {
    const char* what;
    int dx, dy;
  } moves[] = {{"right", 1, 0}, {"down", 0, 1}, {"onto another unit", 3, 0}, {"back", -4, -1}};
  for (const auto& move : moves) {
    SCOPED_TRACE(move.what);
    unit->SetX(unit->X + move.dx);
    unit->SetY(unit->Y + move.dy);
    DrawMapView();
    // The two cells the unit left and entered, nothing more.
    const std::vector<TRect>& parts = engine->MapDrawList().DrawnParts();
    ASSERT_FALSE(parts.empty());
    EXPECT_LE(parts.size(), 3u);
    const std::vector<uint8_t> partly = Pixels(*content);
    content->Fill(0x123456);  // written over: the next drawing is whole
    DrawMapView();
    EXPECT_TRUE(engine->MapDrawList().DrawnParts().empty());
    EXPECT_TRUE(Pixels(*content) == partly);
  }
}

}  // namespace
}  // namespace tarvel
