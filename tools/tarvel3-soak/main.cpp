// tarvel3-soak: runs the game through tarvel3-replay on random but valid input for a
// bounded number of frames, one run per seed, then repeats menu-game cycles in a game
// started afresh. It fails on a crash, a sanitizer report, a state that cannot be read, a
// script the replay refuses, or a heap in use that keeps growing over the repeated
// cycles. A failure names its seed and leaves the script that led to it, to be replayed.
//
// The bound on growth is on the heap in use, as the allocator counts it (the state's
// heapBytes): the floor (least figure) over the last third of the counted cycles may lie at
// most 1 MiB above the floor over the first third. That figure moves only with what the game
// allocates and frees: a game that keeps nothing per cycle stays within a few KiB over 180
// cycles, while one that keeps a song list per cycle (about 70 KiB) rises by several MiB.
// The resident size is reported beside it; it also moves with what the allocator takes from
// the system and gives back (levels up to 5 MiB apart, dipping every 30 to 70 cycles), which
// no bound on so short a run can tell from a leak, so it has no bound unless asked for.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "replay_process.h"
#include "script_generator.h"

namespace {

namespace fs = std::filesystem;
using namespace tarvel::soak;

constexpr const char* kUsage =
    "usage: tarvel3-soak --replay BINARY --data DATA_DIR [options]\n"
    "  --seeds A[-B]        the seeds to run, one run each (default 1)\n"
    "  --frames N           frames per run (default 2000)\n"
    "  --cycles N           menu-game cycles among the random input, at least (default 12)\n"
    "  --closing-cycles N   menu-game cycles one after another at the end, with the resident\n"
    "                       size read after each (default 200)\n"
    "  --warmup N           closing cycles before the sizes count (default 20)\n"
    "  --heap-growth-kib N  how far the floor (least figure) of the heap in use, as the\n"
    "                       allocator counts it, over the last third of the counted closing\n"
    "                       cycles may lie above its floor over the first third; 0 reports\n"
    "                       it without a bound (default 1024)\n"
    "  --rss-growth-kib N   the same bound on resident memory, which also moves with what the\n"
    "                       allocator keeps back; 0 reports it without a bound (default 0)\n"
    "  --out DIR            where a failing run's script and errors are kept (default .)\n"
    "  --trace              prints the resident size after every cycle\n";

struct TOptions {
  std::string replay;
  std::string data;
  uint32_t firstSeed = 1;
  uint32_t lastSeed = 1;
  long frames = 2000;
  int cycles = 12;
  int warmup = 20;
  int closingCycles = 200;
  long heapGrowthKiB = 1024;
  long rssGrowthKiB = 0;
  std::string out = ".";
  bool trace = false;
};

struct TResult {
  bool ok = true;
  std::string failure;
  long frames = 0;
  int steps = 0;
  int cycles = 0;
  int screenModes = 0;
  int restarts = 0;  // runs the game ended itself, started again
  long baselineKiB = 0;    // the floor of the first third of the counted closing cycles
  long floorKiB = 0;       // the floor of the last third
  int measuredCycles = 0;  // the closing cycles counted
  std::string measuredMode;  // the display mode they ran in
  long peakKiB = 0;
  long finalKiB = 0;
  long heapBaselineKiB = 0;  // the same floors of the heap in use
  long heapFloorKiB = 0;
};

long FramesOf(const std::string& command) {
  if (command.rfind("frames ", 0) != 0) return 0;
  return std::stol(command.substr(7));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A sanitizer that reports and goes on (or reports at exit) leaves its text behind.
bool HasSanitizerReport(const std::string& errors) {
  for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                           "UndefinedBehaviorSanitizer", "ThreadSanitizer"}) {
    if (errors.find(mark) != std::string::npos) return true;
  }
  return false;
}

// The display mode a state shows, as a name: 800x600x32, windowed or full screen, and
// whether surfaces are in system memory.
std::string ModeOf(const nlohmann::json& state) {
  const nlohmann::json& display = state.at("display");
  return std::to_string(display.value("surfaceWidth", 0)) + "x" + std::to_string(display.value("surfaceHeight", 0)) +
         "x" + std::to_string(display.value("bitCount", 0)) + (display.value("fullScreen", false) ? " full" : "") +
         (display.value("software", false) ? " software" : "");
}

// Sends the commands of one step; false once the replay stopped reading.
bool SendStep(TReplayProcess& replay, const std::vector<std::string>& commands, std::ofstream& script, TResult& result) {
  for (const std::string& command : commands) {
    script << command << "\n";
    if (!replay.Send(command)) return false;
    result.frames += FramesOf(command);
  }
  ++result.steps;
  return true;
}

