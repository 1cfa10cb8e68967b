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
using test::Setup;

SavedGame RoundTrip(const SavedGame& game) { return DecodeSave(EncodeSave(game, "2027-01-02T15:30:00"), "round.sav"); }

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
  SavedGame game{rules::NewGame(Setup(c.seed, c.size, c.players, c.fog)), {}};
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
    ASSERT_EQ(loaded, game) << "after action " << i;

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
        ASSERT_EQ(copy.state, original.state) << "after action " << i << " and " << k + 1 << " more";
      }
    }
  }
  // The games are long enough to have what a save must carry: turns passed, fights fought.
  EXPECT_GT(turns, 5);
  if (c.size <= 30) EXPECT_GT(fights, 0);
}

INSTANTIATE_TEST_SUITE_P(Games, RoundTripTest,
                         testing::Values(GameCase{"TwoSeatsFog", 1, 30, 2, true, 500},
                                         GameCase{"TwoSeatsOpen", 2, 30, 2, false, 500},
                                         GameCase{"ThreeSeats", 77, 30, 3, true, 500},
                                         GameCase{"FiveSeatsLargeMap", 123456789, 60, 5, true, 300},
                                         GameCase{"OneSeat", 9, 30, 1, false, 150}),
                         [](const testing::TestParamInfo<GameCase>& info) { return std::string(info.param.name); });

TEST(RoundTrip, AFinishedGameAndItsWinnerLoadAsSaved) {
  // Play a small game to its end; its last position loads with the winner.
  for (uint32_t seed = 1; seed < 40; ++seed) {
    SavedGame game{rules::NewGame(Setup(seed, 30, 2, false)), {}};
    RandomPlayer player(seed);
    for (int i = 0; i < 6000 && !game.state.Over(); ++i) rules::Apply(game.state, player.Choose(game.state));
    if (!game.state.Over()) continue;
    const SavedGame loaded = RoundTrip(game);
    EXPECT_EQ(loaded, game);
    EXPECT_EQ(loaded.state.winner, game.state.winner);
    return;
  }
  GTEST_SKIP() << "no seed gave a finished game";
}

TEST(RoundTrip, NamesInTheGamesCodePageAndEveryExtraComeBackAsTheyWere) {
  SavedGame game{rules::NewGame(Setup(5, 30, 5, true)), {}};
  game.state.players[1].name = std::string("\x01\x7F\"\\\n\t\xFF\x80\x9A", 9);
  game.extras.selectedId = std::nullopt;
  game.extras.view = {game.state.width - 1, game.state.height - 1};
  EXPECT_EQ(RoundTrip(game), game);
  game.extras.selectedId = game.state.units.back().id;
  game.extras.view = {0, 0};
  EXPECT_EQ(RoundTrip(game), game);
}

}  // namespace
}  // namespace tarvel::saves
