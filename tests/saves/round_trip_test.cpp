// Saving and loading keep a game whole: after every action of several seeded games the loaded
// state equals the saved one field by field, and a loaded game goes on as the game it was
// saved from would have.
#include <gtest/gtest.h>

#include <string>

#include "random_player.h"
#include "rules/validate.h"
#include "saves/save_format.h"

namespace tarvel::saves {
namespace {

using test::RandomPlayer;
using test::SetupOf;

SavedGame RoundTrip(const SavedGame& game) { return DecodeSave(EncodeSave(game, "2027-01-02T15:30:00"), "round.sav"); }

// Equal games, or where they differ: the first line of their files that does, or, when the
// files are the same, that a field of the state is not saved at all.
testing::AssertionResult SameGame(const SavedGame& actual, const SavedGame& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  const std::string a = EncodeSave(actual, "");
  const std::string b = EncodeSave(expected, "");
  // From the body on: the summary line holds the body's checksum.
  size_t at = a.find('\n', a.find('\n') + 1) + 1;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  if (at == a.size() && at == b.size()) return testing::AssertionFailure() << "the states differ in a field the file does not hold";
  const size_t line = a.rfind('\n', at) + 1;
  return testing::AssertionFailure() << "the files differ at\n  " << a.substr(line, a.find('\n', at) - line) << "\nwhere the saved one has\n  "
                                     << b.substr(line, b.find('\n', at) - line);
}

struct GameCase {
  const char* name;
  uint32_t seed;
  int size;
  int players;
  bool fog;
  int actions;
};

class RoundTripTest : public testing::TestWithParam<GameCase> {};

TEST_P(RoundTripTest, EveryPositionLoadsEqualAndPlaysOnTheSame) {
  const GameCase& c = GetParam();
  SavedGame game{rules::NewGame(SetupOf(c.seed, c.size, c.players, c.fog)), {}};
  RandomPlayer player(c.seed * 7919u + 1);
  int fights = 0;
  int turns = 0;
  for (int i = 0; i < c.actions && !game.state.Over(); ++i) {
    const rules::Action action = player.Choose(game.state);
    const rules::ActionResult result = rules::Apply(game.state, action);
    ASSERT_TRUE(result.done) << "action " << i << ": " << result.refusal;
    fights += result.hits.empty() ? 0 : 1;
    turns += result.turnPassed ? 1 : 0;
    // The selection and the view are the game's; any unit and any cell of the map will do.
    game.extras.selectedId = game.state.units.empty() ? std::nullopt : std::optional<int>(game.state.units[static_cast<size_t>(i) % game.state.units.size()].id);
    game.extras.view = {i % game.state.width, (i * 7) % game.state.height};

    const SavedGame loaded = RoundTrip(game);
    ASSERT_TRUE(SameGame(loaded, game)) << "after action " << i;

    // Now and then: the game and its loaded copy go on with the same actions, and stay equal.
    if (i % 40 == 17) {
      SavedGame original = game;
      SavedGame copy = loaded;
      RandomPlayer originalPlayer = player;
      RandomPlayer copyPlayer = player;
      for (int k = 0; k < 30 && !original.state.Over(); ++k) {
        const rules::Action a = originalPlayer.Choose(original.state);
        ASSERT_EQ(copyPlayer.Choose(copy.state), a);
        rules::Apply(original.state, a);
        rules::Apply(copy.state, a);
        ASSERT_TRUE(SameGame({copy.state, {}}, {original.state, {}})) << "after action " << i << " and " << k + 1 << " more";
      }
    }
  }
  // The games are long enough to have what a save must carry: turns passed, fights fought,
  // units lost, and on the small maps a winner.
  EXPECT_GT(turns, 5);
  if (c.size <= 30 && c.players > 1) {
    EXPECT_GT(fights, 0);
    EXPECT_TRUE(game.state.Over());
  }
}

INSTANTIATE_TEST_SUITE_P(Games, RoundTripTest,
                         testing::Values(GameCase{"TwoSeatsFog", 1, 30, 2, true, 3000},
                                         GameCase{"TwoSeatsOpen", 2, 30, 2, false, 3000},
                                         GameCase{"ThreeSeats", 77, 30, 3, true, 3000},
                                         GameCase{"FiveSeatsLargeMap", 123456789, 60, 5, true, 600},
                                         GameCase{"OneSeat", 9, 30, 1, false, 150}),
                         [](const testing::TestParamInfo<GameCase>& info) { return std::string(info.param.name); });

TEST(RoundTrip, NamesInTheGamesCodePageAndEveryExtraComeBackAsTheyWere) {
  SavedGame game{rules::NewGame(SetupOf(5, 30, 5, true)), {}};
  game.state.players[1].name = std::string("\x01\x7F\"\\\n\t\xFF\x80\x9A", 9);
  game.extras.selectedId = std::nullopt;
  game.extras.view = {game.state.width - 1, game.state.height - 1};
  EXPECT_TRUE(SameGame(RoundTrip(game), game));
  game.extras.selectedId = game.state.units.back().id;
  game.extras.view = {0, 0};
  EXPECT_TRUE(SameGame(RoundTrip(game), game));
}

}  // namespace
}  // namespace tarvel::saves
