// TFont's attributes and handle, CreateFontIndirect, AddFontResourceA.
#include "platform/fonts/font.h"
#include "platform/core/path.h"
#include "platform/fonts/font_library.h"

namespace tarvel {

namespace {

constexpr int kPixelsPerInch = 96;

// a * b / c rounded half away from zero, as the Windows MulDiv does.
int MulDiv(int a, int b, int c) {
  // The product is taken in 64 bits so that a * b cannot overflow. For Size, Height -11 gives
  // -792, then -840 / 96, which truncates to -8: 8 points.
  const int64_t product = static_cast<int64_t>(a) * b;
  const int64_t half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

HFONT CreateFontIndirect(const TLogFont& logFont) { return std::make_shared<const TLogFont>(logFont); }

TFont::TFont() = default;

// dynamic_cast yields null for a null source as well as for another type, and both go to the base
// class.
void TFont::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TFont*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  if (other == this) return;
  Name = other->Name;
  Height = other->Height;
  Color = other->Color;
  Style = other->Style;
  Pitch = other->Pitch;
  Charset = other->Charset;
  // A given handle travels with the shape it was given for; without that shape, Handle would
  // compare against old attributes and pass it over.
  handle_ = other->handle_;
  handle_shape_ = other->handle_shape_;
}

int TFont::Size() const { return -MulDiv(Height, 72, kPixelsPerInch); }

void TFont::SetSize(int points) { Height = -MulDiv(points, kPixelsPerInch, 72); }

TFont::Shape TFont::CurrentShape() const { return Shape{Name, Height, Style, Pitch, Charset}; }

// A handle built here is not stored, so each such call returns a new record; handle_ is filled by
// SetHandle or Assign. Color is no part of the shape, so recolouring keeps a given handle.
HFONT TFont::Handle() const {
  if (handle_ && handle_shape_ == CurrentShape()) return handle_;
  TLogFont lf;
  lf.lfHeight = Height;
  lf.lfWeight = (Style & fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (Style & fsItalic) != 0;
  lf.lfUnderline = (Style & fsUnderline) != 0;
  lf.lfStrikeOut = (Style & fsStrikeOut) != 0;
  lf.lfCharSet = Charset;
  lf.lfPitchAndFamily = Pitch == TFontPitch::fpFixed      ? FIXED_PITCH
                        : Pitch == TFontPitch::fpVariable ? VARIABLE_PITCH
                                                          : DEFAULT_PITCH;
  lf.lfFaceName = Name;
  return CreateFontIndirect(lf);
}

// The shape is taken from the font's own attributes, not from the handle's record, and Name,
// Height and the rest stay as they are.
void TFont::SetHandle(HFONT handle) {
  handle_ = std::move(handle);
  handle_shape_ = CurrentShape();
}

int AddFontResourceA(const std::string& fileName) {
  // A system name ("DATA\AMHERST.TTF") is found beside the program, as every data file is.
  return TFontLibrary::Instance().AddFontFile(ResolvePath(fileName));
}

}  // namespace tarvel
