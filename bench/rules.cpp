// The custom game's rules beside a frame memcpy of 800 x 600 at 32 bits: the reach of a
// 6-MP elf in the open middle of a 100 x 100 map, with and without fog, into a reused object
// and into a new one; making a 100 x 100 map, and a whole new game of five on it. After the
// run the ratios are printed, and the map's time in milliseconds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "rules/actions.h"
#include "rules/reach.h"
#include "rules/setup.h"

namespace {

using namespace tarvel::rules;

void BM_FrameMemcpy(benchmark::State& state) {
  const size_t bytes = size_t{800} * 600 * 4;
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

// A game of five on 100 x 100 in seat 1's turn, one of its elves moved to the free cell
// nearest the middle, where the most cells are in reach; under fog the map is explored.
struct ElfInTheOpen {
  explicit ElfInTheOpen(bool fog) {
    GameSetup setup;
    setup.seed = 20270102;
    setup.size = 100;
    setup.fog = fog;
    for (int i = 0; i < 5; ++i) setup.players.push_back({"P" + std::to_string(i), i, true, false});
    game = NewGame(setup);
    game.turn = 1;
    StartTurn(game);
    for (Unit& unit : game.units) {
      if (unit.player == 1 && unit.kind == UnitKind::Elf) elf = unit.id;
    }
    for (Player& player : game.players) std::fill(player.explored.begin(), player.explored.end(), 1);
    int best = 0;
    Cell middle{50, 50};
    for (int y = 40; y < 60; ++y) {
      for (int x = 40; x < 60; ++x) {
        const Cell c{x, y};
        if (game.Blocked(c) || game.UnitAt(c) != nullptr) continue;
        game.FindUnit(elf)->cell = c;
        const int cells = static_cast<int>(Reach(game, elf).Cells().size());
        if (cells > best) {
          best = cells;
          middle = c;
        }
      }
    }
    game.FindUnit(elf)->cell = middle;
  }
  GameState game;
  int elf = 0;
};

void BM_Reach6(benchmark::State& state) {
  const ElfInTheOpen position(state.range(0) != 0);
  Reach reach;
  for (auto _ : state) {
    reach.Compute(position.game, position.elf);
    benchmark::DoNotOptimize(reach.Cells().data());
  }
  state.counters["cells"] = static_cast<double>(reach.Cells().size());
}
BENCHMARK(BM_Reach6)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Reach6New(benchmark::State& state) {
  const ElfInTheOpen position(true);
  for (auto _ : state) {
    const Reach reach(position.game, position.elf);
    benchmark::DoNotOptimize(reach.Cells().data());
  }
}
BENCHMARK(BM_Reach6New)->Unit(benchmark::kMicrosecond);

void BM_MakeMap100(benchmark::State& state) {
  uint32_t seed = 1;
  for (auto _ : state) {
    const MadeMap map = MakeMap(seed++, 100, 5);
    benchmark::DoNotOptimize(map.things.data());
  }
}
BENCHMARK(BM_MakeMap100)->Unit(benchmark::kMicrosecond);

void BM_NewGame100(benchmark::State& state) {
  GameSetup setup;
  setup.size = 100;
  for (int i = 0; i < 5; ++i) setup.players.push_back({"P" + std::to_string(i), i, true, false});
  for (auto _ : state) {
    ++setup.seed;
    const GameState game = NewGame(setup);
    benchmark::DoNotOptimize(game.units.data());
  }
}
BENCHMARK(BM_NewGame100)->Unit(benchmark::kMicrosecond);

class RatioReporter : public RatioReporterBase {
 public:
  void PrintRatios() const {
    std::printf("\nRatios (rules time / time of a frame memcpy in the same run):\n");
    for (const char* subject : {"BM_Reach6/0", "BM_Reach6/1", "BM_Reach6New", "BM_MakeMap100", "BM_NewGame100"}) {
      Ratio(subject, "BM_FrameMemcpy");
    }
    // The reach is a hundredth of a frame's memcpy or less; the map 20 ms or less.
    const double frame = FastestTime("BM_FrameMemcpy");  // microseconds
    if (frame > 0) {
      for (const char* reach : {"BM_Reach6/0", "BM_Reach6/1", "BM_Reach6New"}) {
        std::printf("  %-26s = %5.2f %% of a frame memcpy\n", reach, 100 * FastestTime(reach) / frame);
      }
    }
    std::printf("  %-26s = %5.2f ms\n", "BM_MakeMap100", FastestTime("BM_MakeMap100") / 1000);
    std::printf("  %-26s = %5.2f ms\n", "BM_NewGame100", FastestTime("BM_NewGame100") / 1000);
  }
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!RunWithRatios(argc, argv, reporter)) return 1;
  benchmark::Shutdown();
  return 0;
}
