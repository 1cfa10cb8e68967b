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
// Puts the handler of X errors back in place (SDL's own may have replaced it): the backend
// calls it before it destroys the window.
void HandleXErrors();
// Waits for the answers to the window's last requests (the backend calls it right after it
// destroyed the window), so that their errors reach the handler above.
void AfterWindowDestroyed();
// True once the window was destroyed from outside (its destruction was seen, or a request
// on it failed because it is gone). event, when given, is one of SDL's events that may tell
// of the destruction.
bool WindowLost(SDL_Window* window, const SDL_Event* event);

}  // namespace tarvel
