// The game's close with saved games: a custom game with actions since its last save asks
// before it is left, or, at a quit signal, is saved as the newest autosave.
#include "game/save_games.h"
#include "game/tarvel3.h"

namespace tarvel {

void TTarvel3::CloseRequested(bool sessionEnds) {
  if (Saves && Saves->HandleClose(sessionEnds)) return;
  Quit();
}

}  // namespace tarvel
