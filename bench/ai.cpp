// A computer player's turn on a 100 x 100 map with five players of six units each, beside a
// memcpy of one 800 x 600 frame at 32 bits: a turn is played within a frame when the game
// shows none of it, so it must stay well within one. The positions are the turns' starts of
// one seeded game from day 1 to the day it is won (or day 60), marching and fighting both.
// BM_ComputerTurn plays them in turn; after the run the median and worst turn over all the
// positions are printed (each the fastest of three plays), and the ratio to the frame memcpy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ai/computer_player.h"
#include "ai/match.h"
#include "ratio_reporter.h"

namespace {

using namespace tarvel;

constexpr int kFrameBytes = 800 * 600 * 4;

// Every turn's starting state of the seeded game.
class TurnStarts : public ai::MatchObserver {
 public:
  void TurnBegins(const rules::GameState& state) override { states.push_back(state); }
  std::vector<rules::GameState> states;
};

const std::vector<rules::GameState>& Positions() {
  static const std::vector<rules::GameState> positions = [] {
    ai::MatchSetup setup;
    setup.seed = 7;
    setup.size = 100;
    setup.players = 5;
    setup.fog = false;
    setup.days = 60;
    TurnStarts starts;
    ai::PlayMatch(setup, &starts);
    return starts.states;
  }();
  return positions;
}

void BM_ComputerTurn(benchmark::State& st) {
  const std::vector<rules::GameState>& positions = Positions();
  size_t next = 0;
  rules::GameState state;
  for (auto _ : st) {
    st.PauseTiming();
    state = positions[next];
    next = (next + 1) % positions.size();
    st.ResumeTiming();
    benchmark::DoNotOptimize(ai::PlayTurn(state));
  }
}

void BM_FrameMemcpy(benchmark::State& st) {
  std::vector<uint8_t> frame(kFrameBytes, 0x5A);
  std::vector<uint8_t> copy(kFrameBytes);
  for (auto _ : st) {
    std::memcpy(copy.data(), frame.data(), frame.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_ComputerTurn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

// The median and the worst of the turns over all the positions, in milliseconds.
void PrintTurnSpread() {
  const std::vector<rules::GameState>& positions = Positions();
  std::vector<double> times;
  for (const rules::GameState& position : positions) {
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
      rules::GameState state = position;
      const auto start = std::chrono::steady_clock::now();
      ai::PlayTurn(state);
      best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    times.push_back(best);
  }
  std::sort(times.begin(), times.end());
  std::printf("\nComputer turns over %zu positions: median %.3f ms, worst %.3f ms\n", times.size(),
              times[times.size() / 2], times.back());
}

class RatioReporter : public RatioReporterBase {
 public:
  void PrintRatios() const {
    std::printf("\nRatios (time of the subject / time of the yardstick):\n");
    Ratio("BM_ComputerTurn", "BM_FrameMemcpy");
  }
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!RunWithRatios(argc, argv, reporter)) return 1;
  PrintTurnSpread();
  benchmark::Shutdown();
  return 0;
}
