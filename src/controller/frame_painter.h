// Paints the user interface onto the display's back surface, repainting only what changed:
// the regions that changes of look have damaged since the last frame. Within them everything
// is painted as a full repaint paints it (the desktop, then the windows bottom to top, each
// clipped), so every pixel comes out the same; a window or a part of the desktop that opaque
// windows above cover wholly is left out of the paint, in a full repaint too, but its controls
// are still asked before every frame (what they do every frame goes on unseen).
#pragma once

#include <cstdint>
#include <vector>

#include "draw/damage_region.h"
#include "platform/core/types.h"

namespace tarvel {

class TDirectDrawSurface;
class TVControl;
class TVDesktop;
class TVWinControl;

class TFramePainter {
 public:
  // Damage reported while a frame paints is dropped: it comes from the paint itself (a
  // control that renders its cache as it paints), and what it changes is painted right then.
  void Damage(const TRect& rect);
  void DamageAll();
  // Every frame repaints everything (for comparing both ways); off by default.
  void SetFullRepaint(bool value) { full_repaint_ = value; }
  bool FullRepaint() const { return full_repaint_; }
  bool HasDamage() const { return damage_all_ || !damage_.IsEmpty(); }
  // While the controls are asked before a frame: that frame repaints everything.
  bool RepaintsAll() const { return repaints_all_; }
  // While the controls are asked before a frame: the window is wholly covered, so that
  // nothing its controls change shows in this frame.
  bool Unseen(const TVControl* window) const { return window != nullptr && window == unseen_; }

  // One frame onto surface. Returns true when something was painted (the frame is to be
  // presented), false when nothing was damaged. now is the tick count for the controls whose
  // look changes by themselves.
  bool Paint(TVDesktop& desktop, TDirectDrawSurface& surface, uint32_t now);
  // Milliseconds from the last frame until a control's look is due to change by itself, or
  // negative when none is.
  int NextDueIn() const { return next_due_; }
  // What the last frame that painted repainted, on the back surface.
  const std::vector<TRect>& Painted() const { return painted_; }

  // For the windows while the frame paints: false when window is left out; otherwise the
  // surface is limited to its parts to be painted.
  // The window's own look is left out where its opaque controls lie (they cover it in the
  // same pass); BeginControlsPaint gives the controls all of its parts again.
  bool BeginWindowPaint(const TVControl* window);
  void BeginControlsPaint(const TVControl* window);
  // False when the control's paint extent misses every part of its window to be repainted.
  bool PaintReaches(const TVControl* control) const;

 private:
  // The parts of each painted window (the desktop included) to repaint this frame.
  void PlanWindows(TVDesktop& desktop);
  void AskControls(TVDesktop& desktop, uint32_t now);

  TDamageRegion damage_;
  bool full_repaint_ = false;
  bool damage_all_ = false;
  bool repaints_all_ = false;
  bool painting_ = false;
  int next_due_ = -1;
  std::vector<TRect> painted_;
  TDirectDrawSurface* surface_ = nullptr;  // not owned: the surface of the frame being painted
  // The painted windows (the desktop included) with their parts to repaint this frame: the
  // first parts_used_ entries; the rest keep their memory for the frames to come. A window
  // not among them is left out.
  struct TWindowParts {
    const TVControl* window = nullptr;
    std::vector<TRect> pieces;
  };
  const std::vector<TRect>* PartsOf(const TVControl* window) const;
  std::vector<TWindowParts> parts_;
  size_t parts_used_ = 0;
  std::vector<TVWinControl*> order_;  // the painted windows bottom first, while planning
  std::vector<TRect> covers_;         // the opaque windows' rectangles, while planning
  std::vector<TRect> own_;            // a window's parts without its opaque controls
  const TVControl* unseen_ = nullptr;  // the wholly covered window whose controls are asked
};

}  // namespace tarvel
