// The fog of war: what each player sees now (within kUnitSight of its units, kHeroSight of its
// hero) and what it has seen before. Without fog every cell is in sight.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/game_state.h"

namespace tarvel::rules {

inline constexpr uint8_t kNeverSeen = 0;
inline constexpr uint8_t kSeenBefore = 1;
inline constexpr uint8_t kInSight = 2;

// How far the unit sees: a hero further than the others.
inline int SightRadius(const Unit& unit) { return unit.kind == UnitKind::Hero ? kHeroSight : kUnitSight; }

// Per cell (row-major) for the seat: kNeverSeen, kSeenBefore or kInSight; every cell kInSight
// without fog.
std::vector<uint8_t> SightOf(const GameState& state, int seat);
// Whether the seat sees the cell now (always without fog, never outside the map).
bool Sees(const GameState& state, int seat, Cell c);
// Whether the seat has ever seen the cell (always without fog, never outside the map).
bool EverSeen(const GameState& state, int seat, Cell c);
// Marks what the seat's units see now as explored and remembers the things there; true when a
// cell was seen for the first time (which ends what Undo may take back).
bool UpdateExplored(GameState& state, int seat);

}  // namespace tarvel::rules
