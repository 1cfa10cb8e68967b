// Turn order, days, defeat and victory: what the actions call when a turn ends or a unit
// leaves the map.
#pragma once

#include "rules/actions.h"

namespace tarvel::rules {

// The next undefeated seat after the current one (the current one itself when it is the only
// one left); -1 when every seat is defeated.
int NextSeat(const GameState& state);
// Ends the current player's turn and begins the next undefeated seat's; the day counts up
// when the turn wraps round to the lowest undefeated seat.
void PassTurn(GameState& state, ActionResult& result);
// The unit leaves the map; a hero takes its player down with it (every unit of the player
// leaves, the player is defeated, and one undefeated player left wins a game of several).
void RemoveUnit(GameState& state, int unitId, ActionResult& result);

}  // namespace tarvel::rules
