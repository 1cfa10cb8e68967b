// The GDI-style canvas of a surface: brush, font, rectangle fills, text output with
// DrawText alignment and clipping, clip region, rotated fonts. Text comes from TrueType faces
// found by name (FreeType, no anti-aliasing, one colour).
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/types.h"
#include "platform/fonts/font.h"

namespace tarvel {

class TDIB;
class TDirectDrawSurface;
class TFontFace;

enum class TBrushStyle { bsSolid, bsClear };

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// DrawText flags.
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOCLIP = 0x0100;
inline constexpr unsigned DT_CALCRECT = 0x0400;
inline constexpr unsigned DT_NOPREFIX = 0x0800;

// A text as DrawText shows it without DT_NOPREFIX: an '&' is not shown and marks the next
// character, which is drawn underlined; "&&" shows one '&'. *marked is the index of the
// marked character in the result, or -1.
std::string RemovePrefix(const std::string& text, int* marked);

class TBrush : public TPersistent {
 public:
  void Assign(const TPersistent* source) override;

  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
};

// A canvas draws on one surface. Every drawing call clips to the surface and to the clip
// region. The canvas is "held" from its first use until Release, the way a GDI device
// context of a DirectDraw surface is.
class TCanvas : public TObject {
 public:
  explicit TCanvas(TDirectDrawSurface* surface);
  ~TCanvas() override;

  TDirectDrawSurface* Surface() const { return surface_; }
  TFont& Font() { return font_; }
  TBrush& Brush() { return brush_; }

  void FillRect(const TRect& rect);       // with the brush
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);
  TSize TextExtent(const std::string& text);
  // Windows DrawText: one line (line breaks start new lines), aligned by DT_LEFT, DT_CENTER,
  // DT_RIGHT in rect, cut at rect unless DT_NOCLIP, '&' marking the underlined letter unless
  // DT_NOPREFIX (RemovePrefix). Returns the height of the text drawn.
  int DrawText(const std::string& text, TRect rect, unsigned format);

  // TRANSPARENT: glyph cells are not filled; OPAQUE: each text cell is filled with the brush.
  void SetBkMode(int mode) { bk_mode_ = mode; }
  int BkMode() const { return bk_mode_; }
  // One clip rectangle, or none.
  void SetClipRect(const std::optional<TRect>& rect) { clip_ = rect; }
  const std::optional<TRect>& ClipRect() const { return clip_; }

  // The bitmap drawn with its top-left at (x, y), its colours converted to the surface's
  // format; clipped to the surface and the clip region.
  void Draw(int x, int y, const TDIB& dib);

  bool Held() const { return held_; }
  // Gives the device context back: the clip region and background mode are reset.
  void Release();

 private:
  // The area drawing may touch: the surface, cut to the clip region. False when empty.
  bool DrawArea(TRect& area) const;
  TFontFace* CurrentFace();
  // One line of text with its cell's top-left at (x, y), turned by the font's escapement.
  // marked: the index of a character to underline, or -1.
  void DrawLine(TFontFace& face, const TLogFont& font, int x, int y, const std::string& text, const TRect& clip,
                int marked = -1);
  int LineWidth(TFontFace& face, const std::string& text);

  TDirectDrawSurface* surface_;  // not owned: the surface owns its canvas
  TFont font_;
  TBrush brush_;
  int bk_mode_ = OPAQUE;
  std::optional<TRect> clip_;
  bool held_ = false;
};

}  // namespace tarvel
