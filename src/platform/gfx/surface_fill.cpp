// Colour fills of a surface: the whole of it, or a rectangle through the clipper.
#include "platform/gfx/surface.h"
#include "platform/gfx/surface_clip.h"
#include "platform/gfx/surface_kernels.h"

namespace tarvel {

void TDirectDrawSurface::Fill(uint32_t deviceValue) {
  if (IsEmpty()) return;
  Touched();
  const TRect all = ClientRect();
  pixfmt::WithFormat(bit_count_, [&](auto f) { kernels::FillRect<decltype(f)>(pixels_, pitch_, all, deviceValue); });
}

void TDirectDrawSurface::FillRect(const TRect& rect, uint32_t deviceValue) {
  Touched();
  pixfmt::WithFormat(bit_count_, [&](auto f) {
    for (const TRect& piece : clip_region_) {
      TRect r;
      if (IntersectRects(rect, piece, r)) kernels::FillRect<decltype(f)>(pixels_, pitch_, r, deviceValue);
    }
  });
}

}  // namespace tarvel
