#include "rules/game_state.h"

#include <iterator>

#include "platform/core/strings.h"

namespace tarvel::rules {

const Unit* GameState::UnitAt(Cell c) const {
  for (const Unit& unit : units) {
    if (unit.cell == c) return &unit;
  }
  return nullptr;
}

Unit* GameState::UnitAt(Cell c) { return const_cast<Unit*>(static_cast<const GameState*>(this)->UnitAt(c)); }

const Unit* GameState::FindUnit(int id) const {
  for (const Unit& unit : units) {
    if (unit.id == id) return &unit;
  }
  return nullptr;
}

Unit* GameState::FindUnit(int id) { return const_cast<Unit*>(static_cast<const GameState*>(this)->FindUnit(id)); }

std::optional<Thing> ThingNamed(const std::string& name) {
  for (int i = 1; i < static_cast<int>(std::size(kThingNames)); ++i) {
    if (SameText(name, kThingNames[i])) return static_cast<Thing>(i);
  }
  return std::nullopt;
}

}  // namespace tarvel::rules
