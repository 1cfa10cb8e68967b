// Basic value types shared by every layer: rectangles, points, colours.
#pragma once

#include <cstdint>

namespace tarvel {

// A rectangle with exclusive Right and Bottom, as the Windows API has it.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  // Negative when the edges are crossed; nothing here orders them, so test IsEmpty before using
  // the size as a count.
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
  // Compares the four edges, so two empty rectangles at different places are not equal.
  friend bool operator==(const TRect&, const TRect&) = default;
};

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

inline TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return TRect{left, top, right, bottom};
}
// Takes a size where Rect takes edges: Bounds(10, 20, 30, 40) ends at Right 40 and Bottom 60. The
// sums must fit in 32 bits.
inline TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  return TRect{left, top, left + width, top + height};
}
inline TPoint Point(int32_t x, int32_t y) { return TPoint{x, y}; }

// Moves each edge outwards, so the width grows by twice dx. Negative amounts shrink the rectangle
// and may cross its edges, which IsEmpty then reports.
inline void InflateRect(TRect& r, int32_t dx, int32_t dy) {
  r.Left -= dx;
  r.Top -= dy;
  r.Right += dx;
  r.Bottom += dy;
}
inline void OffsetRect(TRect& r, int32_t dx, int32_t dy) {
  r.Left += dx;
  r.Top += dy;
  r.Right += dx;
  r.Bottom += dy;
}
// Right and Bottom are outside, so rectangles that share an edge never both contain a point, and
// an empty rectangle contains none.
inline bool PtInRect(const TRect& r, TPoint p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// $00BBGGRR, or a system colour when negative ($FF000000 | index), resolved by ColorToRGB.
using TColor = int32_t;

// Red goes in the lowest byte: RGB(255, 0, 0) is 0x0000FF. The high byte stays zero, so the result
// is never negative and cannot be taken for a system colour.
inline constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}

// The named colours of the layout files.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
// Read from the right for red, green, blue: this is RGB(166, 202, 240).
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
// This and clDefault are markers above the 24-bit range, but positive. ColorToRGB would merely
// clear their high byte, giving white and black, so code that treats them specially must test for
// them first.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// System colours: $FF000000 | COLOR_xxx index.
inline constexpr TColor SysColor(int index) { return static_cast<TColor>(0xFF000000u | static_cast<uint32_t>(index)); }
// Index 0 gives 0xFF000000, which is negative and so distinct from clBlack, although both have
// zero in the low 24 bits.
inline constexpr TColor clScrollBar = SysColor(0);
inline constexpr TColor clBackground = SysColor(1);
inline constexpr TColor clActiveCaption = SysColor(2);
inline constexpr TColor clInactiveCaption = SysColor(3);
inline constexpr TColor clMenu = SysColor(4);
// ColorToRGB takes the low byte, here 5, as the table index and returns RGB(255, 255, 255).
inline constexpr TColor clWindow = SysColor(5);
inline constexpr TColor clWindowFrame = SysColor(6);
inline constexpr TColor clMenuText = SysColor(7);
inline constexpr TColor clWindowText = SysColor(8);
inline constexpr TColor clCaptionText = SysColor(9);
inline constexpr TColor clActiveBorder = SysColor(10);
inline constexpr TColor clInactiveBorder = SysColor(11);
inline constexpr TColor clAppWorkSpace = SysColor(12);
inline constexpr TColor clHighlight = SysColor(13);
inline constexpr TColor clHighlightText = SysColor(14);
inline constexpr TColor clBtnFace = SysColor(15);
inline constexpr TColor clBtnShadow = SysColor(16);
inline constexpr TColor clGrayText = SysColor(17);
inline constexpr TColor clBtnText = SysColor(18);
inline constexpr TColor clInactiveCaptionText = SysColor(19);
inline constexpr TColor clBtnHighlight = SysColor(20);
inline constexpr TColor cl3DDkShadow = SysColor(21);
inline constexpr TColor cl3DLight = SysColor(22);
inline constexpr TColor clInfoText = SysColor(23);
// The table behind ColorToRGB runs on to index 30; a system colour with a higher index in its low
// byte resolves to black.
inline constexpr TColor clInfoBk = SysColor(24);

// Resolves a system colour through a fixed table (the classic Windows scheme); any other
// value has its high byte cleared.
TColor ColorToRGB(TColor color);

}  // namespace tarvel
