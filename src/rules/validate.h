// The invariants of a custom game, checked as a whole: for tests after every action, for the
// computer players' matches and for a save file that was read.
#pragma once

#include <string>
#include <vector>

#include "rules/game_state.h"

namespace tarvel::rules {

// What is wrong with the state, one line each, naming the unit or cell; empty when nothing.
// Checked: sizes of the per-cell lists; seats and the turn in range; unique unit ids below
// nextUnitId; every unit on the map, on no obstacle, alone in its cell, HP in 1..max, MP in
// 0..max, mana in 0..max, its numbers those of its kind; every undefeated player with its
// hero on the map, a defeated one with no units; the winner the one undefeated seat.
std::vector<std::string> Problems(const GameState& state);

}  // namespace tarvel::rules
