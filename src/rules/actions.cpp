#include "rules/actions.h"

#include "rules/fights.h"
#include "rules/moves.h"
#include "rules/reach.h"
#include "rules/sight.h"
#include "rules/spells.h"
#include "rules/turns.h"

namespace tarvel::rules {

Action StepAction(int unitId, Cell to) { return {ActionKind::Step, unitId, to, 0, Spell::Fireball}; }
Action MoveAction(int unitId, Cell to) { return {ActionKind::MoveTo, unitId, to, 0, Spell::Fireball}; }
Action AttackAction(int unitId, int targetId) { return {ActionKind::Attack, unitId, {}, targetId, Spell::Fireball}; }
Action CastAction(int heroId, Spell spell, Cell target) { return {ActionKind::Cast, heroId, target, 0, spell}; }
Action EndTurnAction() { return {ActionKind::EndTurn, 0, {}, 0, Spell::Fireball}; }
Action UndoAction() { return {ActionKind::Undo, 0, {}, 0, Spell::Fireball}; }

namespace {

// The enemy a step towards the cell would attack: one the unit's player sees there.
const Unit* EnemyStepTarget(const GameState& state, const Unit& unit, Cell to) {
  if (!state.InMap(to)) return nullptr;
  const Unit* other = state.UnitAt(to);
  if (other == nullptr || other->player == unit.player || !Sees(state, unit.player, to)) return nullptr;
  return other;
}

}  // namespace

std::optional<std::string> Refusal(const GameState& state, const Action& action) {
  if (state.Over()) return "The game is over.";
  if (state.turn < 0 || state.turn >= static_cast<int>(state.players.size())) return "No player has the turn.";
  switch (action.kind) {
    case ActionKind::Step: {
      const Unit* unit = state.FindUnit(action.unitId);
      if (!MayAct(state, unit)) return "That unit is not yours to move.";
      if (GridDistance(unit->cell, action.target) != 1) return "A step goes to a neighbouring cell.";
      if (const Unit* enemy = EnemyStepTarget(state, *unit, action.target)) {
        return AttackRefusal(state, unit->id, enemy->id);
      }
      return MoveRefusal(state, action.unitId, action.target);
    }
    case ActionKind::MoveTo:
      return MoveRefusal(state, action.unitId, action.target);
    case ActionKind::Attack:
      return AttackRefusal(state, action.unitId, action.targetId);
    case ActionKind::Cast:
      return CastRefusal(state, action.unitId, action.spell, action.target);
    case ActionKind::EndTurn:
      return std::nullopt;
    case ActionKind::Undo:
      return UndoRefusal(state);
  }
  return "That is not an action of the game.";
}

ActionResult Apply(GameState& state, const Action& action) {
  ActionResult result;
  if (auto why = Refusal(state, action)) {
    result.refusal = *why;
    return result;
  }
  switch (action.kind) {
    case ActionKind::Step:
      if (const Unit* enemy = EnemyStepTarget(state, *state.FindUnit(action.unitId), action.target)) {
        Fight(state, action.unitId, enemy->id, result);
      } else {
        Walk(state, action.unitId, action.target, result);
      }
      break;
    case ActionKind::MoveTo:
      Walk(state, action.unitId, action.target, result);
      break;
    case ActionKind::Attack:
      Fight(state, action.unitId, action.targetId, result);
      break;
    case ActionKind::Cast:
      Cast(state, action.unitId, action.spell, action.target, result);
      break;
    case ActionKind::EndTurn:
      PassTurn(state, result);
      break;
    case ActionKind::Undo:
      TakeBack(state);
      break;
  }
  result.done = true;
  // A player whose hero fell in its own turn (struck back) hands the turn on.
  if (!state.Over() && state.players[static_cast<size_t>(state.turn)].defeated) {
    PassTurn(state, result);
  }
  return result;
}

bool HasMovesLeft(const GameState& state) {
  if (state.Over()) return false;
  Reach reach;
  for (const Unit& unit : state.units) {
    if (unit.player != state.turn) continue;
    reach.Compute(state, unit.id);
    if (!reach.Cells().empty() || !AttackTargets(state, unit.id).empty()) return true;
  }
  return false;
}

std::vector<int> UnitsOf(const GameState& state, int seat) {
  std::vector<int> ids;
  if (seat < 0 || seat >= static_cast<int>(state.players.size())) return ids;
  const int heroId = state.players[static_cast<size_t>(seat)].heroId;
  if (state.FindUnit(heroId) != nullptr) ids.push_back(heroId);
  for (const Unit& unit : state.units) {
    if (unit.player == seat && unit.id != heroId) ids.push_back(unit.id);
  }
  return ids;
}

}  // namespace tarvel::rules
