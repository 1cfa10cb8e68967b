// The display component: the drawing object, the primary surface and the back surface that
// everything is painted on, presented through the application's backend by Flip. Objects
// that keep display-dependent state register a handler and are told of every change.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/notify_list.h"
#include "platform/core/types.h"
#include "platform/gfx/surface.h"

namespace tarvel {

class IBackend;
class TCustomDXDraw;

// What a display tells its handlers. The numbers are part of the contract.
enum TDXDrawNotifyType : int {
  dnDestroying = 0,        // the display component is going away
  dnInitializing = 1,      // Initialize has begun
  dnInitialized = 2,       // the drawing object exists
  dnSurfacesMade = 3,      // primary and back surface exist
  dnFinalized = 4,         // the drawing object is gone
  dnSurfacesReleased = 5,  // primary and back surface are about to go
  dnSurfacesRestored = 6,  // the surfaces are (again) usable: redraw cached content
  dnSurfaceSize = 7,       // SurfaceWidth / SurfaceHeight have (new) values
};

using TDXDrawNotifyEvent = TNotifyHandler<TCustomDXDraw, TDXDrawNotifyType>;

// A handler bound to a method of a receiver: DXDrawNotifyEvent(this, &TAutoSurf::DXDrawNotify).
template <class T>
TDXDrawNotifyEvent DXDrawNotifyEvent(T* object, void (T::*method)(TCustomDXDraw*, TDXDrawNotifyType)) {
  TDXDrawNotifyEvent event;
  event.Object = object;
  event.Callback = [object, method](TCustomDXDraw* sender, TDXDrawNotifyType kind) {
    (object->*method)(sender, kind);
  };
  event.Method = MakeMethodKey(method);
  return event;
}
// A handler from any callable, identified by the object alone.
template <class F>
TDXDrawNotifyEvent DXDrawNotifyEvent(const void* object, F&& callback) {
  TDXDrawNotifyEvent event;
  event.Object = object;
  event.Callback = std::forward<F>(callback);
  return event;
}

enum TDXDrawOption : unsigned {
  doFullScreen,      // desktop full screen, the surface scaled to fit with the aspect kept
  doNoWindowChange,  // accepted, no effect
  doAllowReboot,     // accepted, no effect
  doWaitVBlank,      // Flip waits for the vertical blank
  doAllowPalette256, // accepted, no effect
  doSystemMemory,    // surfaces in system memory: the software renderer presents
  doStretch,         // accepted, no effect
  doCenter,          // accepted, no effect
  doFlip,            // accepted, no effect
  do3D,              // accepted, no effect
  doHardware,        // accepted, no effect
  doSelectDriver,    // accepted, no effect
  doZBuffer,         // accepted, no effect
};

// A set of TDXDrawOption.
class TDXDrawOptions {
 public:
  TDXDrawOptions() = default;
  TDXDrawOptions(std::initializer_list<TDXDrawOption> options) {
    for (TDXDrawOption o : options) Include(o);
  }
  bool Contains(TDXDrawOption o) const { return (bits_ & Bit(o)) != 0; }
  void Include(TDXDrawOption o) { bits_ |= Bit(o); }
  void Exclude(TDXDrawOption o) { bits_ &= ~Bit(o); }
  void Set(TDXDrawOption o, bool on) { on ? Include(o) : Exclude(o); }
  uint32_t Bits() const { return bits_; }
  friend bool operator==(const TDXDrawOptions&, const TDXDrawOptions&) = default;

 private:
  static uint32_t Bit(TDXDrawOption o) { return 1u << static_cast<unsigned>(o); }
  uint32_t bits_ = 0;
};

// The full-screen display mode. Windowed, the display runs at the desktop's depth at the
// size of the window's client area.
struct TDXDrawDisplay {
  int Width = 800;
  int Height = 600;
  int BitCount = 32;
  bool FixedBitCount = true;
  bool FixedRatio = true;
  bool FixedSize = false;
};

class TCustomDXDraw : public TComponent {
 public:
  // The display window's handle: the messages of the display's client area carry it.
  static constexpr uint32_t kWindowHandle = 1;

  explicit TCustomDXDraw(TComponent* owner);
  ~TCustomDXDraw() override;
  // Finalises (5, 4 to the handlers when initialised), then tells every handler 0 and
  // forgets them all.
  void BeforeDestruction() override;

