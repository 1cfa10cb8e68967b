// Saving and loading a 100 x 100 game of five players under the fog of war: the file's bytes
// made (EncodeSave), the whole save (bytes, temporary file, sync, rename: WriteSave), the
// file read (ReadSave: reading, checking, the rules' invariants) and the whole load a player
// waits for (the file read and the game shown: the engine's pictures loaded and its objects
// made for every cell and unit, in the real game started headless from a program folder
// linked to the build's DATA/), beside a memcpy of an 800 x 600 frame at 32 bits. All in
// microseconds, as the ratios take them; after the run the ratios are printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/startup.h"
#include "game/custom_game.h"
#include "game/tarvel3.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/path.h"
#include "platform/system/application.h"
#include "ratio_reporter.h"
#include "rules/actions.h"
#include "rules/setup.h"
#include "saves/save_file.h"

namespace {

using namespace tarvel;

const saves::SavedGame& LargeGame() {
  static const saves::SavedGame game = [] {
    rules::GameSetup setup;
    setup.seed = 4242;
    setup.size = 100;
    setup.fog = true;
    for (int i = 0; i < 5; ++i) setup.players.push_back({"Player " + std::to_string(i + 1), 0x0000FF << i, i == 0, false});
    saves::SavedGame g{rules::NewGame(setup), {}};
    // A few rounds in: every seat has explored around its start.
    for (int i = 0; i < 15; ++i) rules::Apply(g.state, rules::EndTurnAction());
    g.extras.selectedId = g.state.units.front().id;
    return g;
  }();
  return game;
}

// A folder of its own under the temporary folder, for the files the benchmarks write.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "t3-bench-saves-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return folder;
}

void BM_FrameMemcpy(benchmark::State& state) {
  std::vector<uint8_t> from(800 * 600 * 4, 7);
  std::vector<uint8_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

void BM_EncodeSave(benchmark::State& state) {
  const saves::SavedGame& game = LargeGame();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string file = saves::EncodeSave(game, "2027-01-02T15:30:00");
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeSave)->Unit(benchmark::kMicrosecond);

void BM_WriteSave(benchmark::State& state) {
  const saves::SavedGame& game = LargeGame();
  const std::string path = Folder() + "/slot1.sav";
  for (auto _ : state) saves::WriteSave(path, game, "2027-01-02T15:30:00");
}
BENCHMARK(BM_WriteSave)->Unit(benchmark::kMicrosecond);

void BM_ReadSave(benchmark::State& state) {
  const saves::SavedGame& game = LargeGame();
  const std::string path = Folder() + "/slot2.sav";
  saves::WriteSave(path, game, "2027-01-02T15:30:00");
  for (auto _ : state) {
    const saves::SavedGame loaded = saves::ReadSave(path);
    benchmark::DoNotOptimize(loaded.state.units.data());
  }
}
BENCHMARK(BM_ReadSave)->Unit(benchmark::kMicrosecond);

void BM_ReadSaveSummary(benchmark::State& state) {
  const std::string path = Folder() + "/slot3.sav";
  saves::WriteSave(path, LargeGame(), "2027-01-02T15:30:00");
  for (auto _ : state) benchmark::DoNotOptimize(saves::ReadSaveSummary(path).day);
}
BENCHMARK(BM_ReadSaveSummary)->Unit(benchmark::kMicrosecond);

// The build folder's DATA/: beside the programs, one level above this benchmark.
std::filesystem::path FindDataFolder() {
  const std::filesystem::path exe = std::filesystem::path(ExecutablePath()).parent_path();
  for (const std::filesystem::path& folder : {exe, exe.parent_path()}) {
    if (std::filesystem::is_directory(folder / "DATA")) return folder / "DATA";
  }
  return {};
}

void BM_LoadIntoGame(benchmark::State& state) {
  const std::filesystem::path data = FindDataFolder();
  const std::filesystem::path root = std::filesystem::path(Folder()) / "game";
  if (data.empty()) {
    state.SkipWithError("no DATA/ beside the programs: build the game's data first");
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(root, ec);
  if (!std::filesystem::exists(root / "DATA")) std::filesystem::create_directory_symlink(data, root / "DATA", ec);
  if (ec) {
    state.SkipWithError(("cannot link " + data.string() + ": " + ec.message()).c_str());
    return;
  }
  SetProgramFolder(root.string());
  TTarvel3* game = nullptr;
  try {
    game = dynamic_cast<TTarvel3*>(StartApplication(std::make_unique<THeadlessBackend>(), CreateTarvel3)->Game);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  const std::string path = (root / "slot1.sav").string();
  saves::WriteSave(path, LargeGame(), "2027-01-02T15:30:00");
  for (auto _ : state) {
    saves::SavedGame loaded = saves::ReadSave(path);
    game->Custom->Load(std::move(loaded.state), loaded.extras.selectedId,
                       Point(loaded.extras.view.x, loaded.extras.view.y));
  }
  game->Custom->End();
  Application.DestroyForms();
  Application.SetBackend(nullptr);
}
BENCHMARK(BM_LoadIntoGame)->Unit(benchmark::kMicrosecond);

class RatioReporter : public RatioReporterBase {
 public:
  void PrintRatios() const {
    std::printf("\nRatios (time of the subject / time of the yardstick):\n");
    for (const char* subject : {"BM_EncodeSave", "BM_WriteSave", "BM_ReadSave", "BM_LoadIntoGame", "BM_ReadSaveSummary"}) {
      Ratio(subject, "BM_FrameMemcpy");
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!RunWithRatios(argc, argv, reporter)) return 1;
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
  return 0;
}
