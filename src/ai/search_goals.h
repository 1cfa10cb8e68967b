// Where a computer player looks for enemies it does not see. It knows what every player knows:
// the pattern the starts are laid out in (up to the square's turns and mirrors), which cells it
// has explored, and the common search round of computer players.
#pragma once

#include <vector>

#include "ai/distance_field.h"
#include "rules/game_state.h"

namespace tarvel::ai {

// The starts the undefeated enemies of the seat may have had, for every turn or mirror of the
// layout that puts the seat's own start on a cell it has seen, that it has never seen
// (`neverSeen`) or does not see now. Empty without fog.
std::vector<rules::Cell> UnseenEnemyStarts(const rules::GameState& state, int seat, bool neverSeen);

// Where the seat's units head with no enemy in sight. Until it has met an enemy: the middle of
// the map, then the enemies' starts (never seen ones first), so that a player who stays at
// home is found there. After that, or with no start to look at: the search round's point of
// the day, the same for every computer player, so that those who look for each other meet.
std::vector<DistanceField::Goal> SearchGoals(const rules::GameState& state, int seat);

}  // namespace tarvel::ai
