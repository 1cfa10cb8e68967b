#include "rules/sight.h"

namespace tarvel::rules {

namespace {

bool Explored(const Player& player, size_t index) {
  return index < player.explored.size() && player.explored[index] != 0;
}

// Calls visit(index) for every cell of the map within the unit's sight.
template <typename Visit>
void ForSightOf(const GameState& state, const Unit& unit, Visit visit) {
  const int r = SightRadius(unit);
  for (int dy = -r; dy <= r; ++dy) {
    const int y = unit.cell.y + dy;
    if (y < 0 || y >= state.height) continue;
    const int span = r - (dy < 0 ? -dy : dy);
    const int x0 = unit.cell.x - span < 0 ? 0 : unit.cell.x - span;
    const int x1 = unit.cell.x + span >= state.width ? state.width - 1 : unit.cell.x + span;
    for (int x = x0; x <= x1; ++x) visit(static_cast<size_t>(y * state.width + x));
  }
}

}  // namespace

std::vector<uint8_t> SightOf(const GameState& state, int seat) {
  const size_t cells = static_cast<size_t>(state.width) * static_cast<size_t>(state.height);
  if (!state.fog) return std::vector<uint8_t>(cells, kInSight);
  std::vector<uint8_t> sight(cells, kNeverSeen);
  if (seat < 0 || seat >= static_cast<int>(state.players.size())) return sight;
  const Player& player = state.players[static_cast<size_t>(seat)];
  for (size_t i = 0; i < cells; ++i) {
    if (Explored(player, i)) sight[i] = kSeenBefore;
  }
  for (const Unit& unit : state.units) {
    if (unit.player == seat) ForSightOf(state, unit, [&](size_t i) { sight[i] = kInSight; });
  }
  return sight;
}

bool Sees(const GameState& state, int seat, Cell c) {
  if (!state.InMap(c)) return false;
  if (!state.fog) return true;
  for (const Unit& unit : state.units) {
    if (unit.player == seat && GridDistance(unit.cell, c) <= SightRadius(unit)) return true;
  }
  return false;
}

bool EverSeen(const GameState& state, int seat, Cell c) {
  if (!state.InMap(c)) return false;
  if (!state.fog) return true;
  if (seat < 0 || seat >= static_cast<int>(state.players.size())) return false;
  return Explored(state.players[static_cast<size_t>(seat)], static_cast<size_t>(state.Index(c)));
}

bool UpdateExplored(GameState& state, int seat) {
  if (!state.fog || seat < 0 || seat >= static_cast<int>(state.players.size())) return false;
  Player& player = state.players[static_cast<size_t>(seat)];
  const size_t cells = static_cast<size_t>(state.width) * static_cast<size_t>(state.height);
  player.explored.resize(cells, kNeverSeen);
  player.remembered.resize(cells, Thing::None);
  bool newly = false;
  for (const Unit& unit : state.units) {
    if (unit.player != seat) continue;
    ForSightOf(state, unit, [&](size_t i) {
      if (player.explored[i] == 0) newly = true;
      player.explored[i] = 1;
      player.remembered[i] = state.things[i];
    });
  }
  return newly;
}

}  // namespace tarvel::rules
