// Games for the saves' tests: setups of a few seats, and a small deterministic player that
// makes every kind of action the rules know, drawn from a generator of its own, walking
// towards the nearest enemy often enough that fights, deaths and defeats happen.
#pragma once

#include <string>
#include <vector>

#include "rules/actions.h"
#include "rules/game_state.h"
#include "rules/reach.h"
#include "rules/setup.h"

namespace tarvel::saves::test {

inline rules::GameSetup SetupOf(uint32_t seed, int size, int players, bool fog) {
  static const char* const kNames[] = {"Jana", "Petr", "Old \"Quill\" Ruth", "Bo\\Ra", "\x8A\xE1rka \xB7 \xF8"};
  static const int32_t kColors[] = {0x0000FF, 0xFF0000, 0x00C000, 0x00C0FF, 0xC000C0};
  rules::GameSetup setup;
  setup.seed = seed;
  setup.size = size;
  setup.fog = fog;
  for (int i = 0; i < players; ++i) {
    // Seats alternate human and computer; the last seat's army is drawn at random.
    setup.players.push_back({kNames[i], kColors[i], i % 2 == 0, i == players - 1});
  }
  return setup;
}

class RandomPlayer {
 public:
  explicit RandomPlayer(uint64_t seed) : random_(seed) {}

  // An action the rules allow now (an end of turn when nothing else was found).
  rules::Action Choose(const rules::GameState& state) {
    for (int attempt = 0; attempt < 12; ++attempt) {
      const rules::Action action = Draw(state);
      if (!rules::Refusal(state, action)) return action;
    }
    return rules::EndTurnAction();
  }

 private:
  rules::Action Draw(const rules::GameState& state) {
    const int roll = random_.Below(100);
    if (roll < 6) return rules::EndTurnAction();
    if (roll < 10) return rules::UndoAction();
    const std::vector<int> units = rules::UnitsOf(state, state.turn);
    if (units.empty()) return rules::EndTurnAction();
    const int id = units[static_cast<size_t>(random_.Below(static_cast<int>(units.size())))];
    const rules::Unit& unit = *state.FindUnit(id);
    if (roll < 35) {
      const std::vector<int> targets = rules::AttackTargets(state, id);
      if (!targets.empty()) return rules::AttackAction(id, targets[static_cast<size_t>(random_.Below(static_cast<int>(targets.size())))]);
    }
    if (roll < 45 && unit.kind == rules::UnitKind::Hero) {
      const rules::Spell spell = static_cast<rules::Spell>(random_.Below(rules::kSpellCount));
      const rules::Unit& other = state.units[static_cast<size_t>(random_.Below(static_cast<int>(state.units.size())))];
      return rules::CastAction(id, spell, other.cell);
    }
    if (roll < 85) {
      const rules::Reach reach(state, id);
      if (!reach.Cells().empty()) return rules::MoveAction(id, Towards(state, unit, reach));
    }
    static constexpr rules::Cell kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const rules::Cell d = kSteps[random_.Below(4)];
    return rules::StepAction(id, {unit.cell.x + d.x, unit.cell.y + d.y});
  }

  // Half the time the cell of the reach nearest to the nearest enemy, else any.
  rules::Cell Towards(const rules::GameState& state, const rules::Unit& unit, const rules::Reach& reach) {
    const auto& cells = reach.Cells();
    if (random_.Below(2) == 0) return cells[static_cast<size_t>(random_.Below(static_cast<int>(cells.size())))].cell;
    const rules::Unit* nearest = nullptr;
    for (const rules::Unit& other : state.units) {
      if (other.player == unit.player) continue;
      if (nearest == nullptr || rules::GridDistance(unit.cell, other.cell) < rules::GridDistance(unit.cell, nearest->cell)) {
        nearest = &other;
      }
    }
    rules::Cell best = cells.front().cell;
    if (nearest == nullptr) return best;
    for (const rules::ReachCell& cell : cells) {
      if (rules::GridDistance(cell.cell, nearest->cell) < rules::GridDistance(best, nearest->cell)) best = cell.cell;
    }
    return best;
  }

  rules::GameRandom random_;
};

}  // namespace tarvel::saves::test
