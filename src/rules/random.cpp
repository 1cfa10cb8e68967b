#include "rules/random.h"

namespace tarvel::rules {

GameRandom::GameRandom(uint64_t seed) : state_(seed) {}

uint32_t GameRandom::Next() {
  // SplitMix64: one add and a mix, every state value allowed (0 too).
  state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

int GameRandom::Below(int n) {
  if (n <= 0) return 0;
  // Multiply-shift: no modulo bias worth speaking of for the small n the game uses.
  return static_cast<int>((static_cast<uint64_t>(Next()) * static_cast<uint64_t>(n)) >> 32);
}

int GameRandom::Range(int lo, int hi) {
  if (hi < lo) return lo;
  return lo + Below(hi - lo + 1);
}

}  // namespace tarvel::rules
