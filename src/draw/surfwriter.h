// Text on surfaces through the surface's canvas: measuring, text in a rectangle, text stacked
// one character per line and text turned by 90 degrees. One writer, SurfWriter(), is shared by
// every control: a user sets Surface, Font and Transparent each time before drawing, and
// finishes (releases the canvas) before the next user prepares it.
//
// Every operation exists in two forms: one drawing on the surface given as first argument,
// and one drawing on Surface, which draws nothing and measures 0 while Surface is null.
#pragma once

#include <optional>
#include <string>

#include "draw/alignment.h"
#include "platform/core/types.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/surface.h"

namespace tarvel {

class TSurfWriter : public TObject {
 public:
  TSurfWriter() = default;

  TDirectDrawSurface* Surface = nullptr;  // not owned: the target, set before each use
  TFont Font;                             // copied into the canvas by every operation
  bool Transparent = true;                // switch the canvas to a transparent text background

  // Height of "W" in Font. Measuring leaves the canvas held or released as it found it.
  int TextHeight();
  int TextHeight(TDirectDrawSurface* surface);
  // Width of s in Font.
  int TextWidth(const std::string& s);
  int TextWidth(TDirectDrawSurface* surface, const std::string& s);
  // One line of text centred vertically in r, with a margin of one "I" left and right.
  TRect TextLineRect(const TRect& r);
  TRect TextLineRect(TDirectDrawSurface* surface, const TRect& r);

  // s drawn into r with DrawText flags (DT_LEFT, DT_CENTER, DT_RIGHT; cut at r unless
  // DT_NOCLIP). clipRect, when given, becomes the canvas's clip region and stays until the
  // canvas is released; release gives the canvas back after drawing (pass false when more
  // strings follow and release once at the end).
  void DrawTextIn(const TRect& r, const std::string& s, unsigned format,
                  const std::optional<TRect>& clipRect = std::nullopt, bool release = true);
  void DrawTextIn(TDirectDrawSurface* surface, const TRect& r, const std::string& s, unsigned format,
                  const std::optional<TRect>& clipRect = std::nullopt, bool release = true);
  // s drawn one character per line from r.Top down, each in a cell one pixel taller than the
  // text height.
  void DrawTextColumn(const TRect& r, const std::string& s, unsigned format,
                      const std::optional<TRect>& clipRect = std::nullopt, bool release = true);
  void DrawTextColumn(TDirectDrawSurface* surface, const TRect& r, const std::string& s, unsigned format,
                      const std::optional<TRect>& clipRect = std::nullopt, bool release = true);
  // s turned 90 degrees counter-clockwise, running upwards from r.Top (the strip's lower edge),
  // its glyphs extending one text height to the right of the x that alignment picks in r. An
  // alignment other than the three TAlignment values draws nothing. The canvas keeps the
  // turned font until the next operation copies Font into it.
  void DrawTextRotated(const TRect& r, const std::string& s, TAlignment alignment,
                       const std::optional<TRect>& clipRect = std::nullopt, bool release = true);
  void DrawTextRotated(TDirectDrawSurface* surface, const TRect& r, const std::string& s, TAlignment alignment,
                       const std::optional<TRect>& clipRect = std::nullopt, bool release = true);

 private:
  // Background mode and font onto the canvas (steps shared by every drawing operation).
  void Prepare(TCanvas& canvas);
  // Height of "W" in Font on the canvas as it stands (nothing released).
  int MeasureHeight(TCanvas& canvas);
  static void ApplyClip(TCanvas& canvas, const std::optional<TRect>& clipRect);
  static void Finish(TCanvas& canvas, bool release);
};

// A new font handle like font, turned by angle degrees counter-clockwise.
HFONT CreateRotatedFont(const TFont& font, int angle);

// The one shared writer: made at its first use, before any control draws, and freed when the
// program ends.
TSurfWriter& SurfWriter();

}  // namespace tarvel
