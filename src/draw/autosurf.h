// An off-screen surface that follows the display: it exists while the display is initialised,
// goes when the display is finalised, and asks its owner to redraw its content (OnRestore)
// each time the display's surfaces are restored. Caption caches, gradient caches, the check
// picture, the surface drawer's picture and the fire effect live in these.
#pragma once

#include <functional>
#include <memory>

#include "platform/gfx/surface.h"
#include "platform/system/display.h"

namespace tarvel {

class TAutoSurf : public TObject {
 public:
  using TRestoreEvent = std::function<void()>;

  // With a display, registers for its notifications; registering replays the display's state,
  // so on a running display the surface exists and OnRestore has run when this returns. That
  // first OnRestore runs before the owner has stored the new object: a handler that reaches
  // the surface through the owner's pointer finds it not yet set and should skip, and the
  // owner gives the surface its content once the constructor has returned.
  TAutoSurf(TCustomDXDraw* dxDraw, TRestoreEvent onRestore);
  // Unregisters from the display if it is still there, which frees the surface.
  ~TAutoSurf() override;

  // The display's notifications: 0 forgets the display, 2 makes an empty surface on the
  // display's drawing object, 4 frees it, 6 keys the surface by its pixel (0, 0) and calls
  // OnRestore. Ignored once there is no display.
  void DXDrawNotify(TCustomDXDraw* sender, TDXDrawNotifyType kind);

  // Copies the whole surface to dest at (x, y), through the surface's colour key when
  // transparent. Nothing without a display, a surface or dest.
  void DrawTo(TDirectDrawSurface* dest, int x, int y, bool transparent) const;

  TCustomDXDraw* DXDraw() const { return dx_draw_; }
  TDirectDrawSurface* Surface() const { return surface_.get(); }

  TRestoreEvent OnRestore;  // called after each restore; unassigned is valid

 private:
  TCustomDXDraw* dx_draw_;                       // not owned; cleared when it is destroyed
  std::unique_ptr<TDirectDrawSurface> surface_;  // owned; exists from notification 2 to 4
};

}  // namespace tarvel
