#include "game/computer_turns.h"

#include "ai/computer_player.h"
#include "game/custom_game.h"

namespace tarvel {

bool TComputerTurns::Playing() const { return game_ != nullptr && game_->Active() && !game_->State().Over() && !game_->HumanTurn(); }

std::optional<bool> TComputerTurns::Step() {
  if (!Playing()) return std::nullopt;
  const rules::GameState& state = game_->State();
  if (state.turn != turn_seat_ || state.day != turn_day_) {
    turn_seat_ = state.turn;
    turn_day_ = state.day;
    actions_ = 0;
  }
  std::optional<rules::Action> action = ai::NextAction(state);
  if (!action) return std::nullopt;
  // A turn that would go on for ever (a rules' change that lets an action change nothing)
  // is ended.
  if (++actions_ >= ai::kMaxActionsPerTurn) action = rules::EndTurnAction();
  // Under the fog of war only what the watching player sees is shown: the view does not go
  // to a unit it cannot see, nor its window tell that unit's numbers.
  bool seen = false;
  if (const rules::Unit* unit = state.FindUnit(action->unitId); unit != nullptr && action->kind != rules::ActionKind::EndTurn) {
    seen = game_->InSight(unit->cell) || (action->kind != rules::ActionKind::Attack && game_->InSight(action->target));
    if (seen && game_->ShownUnit(unit->id) != nullptr) game_->Select(unit->id, true);  // the view follows it
  }
  const rules::ActionResult result = game_->Act(*action);
  if (!result.done && action->kind != rules::ActionKind::EndTurn) game_->Act(rules::EndTurnAction());
  return seen;
}

void TComputerTurns::PlayRest() {
  const int seat = game_->State().turn;
  const int day = game_->State().day;
  while (Playing() && game_->State().turn == seat && game_->State().day == day) {
    if (!Step().has_value()) break;
  }
  game_->FinishWalk();
  waiting_ = false;
}

void TComputerTurns::Tick(uint32_t now) {
  if (!Playing()) {
    waiting_ = false;
    return;
  }
  // A window over the game (the options, a question) holds the computer player too.
  if (game_->InputAllowed && !game_->InputAllowed()) return;
  if (!Shown) {
    PlayRest();
    return;
  }
  if (!waiting_) {
    waiting_ = true;
    due_ = now + kTurnPauseMs;
    return;
  }
  // Each action after the last one was shown (its walk, its fight's numbers) and a moment to
  // see it.
  if (game_->Animating()) {
    due_ = now + kActionPauseMs;
    return;
  }
  if (static_cast<int32_t>(now - due_) < 0) return;
  // The next action the watching player sees, those it cannot see done at once before it.
  const int seat = game_->State().turn;
  const int day = game_->State().day;
  while (Playing() && game_->State().turn == seat && game_->State().day == day) {
    const std::optional<bool> seen = Step();
    if (!seen.has_value() || *seen) break;
  }
  due_ = now + kActionPauseMs;
  if (game_->State().turn != seat || game_->State().day != day) waiting_ = false;
}

bool TComputerTurns::Hurry(const TVMSG& msg) {
  if (!Shown || !Playing()) return false;
  if (msg.Code != VM_KEYDOWN && msg.Code != VM_MOUSEDOWN) return false;
  if (game_->InputAllowed && !game_->InputAllowed()) return false;
  PlayRest();
  return true;
}

}  // namespace tarvel
