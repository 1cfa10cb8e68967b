// A game of computer players from its first day to a winner or a last day, with nothing shown:
// what the match tool, the tests and the benchmarks play. A seat may be passive (it only ends
// its turns), to measure a computer player against a player who never moves.
#pragma once

#include <cstdint>
#include <optional>

#include "rules/actions.h"
#include "rules/game_state.h"
#include "rules/setup.h"

namespace tarvel::ai {

struct MatchSetup {
  uint32_t seed = 1;
  int size = rules::kMinMapSize;
  int players = 2;
  bool fog = false;
  int days = 100;                   // the game is called off when this day is over
  std::optional<int> passiveSeat;   // that seat only ends its turns
};

// The wizard's choices for a match: computer players "Seat 1", "Seat 2", ... (a passive seat
// is marked human), each in its own colour.
rules::GameSetup MatchGameSetup(const MatchSetup& setup);

// Sees every step of a match; the default does nothing.
class MatchObserver {
 public:
  virtual ~MatchObserver() = default;
  virtual void GameBegins(const rules::GameState&) {}
  virtual void TurnBegins(const rules::GameState&) {}
  virtual void TurnEnds(const rules::GameState&, int /*actions*/) {}
  virtual void ActionDone(const rules::GameState&, const rules::Action&, const rules::ActionResult&) {}
};

struct MatchResult {
  std::optional<int> winner;  // the seat, when one won
  int day = 0;                // the day it was won, or the last day played
  int moves = 0;              // actions carried out, EndTurn left out
  int turns = 0;
  // Ten days running in which no blow fell and the nearest two enemies came no nearer, while
  // two players still had units: the first day of such a spell, when there was one.
  std::optional<int> stallFrom;
};

// Plays the match out: until a winner, or the end of setup.days.
MatchResult PlayMatch(const MatchSetup& setup, MatchObserver* observer = nullptr);

// The days without a blow and without the nearest enemies coming nearer that count as a stall.
inline constexpr int kStallDays = 10;

}  // namespace tarvel::ai
