// The control through which the game puts its own pictures into the toolkit: a content
// surface of the control's size that a callback draws into, copied onto the display every
// frame (optionally through a colour key) with a frame drawn around it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "controls/vcontrol.h"

namespace tarvel {

class TPropertyTable;

class TAutoSurf;
class TVSurfDrawer;

// Draws into the drawer's Content surface; unassigned is valid.
using TSurfDrawEvent = std::function<void(TVSurfDrawer* drawer)>;

class TVSurfDrawer : public TVControl {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVSurfDrawer(TComponent* owner);
  ~TVSurfDrawer() override;

  // Streamed properties.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value) { transparent_ = value; Invalidate(); }
  // The content's colour key, used directly as the surface's device value.
  TColor TransColor() const { return trans_color_; }
  void SetTransColor(TColor value) { trans_color_ = value; Invalidate(); }
  TColor FrameColor() const { return frame_color_; }
  void SetFrameColor(TColor value) { frame_color_ = value; Invalidate(); }
  int32_t FrameWidth() const { return frame_width_; }
  void SetFrameWidth(int32_t value) { frame_width_ = value; Invalidate(); }
  bool AlwaysRedraw() const { return always_redraw_; }
  void SetAlwaysRedraw(bool value) { always_redraw_ = value; }

  // The content surface's holder (owned); none until the first paint.
  TAutoSurf* Content() const { return content_.get(); }
  // Replaces the content by the given one, which the drawer then owns (the old one is freed).
  virtual void SetContent(TAutoSurf* content);

  TSurfDrawEvent OnDraw;

  void Paint() override;
  // Sizes the content to the drawer, clears it to device value 0 and calls OnDraw.
  void UpdateGraphics() override;
  void HandleMessage(TVMSG msg) override;
  // A drawer that redraws every frame runs its draw handler here, ahead of the frame's
  // painting, and is damaged when its content came out different from the last time; the
  // paint that follows shows that content without drawing it again.
  int BeforeFrame(uint32_t now) override;
  // A drawer without a colour key covers its rectangle with its content.
  TRect OpaqueRect() const override;
  // For a draw handler that knows what it changed: only these parts of the content (in its
  // own coordinates) were written since the content's revision was revisionBefore. When that
  // is the revision the drawer last compared, the frame damages just these parts instead of
  // comparing the whole content; otherwise the report is ignored.
  void ReportChangedParts(const std::vector<TRect>& parts, uint64_t revisionBefore);

 private:
  // The content exists and has the drawer's size.
  void EnsureContent();
  bool ContentChanged();

  std::vector<uint8_t> shown_;  // the content's pixels as last drawn
  // The content surface and its revision when shown_ was last compared with it: while both
  // stay, the content still holds what shown_ does.
  uint64_t shown_identity_ = 0;
  uint64_t shown_revision_ = 0;
  uint64_t painted_revision_ = 0;  // the content's revision when it was last painted
  bool drawn_ahead_ = false;    // BeforeFrame ran the draw handler for the coming paint
  // The handler's last report of what it changed (ReportChangedParts), for this frame only.
  std::vector<TRect> reported_;
  uint64_t reported_before_ = 0;
  // Takes the report for the content: shown_ follows it in the reported parts, which are
  // damaged. False when the report does not fit what shown_ holds.
  bool TakeReport();
  bool transparent_ = false;
  TColor trans_color_ = 0;
  TColor frame_color_ = clGray;
  int32_t frame_width_ = 2;
  bool always_redraw_ = false;
  std::unique_ptr<TAutoSurf> content_;  // owned
};

}  // namespace tarvel
