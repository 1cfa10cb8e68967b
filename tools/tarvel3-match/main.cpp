// tarvel3-match: plays games of computer players with nothing shown, one per seed, and prints
// a line for each (its winner, the day it ended, its moves and how long the computer players
// thought) and a summary. It is what the custom game's numbers are tuned with. With --check it
// also runs the rules' own validation after every action and fails on the first problem.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ai/match.h"
#include "rules/validate.h"
#include "tarvel3_version.h"

namespace {

using namespace tarvel;

constexpr const char* kUsage =
    "usage: tarvel3-match [options]\n"
    "  --seeds A[-B]       the seeds, one game each (default 1-10)\n"
    "  --size N[-M]        cells a side, 30 to 100; a range takes the sizes in steps of 10\n"
    "                      in turn, seed by seed (default 40)\n"
    "  --players K[-L]     players, 2 to 5; a range takes them in turn, seed by seed (default 2)\n"
    "  --days D            a game without a winner by the end of day D is called off (default 100)\n"
    "  --fog on|off        the fog of war (default off)\n"
    "  --passive-seat S    seat S (0 first) only ends its turns\n"
    "  --version           prints the release and ends\n"
    "  --check             runs the rules' validation after every action; stops at a problem\n"
    "  --trace             prints every action and its outcome\n"
    "  --quiet             the summary only\n";

struct Range {
  long first = 0;
  long last = 0;
};

// "A" or "A-B" of whole numbers within lo..hi, A <= B; nullopt otherwise.
std::optional<Range> ParseRange(const std::string& text, long lo, long hi) {
  const size_t dash = text.find('-');
  auto number = [](const std::string& part) -> std::optional<long> {
    if (part.empty() || part.size() > 10 || part.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stol(part);
  };
  const std::optional<long> a = number(text.substr(0, dash));
  const std::optional<long> b = dash == std::string::npos ? a : number(text.substr(dash + 1));
  if (!a || !b || *a > *b || *a < lo || *b > hi) return std::nullopt;
  return Range{*a, *b};
}

struct Options {
  Range seeds{1, 10};
  Range sizes{40, 40};
  Range players{2, 2};
  int days = 100;
  bool fog = false;
  std::optional<int> passiveSeat;
  bool check = false;
  bool quiet = false;
  bool trace = false;
};

[[noreturn]] void Refuse(const std::string& message) {
  std::fprintf(stderr, "tarvel3-match: %s\n%s", message.c_str(), kUsage);
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Refuse(arg + " needs a value");
      return argv[++i];
    };
    auto range = [&](long lo, long hi) {
      const std::string text = value();
      const std::optional<Range> parsed = ParseRange(text, lo, hi);
      if (!parsed) Refuse("bad " + arg + " \"" + text + "\" (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
      return *parsed;
    };
    if (arg == "--seeds") {
      options.seeds = range(0, rules::kMaxSeed);
    } else if (arg == "--size") {
      options.sizes = range(rules::kMinMapSize, rules::kMaxMapSize);
      if (options.sizes.first % rules::kMapSizeStep != 0 || options.sizes.last % rules::kMapSizeStep != 0) {
        Refuse("the sizes go in steps of " + std::to_string(rules::kMapSizeStep));
      }
    } else if (arg == "--players") {
      options.players = range(2, rules::kMaxPlayers);
    } else if (arg == "--days") {
      options.days = static_cast<int>(range(1, 100000).first);
    } else if (arg == "--fog") {
      const std::string text = value();
      if (text != "on" && text != "off") Refuse("--fog takes on or off");
      options.fog = text == "on";
    } else if (arg == "--passive-seat") {
      options.passiveSeat = static_cast<int>(range(0, rules::kMaxPlayers - 1).first);
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (arg == "--version") {
      std::fputs(kTarvel3VersionLine, stdout);
      std::exit(0);
    } else {
      Refuse("unknown option " + arg);
    }
  }
  if (options.passiveSeat && *options.passiveSeat >= options.players.first) {
    Refuse("--passive-seat " + std::to_string(*options.passiveSeat) + " is not a seat of every game");
  }
  return options;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Times the computer players' turns (a passive seat's are left out) and, when asked, checks
// the rules' invariants after every action.
class Watch : public ai::MatchObserver {
 public:
  Watch(const Options& options, uint32_t seed) : options_(options), seed_(seed) {}
  void TurnBegins(const rules::GameState& state) override {
    timed_ = !(options_.passiveSeat && *options_.passiveSeat == state.turn);
    seat_ = state.turn;
    day_ = state.day;
    if (options_.trace) {
      std::printf("day %d, seat %d's turn:", state.day, state.turn);
      for (const rules::Unit& unit : state.units) {
        std::printf(" %d:%d@%d,%d/%dhp", unit.id, unit.player, unit.cell.x, unit.cell.y, unit.hp);
      }
      std::printf("\n");
    }
    start_ = std::chrono::steady_clock::now();
  }
  void TurnEnds(const rules::GameState&, int) override {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    if (timed_) times_.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
  }
  void ActionDone(const rules::GameState& state, const rules::Action& action, const rules::ActionResult& result) override {
    if (!result.done) {
      std::fprintf(stderr, "seed %u: day %d, seat %d: an action was refused: %s\n", seed_, state.day, state.turn,
                   result.refusal.c_str());
      std::exit(1);
    }
    if (options_.trace) Trace(day_, seat_, action, result);
    if (!options_.check) return;
    // The check's own time is not the players' thinking.
    const auto before = std::chrono::steady_clock::now();
    const std::vector<std::string> problems = rules::Problems(state);
    if (!problems.empty()) {
      std::fprintf(stderr, "seed %u: day %d, after an action of kind %d: %s\n", seed_, state.day,
                   static_cast<int>(action.kind), problems.front().c_str());
      std::exit(1);
    }
    start_ += std::chrono::steady_clock::now() - before;
  }
  const std::vector<double>& Times() const { return times_; }

  // One line for the action of the seat on the day.
  static void Trace(int day, int seat, const rules::Action& action, const rules::ActionResult& result) {
    static constexpr const char* kKinds[] = {"step", "move", "attack", "cast", "end turn", "undo"};
    std::printf("  day %d seat %d: %s", day, seat, kKinds[static_cast<int>(action.kind)]);
    if (action.kind != rules::ActionKind::EndTurn) std::printf(" unit %d", action.unitId);
    if (action.kind == rules::ActionKind::MoveTo || action.kind == rules::ActionKind::Step || action.kind == rules::ActionKind::Cast) {
      std::printf(" to %d,%d", action.target.x, action.target.y);
    }
    if (action.kind == rules::ActionKind::Attack) std::printf(" on unit %d", action.targetId);
    for (const rules::Hit& hit : result.hits) {
      std::printf("; %d hits %d for %d%s", hit.attackerId, hit.targetId, hit.damage, hit.killed ? ", killed" : "");
    }
    if (result.spellAmount != 0) std::printf("; spell %d", result.spellAmount);
    for (int seat : result.defeatedPlayers) std::printf("; seat %d defeated", seat);
    std::printf("\n");
  }

 private:
  const Options& options_;
  uint32_t seed_;
  bool timed_ = false;
  int seat_ = 0;  // whose turn it is, and the day
  int day_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::vector<double> times_;
};

// The value for the seed's game from a range taken in turn, in steps of `step`.
int InTurn(const Range& range, long step, uint32_t seed) {
  const long count = (range.last - range.first) / step + 1;
  return static_cast<int>(range.first + step * (static_cast<long>(seed) % count));
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  std::map<int, int> wins;
  std::map<int, double> fair;  // the wins each seat would have if every seat won as often
  int noWinner = 0;
  int stalls = 0;
  int games = 0;
  std::vector<double> days;
  std::vector<double> allTimes;
  for (long s = options.seeds.first; s <= options.seeds.last; ++s) {
    const uint32_t seed = static_cast<uint32_t>(s);
    ai::MatchSetup setup;
    setup.seed = seed;
    setup.size = InTurn(options.sizes, rules::kMapSizeStep, seed);
    setup.players = InTurn(options.players, 1, seed);
    setup.fog = options.fog;
    setup.days = options.days;
    setup.passiveSeat = options.passiveSeat;
    for (int seat = 0; seat < setup.players; ++seat) fair[seat] += 1.0 / setup.players;
    Watch watch(options, seed);
    const ai::MatchResult result = ai::PlayMatch(setup, &watch);
    ++games;
    allTimes.insert(allTimes.end(), watch.Times().begin(), watch.Times().end());
    const double worst = watch.Times().empty() ? 0 : *std::max_element(watch.Times().begin(), watch.Times().end());
    std::string outcome;
    if (result.winner) {
      ++wins[*result.winner];
      days.push_back(result.day);
      outcome = "seat " + std::to_string(*result.winner) + " wins on day " + std::to_string(result.day);
    } else {
      ++noWinner;
      outcome = "no winner by day " + std::to_string(options.days);
    }
    if (result.stallFrom) {
      ++stalls;
      outcome += ", stalled from day " + std::to_string(*result.stallFrom);
    }
    if (!options.quiet) {
      std::printf("seed %u  %dx%d  %d players: %s, %d moves, turn median %.3f ms, worst %.3f ms\n", seed, setup.size,
                  setup.size, setup.players, outcome.c_str(), result.moves, Median(watch.Times()), worst);
      std::fflush(stdout);
    }
  }
  std::printf("%d games: ", games);
  for (const auto& [seat, share] : fair) std::printf("seat %d won %d (fair share %.1f), ", seat, wins[seat], share);
  std::printf("%d without a winner, %d stalled; median day of a win %.1f; turn median %.3f ms, worst %.3f ms\n",
              noWinner, stalls, Median(days), Median(allTimes),
              allTimes.empty() ? 0.0 : *std::max_element(allTimes.begin(), allTimes.end()));
  return 0;
}
