#include "ai/search_goals.h"

#include <algorithm>

#include "rules/map_parts.h"
#include "rules/sight.h"

namespace tarvel::ai {

using rules::Cell;
using rules::GameState;

namespace {

constexpr int kPatrolDays = 6;  // the least days a search keeps to one part of the map

// The days the search round keeps to one point, and the point of the day: the middle of the
// map (the others' starts lie around it), then the four quarters in turn.
int PatrolStay(const GameState& state) { return std::max(kPatrolDays, state.width / 4); }

Cell PatrolPoint(const GameState& state) {
  const int stop = (state.day / PatrolStay(state)) % 5;
  if (stop == 0) return {state.width / 2, state.height / 2};
  return {state.width * (stop == 1 || stop == 4 ? 1 : 3) / 4, state.height * (stop <= 2 ? 1 : 3) / 4};
}

// Nobody is out and the seat's army is whole and unhurt: it has met no enemy yet (or none that
// left a mark).
bool Untouched(const GameState& state, int seat) {
  for (const rules::Player& player : state.players) {
    if (player.defeated) return false;
  }
  int units = 0;
  for (const rules::Unit& unit : state.units) {
    if (unit.player != seat) continue;
    if (unit.hp < unit.maxHp) return false;
    ++units;
  }
  return units == rules::kArmySize + 1;
}

}  // namespace

std::vector<Cell> UnseenEnemyStarts(const GameState& state, int seat, bool neverSeen) {
  std::vector<Cell> out;
  const int players = static_cast<int>(state.players.size());
  // The map is square: the layout is its own only then.
  if (!state.fog || seat < 0 || seat >= players || state.width != state.height) return out;
  for (int symmetry = 0; symmetry < 8; ++symmetry) {
    const std::vector<Cell> starts = rules::StartLayoutFor(symmetry, state.width, players);
    if (static_cast<int>(starts.size()) != players || !rules::EverSeen(state, seat, starts[static_cast<size_t>(seat)])) continue;
    for (int other = 0; other < players; ++other) {
      const Cell start = starts[static_cast<size_t>(other)];
      if (other == seat || state.players[static_cast<size_t>(other)].defeated) continue;
      if (neverSeen ? rules::EverSeen(state, seat, start) : rules::Sees(state, seat, start)) continue;
      if (std::find(out.begin(), out.end(), start) == out.end()) out.push_back(start);
    }
  }
  return out;
}

std::vector<DistanceField::Goal> SearchGoals(const GameState& state, int seat) {
  std::vector<DistanceField::Goal> goals;
  if (Untouched(state, seat)) {
    // By the middle first (the search round's first point): the ways to the others' starts
    // cross there, where a walk along the map's edges is as short, and two armies taking such
    // ways could pass each other unseen. A middle in a wood that cannot be seen is given up
    // when the round moves on.
    const Cell middle{state.width / 2, state.height / 2};
    if (rules::EverSeen(state, seat, middle) || state.day >= PatrolStay(state)) {
      for (const Cell& start : UnseenEnemyStarts(state, seat, true)) goals.push_back({start, 0});
      // Every start seen and nobody met: one of them was left for a moment unmet (a scout
      // that saw an army there fell back), or its player went out; they are looked at again.
      if (goals.empty()) {
        for (const Cell& start : UnseenEnemyStarts(state, seat, false)) goals.push_back({start, 0});
      }
      if (!goals.empty()) return goals;
    }
  }
  const Cell point = PatrolPoint(state);
  // The cells around the point count too, the further the less, so that a point in a wood or
  // beyond water still draws everyone near it.
  const int radius = std::max(2, state.width / 8);
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const Cell c{point.x + dx, point.y + dy};
      if (state.InMap(c)) goals.push_back({c, rules::GridDistance(c, point)});
    }
  }
  return goals;
}

}  // namespace tarvel::ai