// The floor (least figure) over the first and the last third of the closing cycles after
// the warm-up, as {first, last}; single readings wander with what the game caches and, for
// the resident size, with what the allocator keeps. Nothing ({0, 0}) for fewer than three.
std::pair<long, long> Floors(const std::vector<long>& sizes, int warmup) {
  const size_t skip = std::min(sizes.size(), static_cast<size_t>(std::max(0, warmup)));
  const size_t counted = sizes.size() - skip;
  if (counted < 3) return {0, 0};
  const size_t third = counted / 3;
  const auto first = sizes.begin() + static_cast<long>(skip);
  return {*std::min_element(first, first + static_cast<long>(third)),
          *std::min_element(sizes.end() - static_cast<long>(third), sizes.end())};
}

TResult RunSeed(const TOptions& options, uint32_t seed, const fs::path& root) {
  TResult result;
  TScriptGenerator generator(seed);
  const fs::path errors = root / "replay.err";
  std::ofstream script(root / "soak.replay");
  script << "# tarvel3-soak seed " << seed << "\n";

  auto fail = [&](const std::string& why) {
    result.ok = false;
    result.failure = why;
  };
  // The cycles are spread over the run: one is due every this many frames.
  const long cycleEvery = std::max(1L, options.frames / std::max(1, options.cycles));
  bool randomDone = false;  // the random input has run its frames and cycles
  bool closed = false;      // the closing cycles have run

  while (result.ok && !closed) {
    TReplayProcess replay(options.replay, root.string(), errors.string());
    const bool closing = randomDone;
    bool ended = false;
    try {
      if (!closing) {
        // Random input, with cycles spread over it.
        long nextCycle = result.frames + cycleEvery;
        while (result.frames < options.frames || generator.CompletedCycles() < options.cycles) {
          // Finishing the cycles may take a while beyond the frames, but not for ever.
          if (result.frames > 4 * options.frames + 1000) {
            fail("the menu-game cycles did not complete (" + std::to_string(generator.CompletedCycles()) + ")");
            break;
          }
          std::optional<nlohmann::json> state = replay.State();
          if (!state || state->value("quit", false)) {
            ended = true;
            break;
          }
          if ((result.frames >= nextCycle || result.frames >= options.frames) && !generator.Busy()) {
            generator.StartCycle();
            nextCycle = result.frames + cycleEvery;
          }
          if (!SendStep(replay, generator.Next(*state), script, result)) {
            ended = true;
            break;
          }
        }
        if (!ended && result.ok && !replay.State()) ended = true;  // every state readable, the last too
        randomDone = !ended && result.ok;
      } else {
        // Then cycles only, one after another in a game started afresh (its settings at their
        // defaults, since the random run ended without Exit), with the resident size read
        // after each: the same display mode every time, so that the readings compare.
        script << "# the closing cycles, in a game started afresh\n";
        std::vector<long> sizes;
        std::vector<long> heap;
        while (result.ok && !ended && static_cast<int>(sizes.size()) < options.closingCycles) {
          generator.StartCycle();
          for (int step = 0; step < 60 && generator.Busy() && !ended; ++step) {
            std::optional<nlohmann::json> state = replay.State();
            ended = !state || state->value("quit", false) || !SendStep(replay, generator.Next(*state), script, result);
          }
          if (ended) break;
          std::optional<nlohmann::json> after = replay.State();
          if (!after) {
            ended = true;
            break;
          }
          if (!generator.CycleJustCompleted()) {
            fail("a closing menu-game cycle did not complete");
            break;
          }
          sizes.push_back(replay.ResidentKiB());
          if (!after->contains("heapBytes") && options.heapGrowthKiB > 0) {
            fail("the replay's state gives no heapBytes to bound (a replay without --heap)");
            break;
          }
          heap.push_back(static_cast<long>(after->value("heapBytes", 0ull) / 1024));
          result.finalKiB = sizes.back();
          result.measuredMode = ModeOf(*after);
          if (options.trace) {
            std::printf("closing cycle %zu: resident %ld KiB, heap %ld KiB\n", sizes.size(), sizes.back(), heap.back());
          }
        }
        if (!ended && result.ok) {
          closed = true;
          std::tie(result.baselineKiB, result.floorKiB) = Floors(sizes, options.warmup);
          std::tie(result.heapBaselineKiB, result.heapFloorKiB) = Floors(heap, options.warmup);
          result.measuredCycles = static_cast<int>(sizes.size()) - std::min(static_cast<int>(sizes.size()), options.warmup);
          auto bound = [&](const char* what, long growth, long limit) {
            if (limit > 0 && growth > limit && result.ok) {
              fail(std::string(what) + " keeps growing: its floor rose by " + std::to_string(growth) + " KiB over " +
                   std::to_string(result.measuredCycles) + " menu-game cycles (bound " + std::to_string(limit) + " KiB)");
            }
          };
          bound("the heap in use", result.heapFloorKiB - result.heapBaselineKiB, options.heapGrowthKiB);
          bound("resident memory", result.floorKiB - result.baselineKiB, options.rssGrowthKiB);
        }
      }
    } catch (const std::exception& error) {
      fail(std::string("a state could not be read: ") + error.what());
    }
    if (!closing) result.peakKiB = std::max(result.peakKiB, replay.PeakResidentKiB());
    const int status = replay.Finish();
    const std::string errorText = ReadFile(errors);
    if (status != 0 && result.ok) {
      fail(status > 128 ? "the replay died of signal " + std::to_string(status - 128)
                        : "the replay ended with status " + std::to_string(status));
    }
    if (HasSanitizerReport(errorText) && result.ok) fail("a sanitizer reported");
    if (ended && result.ok) {
      if (++result.restarts > 50) fail("the game kept ending by itself");
      script << "# the game ended here; the soak started it again\n";
    }
  }
  result.cycles = generator.CompletedCycles();
  result.screenModes = generator.ScreenModeChanges();
  return result;
}

