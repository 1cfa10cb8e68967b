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
// it needs to know lives here: the game's one window and whether it is gone.
std::atomic<unsigned long> watched_window{0};
std::atomic<bool> window_lost{false};
TErrorHandler previous_handler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  const unsigned long window = watched_window.load();
  const bool aboutWindow = window != 0 && error->resourceid == window;
  if (aboutWindow || window_lost.load() || error->error_code == BadWindow || error->error_code == BadDrawable) {
    if (aboutWindow) window_lost = true;
    return 0;
  }
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}
#endif

}  // namespace

void WatchForLostWindow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watched_window = info.info.x11.window;
  window_lost = false;
  // SDL's X library is already in the process; the program does not link it itself.
  static TSetErrorHandler setHandler = reinterpret_cast<TSetErrorHandler>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
  if (setHandler != nullptr) {
    const TErrorHandler before = setHandler(OnXError);
    if (before != OnXError) previous_handler = before;
  }
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
  (void)window;
#endif
}

bool WindowLost(const SDL_Event* event) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event != nullptr && event->type == SDL_SYSWMEVENT && event->syswm.msg != nullptr &&
      event->syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& x = event->syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == watched_window.load() && watched_window.load() != 0) {
      window_lost = true;
    }
  }
  return window_lost.load();
#else
  (void)event;
  return false;
#endif
}

}  // namespace tarvel
