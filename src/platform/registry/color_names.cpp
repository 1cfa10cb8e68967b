/*
 * Translates colours and character sets between numbers and identifiers through two constant
 * tables. Both kinds share a pair of template searches that walk a table from the start and stop
 * at the first match, so entry order decides the result where a value occurs twice. Colours also
 * have text functions that fall back to plain numbers; the charset functions have no such
 * fallback, so their callers must handle a false result themselves.
 */
#include "platform/registry/color_names.h"

#include <iterator>

#include "platform/core/strings.h"

namespace tarvel {

namespace {

// One pair of number and name; both search directions read the same entries.
struct IdentEntry {
  int32_t value;
  const char* name;
};

// Ordered as the value-to-name direction prefers: the first entry of a value names it.
constexpr IdentEntry kColors[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    // Other names of values above: accepted when read, never written.
    {clGray, "clDkGray"},
    {clSilver, "clLtGray"},
};

// Each number occurs once here, so a charset name survives a round trip: RUSSIAN_CHARSET gives
// 204, and 204 gives RUSSIAN_CHARSET. A number that is not listed, such as 3, has no name.
constexpr IdentEntry kCharsets[] = {
    {0, "ANSI_CHARSET"},        {1, "DEFAULT_CHARSET"},     {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},        {128, "SHIFTJIS_CHARSET"},  {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},     {134, "GB2312_CHARSET"},    {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},     {162, "TURKISH_CHARSET"},   {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},    {178, "ARABIC_CHARSET"},    {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"},   {222, "THAI_CHARSET"},      {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};

// Searches by name, ignoring case. value is written only on a match, so a default the caller put
// there survives a false result.
template <size_t N>
bool IdentToValue(const IdentEntry (&table)[N], const std::string& ident, int32_t& value) {
  for (const IdentEntry& e : table) {
    if (SameText(ident, e.name)) {
      value = e.value;
      return true;
    }
  }
  return false;
}

// Searches by number and takes the first entry that has it, so clGray is found before clDkGray is
// reached. ident is left alone when nothing matches.
template <size_t N>
bool ValueToIdent(const IdentEntry (&table)[N], int32_t value, std::string& ident) {
  for (const IdentEntry& e : table) {
    if (e.value == value) {
      ident = e.name;
      return true;
    }
  }
  return false;
}

}  // namespace

bool IdentToColor(const std::string& ident, int32_t& color) { return IdentToValue(kColors, ident, color); }
bool ColorToIdent(int32_t color, std::string& ident) { return ValueToIdent(kColors, color, ident); }

// The text may differ from what was once read: clDkGray reads as the value of clGray and is
// written as clGray. A colour without a name comes out as its number.
std::string ColorToString(TColor color) {
  std::string ident;
  if (ColorToIdent(color, ident)) return ident;
  return IntToStr(color);
}

bool StringToColor(const std::string& text, TColor& color) {
  // Names are tried first; only text that matches none of them is parsed as a number.
  if (IdentToColor(text, color)) return true;
  return TryStrToInt(text, color);
}

// Numeric text such as 204 gives false, since only names are compared.
bool IdentToCharset(const std::string& ident, int32_t& charset) { return IdentToValue(kCharsets, ident, charset); }
bool CharsetToIdent(int32_t charset, std::string& ident) { return ValueToIdent(kCharsets, charset, ident); }

}  // namespace tarvel
