// A window that the window system destroys under the game (another program closing it by
// force) must end the game cleanly. On X the library's default answer to a request on a
// destroyed window is to print the error and end the process; here such errors are taken
// as the news that the window is gone.
#pragma once

#include <SDL.h>

namespace tarvel {

// On X: takes over the X library's error handler for requests that name window (other
// errors still go to the handler before) and asks SDL for the window system's own events,
// so that the window's destruction is seen. Nothing on other window systems.
void WatchForLostWindow(SDL_Window* window);
// True once the window was destroyed from outside (its destruction was seen, or a request
// on it failed because it is gone).
bool WindowLost(const SDL_Event* event);

}  // namespace tarvel
