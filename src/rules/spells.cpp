#include "rules/spells.h"

#include <algorithm>

#include "rules/reach.h"
#include "rules/sight.h"
#include "rules/turns.h"

namespace tarvel::rules {

namespace {

// Why the hero may not cast the spell at all now; nullopt when it may, at some target.
std::optional<std::string> CasterRefusal(const GameState& state, const Unit* hero, Spell spell) {
  if (!MayAct(state, hero)) return "That unit is not yours to move.";
  if (hero->kind != UnitKind::Hero) return "Only a hero casts spells.";
  if (static_cast<int>(spell) >= kSpellCount) return "There is no such spell.";
  if (hero->castThisTurn) return "The hero has cast a spell this turn already.";
  if (hero->mana < Numbers(spell).mana) return "The hero has not enough mana for that spell.";
  return std::nullopt;
}

// Why the unit is no target of the spell the hero may cast; nullopt when it is one.
std::optional<std::string> TargetRefusal(const GameState& state, const Unit& hero, Spell spell, const Unit* target) {
  if (target == nullptr || (target->player != hero.player && !Sees(state, hero.player, target->cell))) {
    return "There is no one there to cast the spell at.";
  }
  if (spell == Spell::Healing && target->player != hero.player) return "Healing is cast at a unit of your own.";
  if (spell != Spell::Healing && target->player == hero.player) return "That spell is cast at an enemy.";
  if (GridDistance(hero.cell, target->cell) > Numbers(spell).range) return "That is out of the spell's range.";
  if (spell == Spell::Healing && target->hp >= target->maxHp) return "That unit is not hurt.";
  return std::nullopt;
}

}  // namespace

std::vector<int> SpellTargets(const GameState& state, int heroId, Spell spell) {
  std::vector<int> targets;
  const Unit* hero = state.FindUnit(heroId);
  if (CasterRefusal(state, hero, spell)) return targets;
  for (const Unit& unit : state.units) {
    if (!TargetRefusal(state, *hero, spell, &unit)) targets.push_back(unit.id);
  }
  return targets;
}

std::optional<std::string> CastRefusal(const GameState& state, int heroId, Spell spell, Cell target) {
  const Unit* hero = state.FindUnit(heroId);
  if (auto why = CasterRefusal(state, hero, spell)) return why;
  return TargetRefusal(state, *hero, spell, state.InMap(target) ? state.UnitAt(target) : nullptr);
}

void Cast(GameState& state, int heroId, Spell spell, Cell target, ActionResult& result) {
  Unit* hero = state.FindUnit(heroId);
  const SpellNumbers& numbers = Numbers(spell);
  hero->mana -= numbers.mana;
  hero->castThisTurn = true;
  state.undo.clear();
  result.cast = spell;
  result.castAt = target;
  Unit* unit = state.UnitAt(target);
  switch (spell) {
    case Spell::Fireball:
      result.spellAmount = state.random.Range(numbers.minimum, numbers.maximum);
      unit->hp -= std::min(unit->hp, result.spellAmount);
      if (unit->hp <= 0) RemoveUnit(state, unit->id, result);
      break;
    case Spell::Frost:
      unit->frozen = true;
      break;
    case Spell::Healing:
      result.spellAmount = std::min(unit->maxHp - unit->hp, state.random.Range(numbers.minimum, numbers.maximum));
      unit->hp += result.spellAmount;
      break;
  }
}

}  // namespace tarvel::rules
