#include "rules/fights.h"

#include <algorithm>

#include "rules/reach.h"
#include "rules/turns.h"

namespace tarvel::rules {

namespace {

// One blow of the attacker at the target; true when the target left the map.
bool Blow(GameState& state, int attackerId, int targetId, bool strikeBack, ActionResult& result) {
  Unit* attacker = state.FindUnit(attackerId);
  Unit* target = state.FindUnit(targetId);
  const KindNumbers& numbers = Numbers(attacker->kind);
  Hit hit{attackerId, targetId, 0, 0, false, strikeBack};
  hit.damage = DamageOf(state.random.Range(numbers.attackMin, numbers.attackMax), DefenceOf(state, *target));
  const int taken = std::min(hit.damage, target->hp);
  target->hp -= taken;
  if (attacker->kind == UnitKind::Necromancer) {
    // Healed by half of what the blow took, up to its maximum.
    const int healed = std::min(attacker->maxHp - attacker->hp, taken / kNecromancerLeechDivisor);
    attacker->hp += healed;
    hit.healed = healed;
  }
  hit.killed = target->hp <= 0;
  result.hits.push_back(hit);
  if (hit.killed) RemoveUnit(state, targetId, result);
  return hit.killed;
}

}  // namespace

int DefenceOf(const GameState& state, const Unit& unit) {
  return Numbers(unit.kind).defence + (state.TerrainAt(unit.cell) == Terrain::RockySand ? kRockySandDefence : 0);
}

int DamageOf(int roll, int defence) { return std::max(kMinDamage, roll - defence); }

std::optional<std::string> AttackRefusal(const GameState& state, int unitId, int targetId) {
  const Unit* unit = state.FindUnit(unitId);
  if (!MayAct(state, unit)) return "That unit is not yours to move.";
  const Unit* target = state.FindUnit(targetId);
  if (target == nullptr) return "There is nothing to attack there.";
  if (target->player == unit->player) return "That unit is on your side.";
  if (unit->castThisTurn) return "A hero that cast a spell cannot attack in the same turn.";
  if (unit->mp <= 0) return "The unit has no moves left.";
  const std::vector<int> targets = AttackTargets(state, unitId);
  if (std::find(targets.begin(), targets.end(), targetId) == targets.end()) return "The enemy is out of range.";
  return std::nullopt;
}

void Fight(GameState& state, int attackerId, int targetId, ActionResult& result) {
  Unit* attacker = state.FindUnit(attackerId);
  const bool melee = GridDistance(attacker->cell, state.FindUnit(targetId)->cell) <= 1;
  attacker->mp = 0;
  state.undo.clear();
  if (Blow(state, attackerId, targetId, false, result) || !melee) return;
  // A survivor of a melee blow answers it once; a shot gets no answer.
  Blow(state, targetId, attackerId, true, result);
}

}  // namespace tarvel::rules
