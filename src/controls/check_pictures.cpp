#include "controls/check_pictures.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/core/errors.h"
#include "platform/core/strings.h"
#include "platform/gfx/dib.h"

namespace tarvel {

namespace {

constexpr int kSize = kCheckPictureSize;
constexpr uint8_t kInk = 0;      // black on the grey palette
constexpr uint8_t kPaper = 255;  // white

using TMask = std::array<std::array<bool, kSize>, kSize>;  // [y][x], true for the mark

struct TSegment {
  double x1, y1, x2, y2;
};

double DistanceToSegment(double px, double py, const TSegment& s) {
  const double dx = s.x2 - s.x1;
  const double dy = s.y2 - s.y1;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((px - s.x1) * dx + (py - s.y1) * dy) / length2 : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  const double ex = s.x1 + t * dx - px;
  const double ey = s.y1 + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

// Pixels within halfWidth of any segment, kept inside a one-pixel white edge.
template <size_t N>
TMask Strokes(const std::array<TSegment, N>& segments, double halfWidth) {
  TMask mask{};
  for (int y = 1; y < kSize - 1; ++y)
    for (int x = 1; x < kSize - 1; ++x)
      for (const TSegment& s : segments)
        if (DistanceToSegment(x, y, s) <= halfWidth) mask[y][x] = true;
  return mask;
}

// A tick: a short stroke from the left middle down to the bottom, then a long one up to the
// top-right corner, about 7 pixels thick.
TMask Tick() { return Strokes(std::array<TSegment, 2>{{{4, 15, 12, 26}, {12, 26, 27, 4}}}, 3.5); }

// A diagonal cross from corner to corner, strokes about 8 pixels thick.
TMask DiagonalCross() { return Strokes(std::array<TSegment, 2>{{{1, 1, 30, 30}, {30, 1, 1, 30}}}, 4.0); }

// An upright cross through the centre, bars 6 pixels thick (rows and columns 13 to 18).
TMask UprightCross() {
  TMask mask{};
  for (int y = 1; y < kSize - 1; ++y)
    for (int x = 1; x < kSize - 1; ++x) mask[y][x] = (x >= 13 && x <= 18) || (y >= 13 && y <= 18);
  return mask;
}

void Paint(const TMask& mask, TDIB& dib) {
  dib.SetSize(kSize, kSize, 8);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) dib.SetPixel(x, y, mask[y][x] ? kInk : kPaper);
}

}  // namespace

void LoadCheckPicture(const std::string& resourceName, TDIB& dib) {
  if (SameText(resourceName, "CB_Checker")) {
    static const TMask tick = Tick();
    Paint(tick, dib);
  } else if (SameText(resourceName, "CB_CROSSWIN")) {
    static const TMask cross = DiagonalCross();
    Paint(cross, dib);
  } else if (SameText(resourceName, "CB_CrossHair")) {
    static const TMask cross = UprightCross();
    Paint(cross, dib);
  } else {
    throw Exception(Format("Resource %s not found", resourceName.c_str()));
  }
}

}  // namespace tarvel
