#include "game/computer_turns.h"

#include "ai/computer_player.h"
#include "game/custom_game.h"

namespace tarvel {

bool TComputerTurns::Playing() const { return game_ != nullptr && game_->Active() && !game_->State().Over() && !game_->HumanTurn(); }

bool TComputerTurns::Step() {
  if (!Playing()) return false;
  const rules::GameState& state = game_->State();
  if (state.turn != turn_seat_ || state.day != turn_day_) {
    turn_seat_ = state.turn;
    turn_day_ = state.day;
    actions_ = 0;
  }
  std::optional<rules::Action> action = ai::NextAction(state);
  if (!action) return false;
  // A turn that would go on for ever (a rules' change that lets an action change nothing)
  // is ended.
  if (++actions_ >= ai::kMaxActionsPerTurn) action = rules::EndTurnAction();
  if (action->kind != rules::ActionKind::EndTurn && game_->ShownUnit(action->unitId) != nullptr) {
    game_->Select(action->unitId, true);  // the view follows the unit that acts
  }
  const rules::ActionResult result = game_->Act(*action);
  if (!result.done && action->kind != rules::ActionKind::EndTurn) game_->Act(rules::EndTurnAction());
  return true;
}

void TComputerTurns::PlayRest() {
  const int seat = game_->State().turn;
  const int day = game_->State().day;
  while (Playing() && game_->State().turn == seat && game_->State().day == day) {
    if (!Step()) break;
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
  const int seat = game_->State().turn;
  const int day = game_->State().day;
  Step();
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
