#include "app/notice.h"

#include <algorithm>

#include "platform/gfx/canvas.h"
#include "platform/gfx/surface.h"

namespace tarvel {

namespace {

constexpr int kPadding = 6;  // between the text and the box's edge
constexpr int kMargin = 12;  // between the box and the display's bottom edge
constexpr TColor kNoticeBack = 0x00302010;  // dark blue ($00BBGGRR)
constexpr TColor kNoticeEdge = 0x00C0A060;
constexpr TColor kNoticeText = 0x00FFFFFF;

bool Meet(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

}  // namespace

TRect TNotice::Show(const std::string& text, uint32_t now, int durationMs) {
  const TRect old = drawn_ ? box_ : TRect{};
  text_ = text.empty() ? std::string(" ") : text;
  until_ = now + static_cast<uint32_t>(std::max(durationMs, 1));
  drawn_ = false;
  return old;
}

TRect TNotice::Expire(uint32_t now) {
  if (!Shown() || static_cast<int32_t>(now - until_) < 0) return TRect{};
  text_.clear();
  drawn_ = false;
  const TRect gone = box_;
  box_ = TRect{};
  return gone;
}

int TNotice::DueIn(uint32_t now) const {
  if (!Shown()) return -1;
  return std::max(0, static_cast<int32_t>(until_ - now));
}

void TNotice::Paint(TDirectDrawSurface& surface, bool& frameChanged, std::vector<TRect>& changed) {
  if (!Shown() || surface.IsEmpty()) return;
  const bool full = frameChanged && changed.empty();
  bool covered = false;
  for (const TRect& r : changed) covered = covered || Meet(r, box_);
  if (drawn_ && !full && !covered) return;  // its pixels are still on the back surface

  TCanvas& canvas = surface.Canvas();
  canvas.Font().Name = "Arial";
  canvas.Font().SetSize(10);
  canvas.Font().Style = fsBold;
  canvas.Font().Color = kNoticeText;
  const TSize extent = canvas.TextExtent(text_);
  const int width = std::min(extent.cx + 2 * kPadding, surface.Width());
  const int height = std::min(std::max(extent.cy, 12) + 2 * kPadding, surface.Height());
  const int left = (surface.Width() - width) / 2;
  const int top = std::max(0, surface.Height() - height - kMargin);
  const TRect box{left, top, left + width, top + height};
  box_ = box;
  canvas.Brush().Style = TBrushStyle::bsSolid;
  canvas.Brush().Color = kNoticeEdge;
  canvas.FillRect(box);
  canvas.Brush().Color = kNoticeBack;
  canvas.FillRect(TRect{box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1});
  canvas.SetBkMode(TRANSPARENT);
  canvas.TextOut(box.Left + kPadding, box.Top + kPadding, text_);
  canvas.Release();
  drawn_ = true;
  if (!full) changed.push_back(box);
  frameChanged = true;
}

}  // namespace tarvel
