// An animated flame laid over a picture: a small buffer of heat is fed with random hot spots
// along its bottom rows and, each step, every cell takes the decayed average of the cells
// below it, so the heat rises and fades. A palette from black to one colour turns heat into
// pixels, and each frame the picture is OR-ed onto the destination (bright flame lightens
// what lies below, black leaves it unchanged).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/types.h"
#include "platform/gfx/dib.h"

namespace tarvel {

class TAutoSurf;
class TDirectDrawSurface;

class TFireFX : public TObject {
 public:
  static constexpr int kColumns = 160;
  static constexpr int kRows = 100;
  // The picture shows the buffer at twice its size.
  static constexpr int kPictureWidth = 320;
  static constexpr int kPictureHeight = 200;
  // The part of the picture laid onto the destination: the bottom rows are left out.
  static constexpr TRect kSourceRect{0, 0, 320, 190};

  // A cold fire whose palette runs from black to color.
  explicit TFireFX(TColor color);
  ~TFireFX() override;

  // One step of the fire (fed unless NoFeed), then the picture OR-ed onto dest's surface,
  // stretched into destRect. The first call only makes the effect's own surface and shows
  // nothing; nothing is shown while there is no surface.
  void Render(TAutoSurf* dest, const TRect& destRect);
  // Random hot spots in columns 10 to 149 of the row (a row outside the buffer is ignored).
  void Seed(int row);
  // Rows 0 to 97 take the decayed average of the cells below them and are painted into the
  // picture.
  void Step();
  // The effect's surface made 320 x 200 and black (its OnRestore).
  void RestoreSurface();

  uint16_t& Cell(int row, int column) { return Buffer[static_cast<size_t>(row * kColumns + column)]; }

  // Heat, row after row from the top; values stay within 0 to 255.
  std::array<uint16_t, kColumns * kRows> Buffer{};
  // The heat at double size, mirrored left to right, in palette indexes.
  TDIB Picture;
  TColor Color;
  // When set, Render adds no new hot spots and the fire dies out.
  bool NoFeed = false;
  // Owned; made at the first Render on the destination's display.
  std::unique_ptr<TAutoSurf> FireSurface;

 private:
  // The picture's rows and columns come in pairs of one cell each, so the picture stretched
  // onto the destination gives the same pixels as its cells stretched there: the cells are
  // put on the surface at their own size, in its device colours, and the stretch from there.
  static constexpr TRect kCellSourceRect{0, 0, kPictureWidth / 2, kSourceRect.Bottom / 2};
  // The shown cells onto the top-left of surface; false when its depth is not one of the
  // display's (16, 32) or it is too small, and the picture is to be drawn instead.
  bool PaintCells(TDirectDrawSurface& surface);
  // The shown cells stretched into destRect of dest and OR-ed there, with the same pixels as
  // the cells put on a surface of depth bits and blitted from there, without the surface:
  // each cell row is turned into destination colours once, at the destination's width.
  // False, with nothing done, where dest is cut by a clipper or a paint limit or is not of
  // that depth (16 or 32): the blit is left to do those.
  bool OrCellsOnto(TDirectDrawSurface& dest, const TRect& destRect, int bits);
  // What the canvas makes of each palette index on a surface of that depth.
  void MatchPalette(const TDirectDrawSurface& surface);

  std::array<uint32_t, 256> device_colors_{};
  int device_colors_bits_ = 0;  // the depth device_colors_ are for; 0 for none yet
};

}  // namespace tarvel
