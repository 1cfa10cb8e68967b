// The custom game's own random generator. Its whole state is one plain 64-bit value, so a
// saved game carries it and a loaded game draws the same numbers as the game it was saved
// from. The demonstration keeps the program's shared generator; nothing here touches it.
#pragma once

#include <cstdint>

namespace tarvel::rules {

class GameRandom {
 public:
  GameRandom() = default;
  // The same seed always gives the same sequence.
  explicit GameRandom(uint64_t seed);

  // The next 32 random bits.
  uint32_t Next();
  // A number in 0 to n - 1; 0 when n <= 0.
  int Below(int n);
  // A number in lo to hi, both included; lo when hi < lo.
  int Range(int lo, int hi);

  // The whole state, for saves; SetState(State()) changes nothing.
  uint64_t State() const { return state_; }
  void SetState(uint64_t state) { state_ = state; }

  friend bool operator==(const GameRandom&, const GameRandom&) = default;

 private:
  uint64_t state_ = 0;
};

}  // namespace tarvel::rules
