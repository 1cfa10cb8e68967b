// Waiting for the window system without SDL's own wait, which wakes itself by sending an X
// event to the window and so fails once the window was destroyed under the game.
#pragma once

#include <SDL.h>

namespace tarvel {

// On X: blocks until the X connection has something to read or timeoutMs have passed, and
// returns true. False where the window system is not X (the caller waits another way).
bool WaitForXInput(SDL_Window* window, int timeoutMs);

}  // namespace tarvel
