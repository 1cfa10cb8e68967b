// Fights: a blow and its answer.
#pragma once

#include <optional>
#include <string>

#include "rules/actions.h"

namespace tarvel::rules {

// Why the unit may not attack the target now; nullopt when it may.
std::optional<std::string> AttackRefusal(const GameState& state, int unitId, int targetId);
// The attack, allowed: the blow, the target's answer to a melee blow it survives, deaths.
// The attacker's moves end; nothing before it can be taken back.
void Fight(GameState& state, int attackerId, int targetId, ActionResult& result);
// The defence of the unit where it stands (rocky sand adds to it).
int DefenceOf(const GameState& state, const Unit& unit);
// Damage before defence never falls below the minimum: the blow's damage to the target.
int DamageOf(int roll, int defence);

}  // namespace tarvel::rules
