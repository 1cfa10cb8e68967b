// Moving: a step, a walk along the cheapest path, and taking a move back.
#pragma once

#include <optional>
#include <string>

#include "rules/actions.h"

namespace tarvel::rules {

// Why the unit may not walk to the cell now (a neighbour or any cell); nullopt when it may.
std::optional<std::string> MoveRefusal(const GameState& state, int unitId, Cell to);
// The walk, allowed: step by step along the cheapest path, opening chests on the way; it
// stops short at a unit its player could not see, or next to an enemy it had not seen.
void Walk(GameState& state, int unitId, Cell to, ActionResult& result);

std::optional<std::string> UndoRefusal(const GameState& state);
void TakeBack(GameState& state);

}  // namespace tarvel::rules