bool ParseSeeds(const std::string& text, TOptions& options) {
  const size_t dash = text.find('-');
  try {
    options.firstSeed = static_cast<uint32_t>(std::stoul(text.substr(0, dash)));
    options.lastSeed = dash == std::string::npos ? options.firstSeed : static_cast<uint32_t>(std::stoul(text.substr(dash + 1)));
  } catch (const std::exception&) {
    return false;
  }
  return options.lastSeed >= options.firstSeed;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    try {
      if (arg == "--replay" && hasValue) options.replay = argv[++i];
      else if (arg == "--data" && hasValue) options.data = argv[++i];
      else if (arg == "--seeds" && hasValue) {
        if (!ParseSeeds(argv[++i], options)) throw std::invalid_argument("seeds");
      } else if (arg == "--frames" && hasValue) options.frames = std::stol(argv[++i]);
      else if (arg == "--cycles" && hasValue) options.cycles = std::stoi(argv[++i]);
      else if (arg == "--warmup" && hasValue) options.warmup = std::stoi(argv[++i]);
      else if (arg == "--closing-cycles" && hasValue) options.closingCycles = std::stoi(argv[++i]);
      else if (arg == "--rss-growth-kib" && hasValue) options.rssGrowthKiB = std::stol(argv[++i]);
      else if (arg == "--heap-growth-kib" && hasValue) options.heapGrowthKiB = std::stol(argv[++i]);
      else if (arg == "--out" && hasValue) options.out = argv[++i];
      else if (arg == "--trace") options.trace = true;
      else if (arg == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
      } else {
        throw std::invalid_argument(arg);
      }
    } catch (const std::exception&) {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (options.replay.empty() || options.data.empty() || !fs::is_directory(options.data)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  options.replay = fs::absolute(options.replay).string();

  int failures = 0;
  for (uint32_t seed = options.firstSeed; seed <= options.lastSeed; ++seed) {
    // A program folder of its own: the data linked in, the settings written fresh.
    std::string pattern = (fs::temp_directory_path() / "t3_soak_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "soak: cannot make a folder in %s\n", fs::temp_directory_path().c_str());
      return 2;
    }
    const fs::path root = pattern;
    fs::create_directory_symlink(fs::absolute(options.data), root / "DATA");
    const TResult r = RunSeed(options, seed, root);
    std::printf("soak seed %u: %s; %ld frames, %d steps, %d menu-game cycles, %d screen-mode changes, %d restarts; "
                "closing cycles in %s: heap in use KiB floor %ld early, %ld late (growth %ld over %d cycles); "
                "resident KiB: peak %ld in the random input, floor %ld early, %ld late (growth %ld), final %ld\n",
                seed, r.ok ? "ok" : "FAILED", r.frames, r.steps, r.cycles, r.screenModes, r.restarts,
                r.measuredMode.empty() ? "no mode" : r.measuredMode.c_str(), r.heapBaselineKiB, r.heapFloorKiB,
                r.heapFloorKiB - r.heapBaselineKiB, r.measuredCycles, r.peakKiB, r.baselineKiB, r.floorKiB,
                r.floorKiB - r.baselineKiB, r.finalKiB);
    if (!r.ok) {
      ++failures;
      const fs::path kept = fs::path(options.out) / ("soak-seed-" + std::to_string(seed));
      std::error_code ec;
      fs::create_directories(kept, ec);
      fs::copy_file(root / "soak.replay", kept / "soak.replay", fs::copy_options::overwrite_existing, ec);
      fs::copy_file(root / "replay.err", kept / "replay.err", fs::copy_options::overwrite_existing, ec);
      const std::string errorText = ReadFile(root / "replay.err");
      std::fprintf(stderr, "soak seed %u FAILED: %s\n", seed, r.failure.c_str());
      std::fprintf(stderr, "  replay it: tarvel3-replay --root FOLDER %s (FOLDER holding DATA)\n",
                   (kept / "soak.replay").c_str());
      std::fprintf(stderr, "  or run the seed again: tarvel3-soak --seeds %u ...\n", seed);
      if (!errorText.empty()) std::fprintf(stderr, "--- the replay's errors (last part):\n%s\n", errorText.substr(errorText.size() > 4000 ? errorText.size() - 4000 : 0).c_str());
    }
    fs::remove_all(root);
    std::fflush(stdout);
  }
  return failures == 0 ? 0 : 1;
}