  // Makes the display anew from Display, Options and the client size. The handlers are told,
  // in this order:
  //   5, 4   for the old state, only when the display was initialised (Finalize)
  //   1      initialising
  //   7      the surface size of the new mode is set
  //   2      the drawing object exists (DDraw())
  //   3      primary and back surface exist (Surface(), Primary())
  //   6      surfaces restored: content may be drawn
  // A mode that the backend refuses raises EGraphicsError "Display mode cannot be changed
  // (%dx%d %dbit)" after 1; the display is then not initialised.
  void Initialize();
  // Drops surfaces and drawing object and closes the backend's display: 5, then 4. Nothing
  // happens (and nothing is sent) when the display is not initialised.
  void Finalize();
  // Tells everyone 6 again (after lost surfaces were remade). Nothing when not initialised.
  void Restore();
  // Initialised, not in the middle of Initialize, both surfaces present. In windowed mode
  // with AutoSize a changed client size first resizes the back surface (and tells 7, 6).
  bool CanDraw();
  // Presents the back surface through the backend; nothing when the display cannot draw.
  void Flip();
  // Flip when only the given rectangles of the back surface changed since the last Flip:
  // the backend may copy just those rows.
  void FlipChanged(const std::vector<TRect>& changed);

  bool Initialized() const { return initialized_; }
  bool Initializing() const { return initializing_; }
  TDirectDraw* DDraw() const { return ddraw_.get(); }               // owned; none when not initialised
  TDirectDrawSurface* Surface() const { return surface_.get(); }    // the back surface; owned
  TDirectDrawSurface* Primary() const { return primary_.get(); }    // the front surface; owned
  // The depth the display runs at (0 when not initialised).
  int BitCount() const { return ddraw_ ? ddraw_->BitCount() : 0; }
  // True when the display was made in full screen (not merely asked for in Options).
  bool FullScreenActive() const { return initialized_ && active_fullscreen_; }

  TDXDrawDisplay& Display() { return display_; }
  const TDXDrawDisplay& Display() const { return display_; }
  TDXDrawOptions& Options() { return options_; }
  const TDXDrawOptions& Options() const { return options_; }
  void SetOptions(const TDXDrawOptions& options) { options_ = options; }

  // The back surface's size. While the display is not initialised and windowed with AutoSize
  // it follows the window's client size; in full screen Initialize takes Display's size.
  int SurfaceWidth();
  int SurfaceHeight();
  // Sets the size used in windowed mode without AutoSize (and the stored size otherwise).
  void SetSurfaceWidth(int width);
  void SetSurfaceHeight(int height);
  void SetSurfaceSize(int width, int height);

  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool value) { auto_size_ = value; }
  bool AutoInitialize() const { return auto_initialize_; }
  void SetAutoInitialize(bool value) { auto_initialize_ = value; }
  // Called by the owner once its components are set up: Initialize when AutoInitialize.
  void Loaded();
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }

  // The display control fills the main window's client area (alClient).
  int ClientWidth() const;
  int ClientHeight() const;
  TRect ClientRect() const { return TRect{0, 0, ClientWidth(), ClientHeight()}; }
  // The main window's whole client area in the same coordinates: ClientRect, and beyond it
  // the bars of a window that shows the surface scaled (IBackend::WindowArea).
  TRect WindowClientRect() const;
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;
  uint32_t Handle() const { return kWindowHandle; }

  // Adding tells the new handler 7, then, on an initialised display, 2, 3, 6. Removing tells
  // it 5, 4 when the display is initialised and nothing otherwise (a display that is not
  // initialised holds nothing the receiver could have to drop). A handler that is registered
  // already is not added twice and is told nothing.
  void RegisterNotifyEvent(const TDXDrawNotifyEvent& handler);
  void UnRegisterNotifyEvent(const TDXDrawNotifyEvent& handler);
  int NotifyEventCount() const { return handlers_.Count(); }

 protected:
  // The application's backend; raises EGraphicsError when there is none.
  IBackend& Backend() const;
  IBackend* BackendOrNull() const;

 private:
  void Notify(TDXDrawNotifyType kind);
  void FollowClientSize();
  void ReleaseSurfaces();

  TDXDrawDisplay display_;
  TDXDrawOptions options_{doAllowReboot, doHardware, doSelectDriver};
  int surface_width_ = 800;
  int surface_height_ = 585;
  bool auto_size_ = true;
  bool auto_initialize_ = false;
  TColor color_ = clBlack;

  bool initialized_ = false;
  bool initializing_ = false;
  bool active_fullscreen_ = false;
  bool backend_open_ = false;
  bool destroyed_ = false;
  std::unique_ptr<TDirectDraw> ddraw_;
  std::unique_ptr<TDirectDrawSurface> primary_;
  std::unique_ptr<TDirectDrawSurface> surface_;
  TNotifyList<TCustomDXDraw, TDXDrawNotifyType> handlers_;
};

// The display as the main window carries it: not initialised by itself, the surface
// following the window's client area, Display 800 x 600 x 32, SurfaceWidth 800,
// SurfaceHeight 585, Options [doAllowReboot, doHardware, doSelectDriver].
class TDXDraw : public TCustomDXDraw {
 public:
  explicit TDXDraw(TComponent* owner) : TCustomDXDraw(owner) {}
};

}  // namespace tarvel
