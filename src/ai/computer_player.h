// A computer player: it takes its turn as a human would, one action at a time through the
// rules' own Refusal and Apply, so it can never do what the rules do not allow. Each action is
// the best scored of the candidates (attacks, walks towards a goal, spells) while one scores
// above waiting; then it ends its turn. It sees only what the rules let its player see, keeps
// nothing between calls and draws no random number, so the same game gives the same moves.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "rules/actions.h"
#include "rules/game_state.h"

namespace tarvel::ai {

// A candidate action and what it is worth to the current player; waiting is worth 0.
struct Choice {
  rules::Action action;
  double score = 0;
};

// Every candidate of the current player scored, best first (equal scores in a stable order:
// units in the rules' order, then attacks before walks, cells in the reach's order). They are
// not yet checked against the rules.
std::vector<Choice> Candidates(const rules::GameState& state);

// The next action of the current player: the best candidate the rules allow while one scores
// above waiting, EndTurn after that; nullopt once the game is won.
std::optional<rules::Action> NextAction(const rules::GameState& state);

// Plays the current player's whole turn, EndTurn included, calling `observe` after each
// action carried out; the number of actions.
using ActionObserver = std::function<void(const rules::Action&, const rules::ActionResult&)>;
int PlayTurn(rules::GameState& state, const ActionObserver& observe = nullptr);

// More actions than this in one turn end it: a guard for a rules' change that would let an
// action leave everything as it was.
inline constexpr int kMaxActionsPerTurn = 200;

}  // namespace tarvel::ai
