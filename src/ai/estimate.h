// What a computer player expects of a blow, a spell and a unit: the averages it scores its
// candidate actions with. Every figure is worked out from the rules' numbers over the whole
// range of a roll, so it is exact for the rules as they stand and never draws a number.
#pragma once

#include "rules/game_state.h"

namespace tarvel::ai {

// A blow's damage averaged over its roll, capped at what the target has left, and the chance
// that it kills.
struct BlowOdds {
  double damage = 0;
  double kill = 0;
};

// The defence of a unit of that kind standing in the cell (rocky sand adds to it).
int DefenceAt(const rules::GameState& state, rules::UnitKind kind, rules::Cell cell);
// A blow of a unit of the attacking kind against a defence, on a target with hp left.
BlowOdds Blow(rules::UnitKind attacker, int defence, int hp);
// A damaging spell's odds against a target with hp left (its damage ignores defence).
BlowOdds SpellBlow(rules::Spell spell, int hp);

// An attack of the attacker from the cell `from` on the target, with the strike back a
// melee attack gets from a target that survives it.
struct AttackOdds {
  BlowOdds blow;
  BlowOdds strikeBack;  // zero for a shot
  double leech = 0;     // a necromancer's expected healing
};
AttackOdds Attack(const rules::GameState& state, const rules::Unit& attacker, rules::Cell from,
                  const rules::Unit& target);

// How much a unit is worth to the side that loses it, in the points candidates are scored in.
// An enemy hero is worth its whole side and more: its death takes every unit of its player off
// the map and puts the player out of the game.
double EnemyWorth(const rules::GameState& state, const rules::Unit& unit);
// What the player's own unit is worth to it: its whole life (damage counts as that share of
// it), and beyond that its death. The hero's death loses the game, so it counts far more.
double OwnWorth(const rules::Unit& unit);
double DeathWorth(const rules::Unit& unit);

}  // namespace tarvel::ai
