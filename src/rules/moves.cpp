#include "rules/moves.h"

#include <algorithm>

#include "rules/reach.h"
#include "rules/sight.h"

namespace tarvel::rules {

namespace {

// The chest in the cell opens: it leaves the map, the unit is healed fully and its hero gains
// mana.
void OpenChest(GameState& state, Unit& unit, ActionResult& result) {
  state.things[static_cast<size_t>(state.Index(unit.cell))] = Thing::None;
  unit.hp = unit.maxHp;
  if (Unit* hero = state.FindUnit(state.players[static_cast<size_t>(unit.player)].heroId)) {
    hero->mana = std::min(hero->maxMana, hero->mana + kChestMana);
  }
  result.chestOpened = unit.cell;
}

}  // namespace

std::optional<std::string> MoveRefusal(const GameState& state, int unitId, Cell to) {
  const Unit* unit = state.FindUnit(unitId);
  if (!MayAct(state, unit)) return "That unit is not yours to move.";
  if (unit->mp <= 0) return "The unit has no moves left.";
  if (MovementEnded(state, *unit)) return "The unit stopped next to an enemy and cannot move on this turn.";
  if (!state.InMap(to)) return "The map ends there.";
  if (to == unit->cell) return "The unit is already there.";
  if (!EverSeen(state, unit->player, to)) return "That place has not been explored.";
  if (state.Blocked(to)) return "Something stands in the way.";
  if (const Unit* other = state.UnitAt(to); other != nullptr && (other->player == unit->player || Sees(state, unit->player, to))) {
    return other->player == unit->player ? "A unit of yours stands there." : "An enemy stands there.";
  }
  const Reach reach(state, unitId);
  if (reach.Contains(to)) return std::nullopt;
  if (GridDistance(unit->cell, to) == 1) return "Not enough moves left for that step.";
  return "The unit cannot get there this turn.";
}

void Walk(GameState& state, int unitId, Cell to, ActionResult& result) {
  const std::vector<Cell> path = Reach(state, unitId).PathTo(to);
  Unit* unit = state.FindUnit(unitId);
  const UndoStep before{unitId, unit->cell, unit->mp};
  bool undoable = true;
  for (const Cell& cell : path) {
    // The path was planned through what the player saw: a unit in the way now is one it did
    // not see, and the walk ends before it.
    if (state.UnitAt(cell) != nullptr) {
      result.stoppedByUnseen = true;
      break;
    }
    unit->mp -= StepCost(state.TerrainAt(cell));
    unit->cell = cell;
    result.walked.push_back(cell);
    if (state.ThingAt(cell) == Thing::Chest) {
      OpenChest(state, *unit, result);
      undoable = false;
    }
    if (UpdateExplored(state, unit->player)) undoable = false;
    // Next to an enemy only now seen: the zone of control ends the walk here.
    if (!(cell == path.back()) && NextToSeenEnemy(state, unit->player, cell)) {
      result.stoppedByUnseen = true;
      break;
    }
  }
  if (result.stoppedByUnseen) undoable = false;  // the walk found out where an enemy stands
  if (!undoable) {
    state.undo.clear();
  } else if (!result.walked.empty()) {
    state.undo.push_back(before);
  }
}

std::optional<std::string> UndoRefusal(const GameState& state) {
  if (state.Over()) return "The game is over.";
  if (state.undo.empty()) return "There is no move to take back.";
  const UndoStep& step = state.undo.back();
  const Unit* unit = state.FindUnit(step.unitId);
  if (!MayAct(state, unit) || state.UnitAt(step.from) != nullptr) return "That move cannot be taken back.";
  return std::nullopt;
}

void TakeBack(GameState& state) {
  const UndoStep step = state.undo.back();
  state.undo.pop_back();
  Unit* unit = state.FindUnit(step.unitId);
  unit->cell = step.from;
  unit->mp = step.mpBefore;
}

}  // namespace tarvel::rules
