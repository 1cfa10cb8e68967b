// Logical fonts: the attributes a canvas writes text with (TFont, as components stream it),
// the GDI record a font handle is made of (TLogFont), and the process's added font files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/types.h"

namespace tarvel {

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;  // a set of TFontStyle bits
enum class TFontPitch { fpDefault, fpVariable, fpFixed };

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

// Adds a TrueType file to the fonts found by name; returns the number of faces added (0 on
// failure).
int AddFontResourceA(const std::string& fileName);

}  // namespace tarvel
