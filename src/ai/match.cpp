#include "ai/match.h"

#include <algorithm>
#include <string>

#include "ai/computer_player.h"

namespace tarvel::ai {

namespace {

// The least distance along the grid between units of different players; -1 when no two
// players have units.
int NearestEnemies(const rules::GameState& state) {
  int best = -1;
  for (size_t i = 0; i < state.units.size(); ++i) {
    for (size_t j = i + 1; j < state.units.size(); ++j) {
      if (state.units[i].player == state.units[j].player) continue;
      const int d = rules::GridDistance(state.units[i].cell, state.units[j].cell);
      if (best < 0 || d < best) best = d;
    }
  }
  return best;
}

// Watches for a stall day by day.
class StallWatch {
 public:
  void Blow() { blowToday_ = true; }
  // At the start of a new day.
  void DayBegins(const rules::GameState& state) {
    const int nearest = NearestEnemies(state);
    if (nearest < 0 || blowToday_ || nearest < nearest_) {
      quietFrom_ = state.day;
    } else if (!stallFrom_ && state.day - quietFrom_ >= kStallDays) {
      stallFrom_ = quietFrom_;
    }
    if (nearest >= 0 && (nearest < nearest_ || blowToday_)) nearest_ = nearest;
    blowToday_ = false;
  }
  std::optional<int> StallFrom() const { return stallFrom_; }

 private:
  bool blowToday_ = false;
  int nearest_ = 1 << 30;
  int quietFrom_ = 1;
  std::optional<int> stallFrom_;
};

}  // namespace

rules::GameSetup MatchGameSetup(const MatchSetup& setup) {
  static constexpr int32_t kColors[rules::kMaxPlayers] = {0x0000C0, 0xC00000, 0x00A000, 0x00C0D0, 0xA000A0};
  rules::GameSetup game;
  game.seed = setup.seed;
  game.size = setup.size;
  game.fog = setup.fog;
  const int players = std::clamp(setup.players, 1, rules::kMaxPlayers);
  for (int seat = 0; seat < players; ++seat) {
    rules::PlayerSetup player;
    player.name = "Seat " + std::to_string(seat + 1);
    player.color = kColors[seat];
    player.human = setup.passiveSeat && *setup.passiveSeat == seat;
    game.players.push_back(player);
  }
  return game;
}

MatchResult PlayMatch(const MatchSetup& setup, MatchObserver* observer) {
  rules::GameState state = rules::NewGame(MatchGameSetup(setup));
  if (observer != nullptr) observer->GameBegins(state);
  MatchResult result;
  StallWatch stall;
  while (!state.Over() && state.day <= setup.days && state.players.size() > 1) {
    if (observer != nullptr) observer->TurnBegins(state);
    const int day = state.day;
    const int seat = state.turn;
    int actions = 0;
    auto done = [&](const rules::Action& action, const rules::ActionResult& outcome) {
      if (action.kind != rules::ActionKind::EndTurn && outcome.done) ++result.moves;
      if (!outcome.hits.empty() || (outcome.cast == rules::Spell::Fireball && outcome.spellAmount > 0)) stall.Blow();
      if (observer != nullptr) observer->ActionDone(state, action, outcome);
    };
    if (setup.passiveSeat && *setup.passiveSeat == state.turn) {
      const rules::Action end = rules::EndTurnAction();
      const rules::ActionResult outcome = rules::Apply(state, end);
      actions = 1;
      done(end, outcome);
    } else {
      actions = PlayTurn(state, done);
    }
    ++result.turns;
    if (observer != nullptr) observer->TurnEnds(state, actions);
    if (state.day != day) stall.DayBegins(state);
    // A turn that did not pass (the rules refused to end it) would come round for ever.
    if (!state.Over() && state.turn == seat && state.day == day) break;
  }
  result.winner = state.winner;
  result.day = std::min(state.day, setup.days);
  result.stallFrom = stall.StallFrom();
  return result;
}

}  // namespace tarvel::ai
