#include "platform/backend/sdl/x_wait.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>

namespace tarvel {

bool WaitForXInput(SDL_Window* window, int timeoutMs) {
#if defined(SDL_VIDEO_DRIVER_X11)
  // SDL's X library is in the process already; the program does not link it itself.
  using TConnectionNumber = int (*)(Display*);
  static const auto connectionNumber =
      reinterpret_cast<TConnectionNumber>(dlsym(RTLD_DEFAULT, "XConnectionNumber"));
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (connectionNumber == nullptr || window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
    return false;
  }
  pollfd x{connectionNumber(info.info.x11.display), POLLIN, 0};
  if (x.fd < 0) return false;
  ::poll(&x, 1, timeoutMs < 0 ? 0 : timeoutMs);
  return true;
#else
  (void)window;
  (void)timeoutMs;
  return false;
#endif
}

}  // namespace tarvel
