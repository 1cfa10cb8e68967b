#include "platform/system/display.h"

#include "platform/backend/backend.h"
#include "platform/core/errors.h"
#include "platform/system/application.h"

namespace tarvel {

namespace {

// Resets a flag when the scope ends, also when a handler raises.
class TFlagScope {
 public:
  // Leaving the scope clears the flag instead of restoring its earlier value, so two scopes on one
  // flag must not nest.
  explicit TFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~TFlagScope() { flag_ = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

TCustomDXDraw::TCustomDXDraw(TComponent* owner) : TComponent(owner) {}

// The qualified call stays with this class's version, because the derived parts of the object are
// already gone here.
TCustomDXDraw::~TCustomDXDraw() {
  // Free() runs BeforeDestruction; a plain delete still lets everyone know.
  if (!destroyed_) TCustomDXDraw::BeforeDestruction();
}

void TCustomDXDraw::BeforeDestruction() {
  // The flag goes up before any handler is told, so a second entry skips the teardown. Clear has
  // to come last: emptied earlier, the list would have nobody left to hear 5, 4 and 0.
  if (!destroyed_) {
    destroyed_ = true;
    Finalize();
    Notify(dnDestroying);
    handlers_.Clear();
  }
  TComponent::BeforeDestruction();
}

IBackend* TCustomDXDraw::BackendOrNull() const {
  return Application.Backend();
}

IBackend& TCustomDXDraw::Backend() const {
  IBackend* backend = BackendOrNull();
  if (backend == nullptr) throw EGraphicsError("No display backend");
  return *backend;
}

void TCustomDXDraw::Notify(TDXDrawNotifyType kind) { handlers_.Send(this, kind); }

void TCustomDXDraw::Initialize() {
  // This runs before the backend is looked up, so when there is none and Backend raises, the old
  // display is already gone.
  Finalize();
  IBackend& backend = Backend();
  // CanDraw answers false until this scope ends, so a handler that calls Flip during the notices
  // below presents nothing, even once both surfaces exist.
  TFlagScope initializing(initializing_);
  Notify(dnInitializing);

  // Full screen takes the configured mode; windowed runs at the desktop's depth at the size
  // of the client area (AutoSize) or the size set.
  TPresentMode mode;
  bool fullScreen = options_.Contains(doFullScreen);
  if (fullScreen) {
    mode.Width = display_.Width;
    mode.Height = display_.Height;
    mode.BitCount = display_.BitCount;
  } else {
    TSize client = backend.ClientSize();
    // A client area without width or height is not taken over: with 800 x 585 stored and a client
    // of 0 x 0, the mode stays 800 x 585.
    if (auto_size_ && client.cx > 0 && client.cy > 0) {
      surface_width_ = client.cx;
      surface_height_ = client.cy;
    }
    mode.Width = surface_width_;
    mode.Height = surface_height_;
    // Only a 16-bit desktop keeps its depth; a 24-bit one, for example, runs at 32.
    mode.BitCount = backend.DesktopBitCount() == 16 ? 16 : 32;
  }
  mode.FullScreen = fullScreen;
  mode.VSync = options_.Contains(doWaitVBlank);
  mode.Software = options_.Contains(doSystemMemory);
  backend.OpenDisplay(mode);  // raises for a refused mode; nothing is made then
  // Kept apart from initialized_, so that if a later step raises before that flag is set, Finalize
  // still closes the backend's display.
  backend_open_ = true;
  active_fullscreen_ = fullScreen;

  // In full screen this replaces the stored windowed size, for example 800 x 585 by 800 x 600, and
  // Finalize does not bring it back.
  surface_width_ = mode.Width;
  surface_height_ = mode.Height;
  Notify(dnSurfaceSize);

  ddraw_ = std::make_unique<TDirectDraw>(mode.BitCount);
  // Set before 2 goes out, so FullScreenActive already answers for the new display; Surface and
  // Primary stay null until just before 3.
  initialized_ = true;
  Notify(dnInitialized);

  primary_ = std::make_unique<TDirectDrawSurface>(ddraw_.get());
  primary_->SetSize(mode.Width, mode.Height);
  surface_ = std::make_unique<TDirectDrawSurface>(ddraw_.get());
  surface_->SetSize(mode.Width, mode.Height);
  Notify(dnSurfacesMade);
  Notify(dnSurfacesRestored);
}

// The surfaces were built on a raw pointer to the drawing object, so they go before ddraw_ does.
void TCustomDXDraw::ReleaseSurfaces() {
  surface_.reset();
  primary_.reset();
}

void TCustomDXDraw::Finalize() {
  if (initialized_) {
    Notify(dnSurfacesReleased);
    ReleaseSurfaces();
    initialized_ = false;
    // The drawing object still exists while the handlers hear 4, so that whatever they made
    // on it can be freed with it in place.
    Notify(dnFinalized);
    ddraw_.reset();
  }
  active_fullscreen_ = false;
  // The flag is cleared first, so a repeated Finalize does not close twice. The lookup must not
  // raise, since this also runs from the destructor, where an escaping exception would end the
  // program.
  if (backend_open_) {
    backend_open_ = false;
    if (IBackend* backend = BackendOrNull()) backend->CloseDisplay();
  }
}

void TCustomDXDraw::Restore() {
  if (initialized_) Notify(dnSurfacesRestored);
}

bool TCustomDXDraw::CanDraw() {
  if (!initialized_ || initializing_ || !primary_ || !surface_) return false;
  if (!active_fullscreen_ && auto_size_) {
    if (IBackend* backend = BackendOrNull()) {
      TSize client = backend->ClientSize();
      // With surfaces of 800 x 585, a client of 1024 x 700 resizes both; a client with a zero side
      // leaves them alone.
      if (client.cx > 0 && client.cy > 0 && (client.cx != surface_width_ || client.cy != surface_height_)) {
        // The window's client area changed under a running display: the back surface
        // follows it.
        surface_width_ = client.cx;
        surface_height_ = client.cy;
        primary_->SetSize(client.cx, client.cy);
        surface_->SetSize(client.cx, client.cy);
        Notify(dnSurfaceSize);
        if (!initialized_ || !surface_) return false;  // a handler finalised the display
      }
    }
  }
  return !surface_->IsEmpty();
}

void TCustomDXDraw::Flip() {
  if (!CanDraw()) return;
  // CanDraw has established that surface_ is present, so it can be dereferenced here.
  Backend().Present(*surface_);
}

void TCustomDXDraw::FlipChanged(const std::vector<TRect>& changed) {
  if (!CanDraw()) return;
  Backend().PresentChanged(*surface_, changed);
}

void TCustomDXDraw::FollowClientSize() {
  // A running display is left to CanDraw, which changes the surfaces together with the stored
  // size. Updating only the numbers here would hide the difference from it, and the surfaces would
  // keep their old size.
  if (initialized_ || initializing_ || !auto_size_ || options_.Contains(doFullScreen)) return;
  IBackend* backend = BackendOrNull();
  if (backend == nullptr) return;
  TSize client = backend->ClientSize();
  if (client.cx > 0 && client.cy > 0) {
    surface_width_ = client.cx;
    surface_height_ = client.cy;
  }
}

int TCustomDXDraw::SurfaceWidth() {
  FollowClientSize();
  return surface_width_;
}

int TCustomDXDraw::SurfaceHeight() {
  FollowClientSize();
  return surface_height_;
}

void TCustomDXDraw::SetSurfaceWidth(int width) { surface_width_ = width; }
void TCustomDXDraw::SetSurfaceHeight(int height) { surface_height_ = height; }
void TCustomDXDraw::SetSurfaceSize(int width, int height) {
  surface_width_ = width;
  surface_height_ = height;
}

void TCustomDXDraw::Loaded() {
  if (auto_initialize_) Initialize();
}

int TCustomDXDraw::ClientWidth() const {
  IBackend* backend = BackendOrNull();
  return backend ? backend->ClientSize().cx : surface_width_;
}

int TCustomDXDraw::ClientHeight() const {
  IBackend* backend = BackendOrNull();
  return backend ? backend->ClientSize().cy : surface_height_;
}

TRect TCustomDXDraw::WindowClientRect() const {
  IBackend* backend = BackendOrNull();
  return backend ? backend->WindowArea() : ClientRect();
}

// With a client origin of (100, 50), the client point (10, 20) becomes (110, 70) on the screen.
TPoint TCustomDXDraw::ClientToScreen(TPoint p) const {
  IBackend* backend = BackendOrNull();
  TPoint origin = backend ? backend->ClientOrigin() : TPoint{};
  return TPoint{p.X + origin.X, p.Y + origin.Y};
}

TPoint TCustomDXDraw::ScreenToClient(TPoint p) const {
  IBackend* backend = BackendOrNull();
  TPoint origin = backend ? backend->ClientOrigin() : TPoint{};
  return TPoint{p.X - origin.X, p.Y - origin.Y};
}

void TCustomDXDraw::RegisterNotifyEvent(const TDXDrawNotifyEvent& handler) {
  // What follows goes to the new handler alone, so those registered earlier do not hear the
  // sequence twice.
  if (!handlers_.Add(handler)) return;
  // The replay stops as soon as the handler removes itself.
  if (!handlers_.SendTo(handler, this, dnSurfaceSize)) return;
  if (!initialized_) return;
  if (handlers_.SendTo(handler, this, dnInitialized) && handlers_.SendTo(handler, this, dnSurfacesMade)) {
    handlers_.SendTo(handler, this, dnSurfacesRestored);
  }
}

void TCustomDXDraw::UnRegisterNotifyEvent(const TDXDrawNotifyEvent& handler) {
  // A handler that is not in the list hears nothing, so removing it twice does not make the
  // receiver drop its state twice.
  if (!handlers_.Contains(handler)) return;
  if (initialized_) {
    if (handlers_.SendTo(handler, this, dnSurfacesReleased)) handlers_.SendTo(handler, this, dnFinalized);
  }
  handlers_.Remove(handler);
}

}  // namespace tarvel
