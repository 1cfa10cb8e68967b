#include "platform/backend/sdl/x_lost_window.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>

namespace tarvel {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
using TErrorHandler = int (*)(Display*, XErrorEvent*);
using TSetErrorHandler = TErrorHandler (*)(TErrorHandler);

// The X library calls its error handler as a plain function of the whole process, so what
// it needs to know lives here: the X window last found gone, and whether it was the game's.
std::atomic<bool> watching{false};
std::atomic<unsigned long> gone_window{0};
std::atomic<bool> window_lost{false};
TErrorHandler previous_handler = nullptr;
Display* x_display = nullptr;  // SDL's connection, for waiting on the last errors

int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    // A request on a window that no longer exists: whether it is the game's is decided
    // where SDL's window is known (SDL also replaces its own X window at times).
    gone_window = error->resourceid;
    return 0;
  }
  if (window_lost.load()) return 0;
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}
#endif

#if defined(SDL_VIDEO_DRIVER_X11)
// The window's X id now: SDL makes the X window anew when a renderer needs other settings.
unsigned long CurrentXWindow(SDL_Window* window, Display** display = nullptr) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  if (display != nullptr) *display = info.info.x11.display;
  return info.info.x11.window;
}

// Asks the server whether the window exists: X reuses the ids of destroyed windows, so news
// of a destruction may be about an earlier window of the same id.
bool XWindowExists(Display* display, unsigned long window) {
  using TGetAttributes = int (*)(Display*, Window, XWindowAttributes*);
  static TGetAttributes getAttributes = reinterpret_cast<TGetAttributes>(dlsym(RTLD_DEFAULT, "XGetWindowAttributes"));
  if (getAttributes == nullptr || display == nullptr) return true;
  XWindowAttributes attributes;
  return getAttributes(display, window, &attributes) != 0;
}
#endif

}  // namespace

void HandleXErrors() {
#if defined(SDL_VIDEO_DRIVER_X11)
  // SDL's X library is already in the process; the program does not link it itself. SDL
  // sets handlers of its own at times, so ours is put back whenever this is called.
  static TSetErrorHandler setHandler = reinterpret_cast<TSetErrorHandler>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
  if (setHandler == nullptr) return;
  const TErrorHandler before = setHandler(OnXError);
  if (before != OnXError) previous_handler = before;
#endif
}

void AfterWindowDestroyed() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!watching.load() || x_display == nullptr) return;
  // The errors of the last requests arrive now, while the handler is ours: SDL gives the X
  // library its default handler back before it closes the connection, and that one would
  // end the process over a window that is gone anyway.
  using TSync = int (*)(Display*, Bool);
  static TSync sync = reinterpret_cast<TSync>(dlsym(RTLD_DEFAULT, "XSync"));
  HandleXErrors();
  if (sync != nullptr) sync(x_display, False);
  watching = false;
  x_display = nullptr;
#endif
}

void WatchForLostWindow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (CurrentXWindow(window, &x_display) == 0) return;
  watching = true;
  window_lost = false;
  HandleXErrors();
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
  (void)window;
#endif
}

bool WindowLost(SDL_Window* window, const SDL_Event* event) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!watching.load()) return false;  // not on X
  HandleXErrors();
  if (window_lost.load()) return true;
  if (event != nullptr && event->type == SDL_SYSWMEVENT && event->syswm.msg != nullptr &&
      event->syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& x = event->syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify) gone_window = x.xdestroywindow.window;
  }
  // An X window SDL replaced is destroyed too; only the one it uses now counts.
  Display* display = nullptr;
  const unsigned long current = CurrentXWindow(window, &display);
  if (current != 0 && gone_window.load() == current) {
    gone_window = 0;
    if (!XWindowExists(display, current)) window_lost = true;
  }
  return window_lost.load();
#else
  (void)window;
  (void)event;
  return false;
#endif
}

}  // namespace tarvel
