// The computer players' turns in a custom game: when the turn passes to a computer player it
// plays by itself, action by action through the game's own Act, so that its walks and fights
// are shown as a human's are and the view follows the unit that acts. Shown, the actions come
// at a readable pace, each after the last one's walk and fight were shown (under the fog of
// war, those the watching player cannot see at once, and the view stays away from them); a key or a click during such
// a turn shows the rest of it at once. With the moves not shown, a computer player's whole
// turn is done within one frame. A game of computer players only plays itself to its end.
#pragma once

#include <cstdint>
#include <optional>

#include "controls/vmsg.h"

namespace tarvel {

class TCustomGame;

class TComputerTurns {
 public:
  // Plays on the game (not owned; it outlives this object).
  explicit TComputerTurns(TCustomGame* game) : game_(game) {}

  // [Game] ComputerMoves: "shown" (true) or "instant".
  bool Shown = true;

  // Every frame, before the game's own Tick: the next action of a computer player whose turn
  // it is, when its time has come (every action of the turn at once when not shown).
  void Tick(uint32_t now);
  // The player's input during a shown computer turn hurries it: the rest of the turn is done
  // and shown at once. True when the input was taken for that.
  bool Hurry(const TVMSG& msg);
  // A computer player's turn is going on.
  bool Playing() const;

  // The pause before a computer player's turn begins to be shown, and between its actions
  // once the last one was shown (milliseconds of the game's clock).
  static constexpr uint32_t kTurnPauseMs = 600;
  static constexpr uint32_t kActionPauseMs = 350;

 private:
  // One action of the computer player whose turn it is: whether the watching player saw it;
  // nullopt when there was none (the game is over, or the turn is a human's).
  std::optional<bool> Step();
  // The rest of the current computer player's turn, at once.
  void PlayRest();

  TCustomGame* game_;  // not owned
  int turn_seat_ = -1;   // the seat and day of the turn being played, to tell a new turn
  int turn_day_ = 0;
  int actions_ = 0;      // actions of that turn so far
  uint32_t due_ = 0;     // when the next shown action may come
  bool waiting_ = false; // the turn's first pause has been set
};

}  // namespace tarvel
