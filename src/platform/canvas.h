// The GDI-style canvas of a surface: brush, font, rectangle fills, text output with
// DrawText alignment and clipping, clip region, rotated fonts. Text comes from TrueType faces
// found by name (FreeType, no anti-aliasing, one colour).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/types.h"

namespace tarvel {

class TDIB;
class TDirectDrawSurface;
class TFontFace;

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;  // a set of TFontStyle bits
enum class TFontPitch { fpDefault, fpVariable, fpFixed };
enum class TBrushStyle { bsSolid, bsClear };

inline constexpr uint8_t DEFAULT_CHARSET = 1;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr int DEFAULT_PITCH = 0;
inline constexpr int FIXED_PITCH = 1;
inline constexpr int VARIABLE_PITCH = 2;

// A logical font as GDI describes one; CreateFontIndirect makes a handle of it.
struct TLogFont {
  int32_t lfHeight = 0;       // pixels; negative: character height
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;   // tenths of a degree, counter-clockwise
  int32_t lfOrientation = 0;
  int32_t lfWeight = FW_NORMAL;
  bool lfItalic = false;
  bool lfUnderline = false;
  bool lfStrikeOut = false;
  uint8_t lfCharSet = DEFAULT_CHARSET;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = DEFAULT_PITCH;
  std::string lfFaceName;     // Windows-1250 bytes
};
using HFONT = std::shared_ptr<const TLogFont>;
HFONT CreateFontIndirect(const TLogFont& logFont);

// Font attributes as the component model keeps them. Height is in pixels (negative: character height);
// Size is in points at 96 dpi (Size 12 is Height -16).
class TFont : public TPersistent {
 public:
  TFont();
  void Assign(const TPersistent* source) override;

  std::string Name = "MS Sans Serif";  // Windows-1250 bytes
  int32_t Height = -11;
  TColor Color = clWindowText;
  TFontStyles Style = 0;
  TFontPitch Pitch = TFontPitch::fpDefault;
  uint8_t Charset = DEFAULT_CHARSET;

  int Size() const;
  void SetSize(int points);
  // A handle made from the current attributes, or the one given with SetHandle (which can
  // carry an escapement, for turned text). Changing an attribute drops a given handle.
  HFONT Handle() const;
  void SetHandle(HFONT handle);

 private:
  // The attributes a handle is made of; a given handle stands while they are unchanged.
  struct Shape {
    std::string name;
    int32_t height = 0;
    TFontStyles style = 0;
    TFontPitch pitch = TFontPitch::fpDefault;
    uint8_t charset = DEFAULT_CHARSET;
    friend bool operator==(const Shape&, const Shape&) = default;
  };
  Shape CurrentShape() const;

  HFONT handle_;
  Shape handle_shape_;  // the attributes when handle_ was given
};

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
  // DT_RIGHT in rect, cut at rect unless DT_NOCLIP. Returns the height of the text drawn.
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
  void DrawLine(TFontFace& face, const TLogFont& font, int x, int y, const std::string& text, const TRect& clip);
  int LineWidth(TFontFace& face, const std::string& text);

  TDirectDrawSurface* surface_;  // not owned: the surface owns its canvas
  TFont font_;
  TBrush brush_;
  int bk_mode_ = OPAQUE;
  std::optional<TRect> clip_;
  bool held_ = false;
};

// Adds a TrueType file to the fonts found by name; returns the number of faces added (0 on
// failure).
int AddFontResourceA(const std::string& fileName);

}  // namespace tarvel
