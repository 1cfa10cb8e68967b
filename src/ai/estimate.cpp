#include "ai/estimate.h"

#include <algorithm>

namespace tarvel::ai {

using rules::Numbers;
using rules::UnitKind;

namespace {

// The worth of the kinds to their side, roughly what each adds to a fight.
constexpr double kKindWorth[rules::kUnitKindCount] = {40, 30, 26, 26, 24};
// A hero's life to its own player, and its death beyond that, which ends the game for it.
constexpr double kOwnHeroWorth = 120;
constexpr double kOwnHeroDeath = 500;
// An enemy hero's death puts a player out: worth this beyond its side's units.
constexpr double kHeroBounty = 150;

BlowOdds RollOdds(int lo, int hi, int defence, int hp) {
  BlowOdds odds;
  if (hi < lo || hp <= 0) return odds;
  const double share = 1.0 / (hi - lo + 1);
  for (int roll = lo; roll <= hi; ++roll) {
    const int damage = std::max(rules::kMinDamage, roll - defence);
    odds.damage += share * std::min(damage, hp);
    if (damage >= hp) odds.kill += share;
  }
  return odds;
}

}  // namespace

int DefenceAt(const rules::GameState& state, UnitKind kind, rules::Cell cell) {
  const int rocky = state.InMap(cell) && state.TerrainAt(cell) == rules::Terrain::RockySand ? rules::kRockySandDefence : 0;
  return Numbers(kind).defence + rocky;
}

BlowOdds Blow(UnitKind attacker, int defence, int hp) {
  const rules::KindNumbers& numbers = Numbers(attacker);
  return RollOdds(numbers.attackMin, numbers.attackMax, defence, hp);
}

BlowOdds SpellBlow(rules::Spell spell, int hp) {
  const rules::SpellNumbers& numbers = Numbers(spell);
  return RollOdds(numbers.minimum, numbers.maximum, 0, hp);
}

AttackOdds Attack(const rules::GameState& state, const rules::Unit& attacker, rules::Cell from,
                  const rules::Unit& target) {
  AttackOdds odds;
  odds.blow = Blow(attacker.kind, DefenceAt(state, target.kind, target.cell), target.hp);
  if (attacker.kind == UnitKind::Necromancer) {
    odds.leech = std::min<double>(odds.blow.damage / rules::kNecromancerLeechDivisor, attacker.maxHp - attacker.hp);
  }
  if (rules::GridDistance(from, target.cell) == 1) {
    const BlowOdds back = Blow(target.kind, DefenceAt(state, attacker.kind, from), attacker.hp);
    const double survives = 1.0 - odds.blow.kill;
    odds.strikeBack.damage = survives * back.damage;
    odds.strikeBack.kill = survives * back.kill;
  }
  return odds;
}

double EnemyWorth(const rules::GameState& state, const rules::Unit& unit) {
  if (unit.kind != UnitKind::Hero) return kKindWorth[static_cast<int>(unit.kind)];
  double side = kHeroBounty;
  for (const rules::Unit& other : state.units) {
    if (other.player == unit.player) side += kKindWorth[static_cast<int>(other.kind)];
  }
  return side;
}

double OwnWorth(const rules::Unit& unit) {
  return unit.kind == UnitKind::Hero ? kOwnHeroWorth : kKindWorth[static_cast<int>(unit.kind)];
}

double DeathWorth(const rules::Unit& unit) {
  return unit.kind == UnitKind::Hero ? kOwnHeroDeath : 0.5 * kKindWorth[static_cast<int>(unit.kind)];
}

}  // namespace tarvel::ai
