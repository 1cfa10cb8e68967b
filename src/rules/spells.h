// Spells: a hero with mana enough casts one a turn at a unit within the spell's range, after
// which it may still move but not attack.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/actions.h"

namespace tarvel::rules {

// The units the hero may cast the spell at now, in the order of the unit list: enemies it sees
// for Fireball and Frost, its player's hurt units (itself too) for Healing, all within range.
// Empty when it may not cast it (not a hero, not its turn, cast already, too little mana).
std::vector<int> SpellTargets(const GameState& state, int heroId, Spell spell);
// Why the hero may not cast the spell at the cell now; nullopt when it may.
std::optional<std::string> CastRefusal(const GameState& state, int heroId, Spell spell, Cell target);
// The cast, allowed: mana spent, the effect on the unit in the cell.
void Cast(GameState& state, int heroId, Spell spell, Cell target, ActionResult& result);

}  // namespace tarvel::rules
