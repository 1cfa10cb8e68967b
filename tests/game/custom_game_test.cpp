// A custom game as the player sees it: the split between the demonstration and a custom game,
// the engine's objects following the rules' state through fights and deaths, input during a
// walk, the walk's clock, the setting that asks before a turn ends, and the map as the viewer
// last saw it under the fog of war.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "controls/vsurf_drawer.h"
#include "draw/autosurf.h"
#include "engine/character.h"
#include "engine/map_layers.h"
#include "engine/tarvel_engine.h"
#include "engine/terrain.h"
#include "game/custom_game.h"
#include "game/walk_animation.h"
#include "game_fixture.h"
#include "platform/gfx/surface.h"
#include "platform/media/imagelist.h"
#include "platform/system/application.h"
#include "platform/system/winapi.h"
#include "rules/sight.h"
#include "rules/validate.h"
#include "saves/save_format.h"

namespace tarvel {
namespace {

using rules::Cell;
using rules::UnitKind;

// A 10 x 10 field of grass with nothing on it; units are added by AddUnit.
rules::GameState OpenField() {
  rules::GameState s;
  s.seed = 1;
  s.random = rules::GameRandom(7);
  s.width = 10;
  s.height = 10;
  s.terrain.assign(100, rules::Terrain::Grass);
  s.things.assign(100, rules::Thing::None);
  s.players.resize(2);
  s.players[0].name = "Jana";
  s.players[0].color = clRed;
  s.players[1].name = "Petr";
  s.players[1].color = clBlue;
  return s;
}

int AddUnit(rules::GameState& s, UnitKind kind, int seat, Cell cell, int hp = 0) {
  const rules::KindNumbers& n = rules::Numbers(kind);
  rules::Unit u;
  u.id = s.nextUnitId++;
  u.kind = kind;
  u.player = seat;
  u.cell = cell;
  u.maxHp = n.hp;
  u.hp = hp > 0 ? hp : n.hp;
  u.maxMp = u.mp = n.mp;
  u.maxMana = u.mana = n.mana;
  s.units.push_back(u);
  if (kind == UnitKind::Hero) s.players[static_cast<size_t>(seat)].heroId = u.id;
  return u.id;
}

class CustomGameTest : public GameTest {
 protected:
  // The game in state 2 with the field shown as a custom game.
  TCustomGame& Play(rules::GameState state) {
    Start();
    game->SetState(kStateInGame);
    game->Custom->Load(std::move(state), std::nullopt, std::nullopt);
    EXPECT_TRUE(game->PlayingCustom());
    EXPECT_TRUE(rules::Problems(game->Custom->State()).empty());
    return *game->Custom;
  }
  TTarvelEngine& Engine() { return *game->Engine; }
  // A picture library of the data folder (written already) made one opaque picture.
  void WritePicture(const char* library, const char* name, uint32_t value) {
    TDXImageList images(nullptr);
    TPictureCollectionItem* item = images.Items().Add();
    item->SetName(name);
    item->Picture().SetSize(kCellPixels, kCellPixels, 24);
    item->Picture().Fill(value);
    item->SetTransparent(false);
    images.SaveToFile((root / "DATA" / library).string());
  }
  // Every shown unit stands where the rules have it, alone, and every unit is shown.
  void ExpectShownAsTheRulesHaveIt() {
    const TCustomGame& custom = *game->Custom;
    const rules::GameState& state = custom.State();
    EXPECT_EQ(Engine().Chars.Count(), static_cast<int>(state.units.size()));
    std::set<std::pair<int, int>> cells;
    for (const rules::Unit& unit : state.units) {
      const TChar* shown = custom.ShownUnit(unit.id);
      ASSERT_NE(shown, nullptr) << unit.id;
      EXPECT_EQ(Point(shown->X, shown->Y), Point(unit.cell.x, unit.cell.y)) << unit.id;
      EXPECT_EQ(shown->HP, unit.hp) << unit.id;
      EXPECT_EQ(shown->MP, unit.mp) << unit.id;
      EXPECT_TRUE(cells.insert({shown->X, shown->Y}).second) << unit.id;
    }
  }
  TVMSG Key(uint16_t key) {
    TVMSG msg;
    msg.Code = VM_KEYDOWN;
    msg.Key = key;
    return msg;
  }
  // A press on the map view's cell as the controller routes it.
  TVMSG Press(Cell cell) {
    const TRect screen = game->WinCtrl->SdSurface->GetScreenRect();
    TVMSG msg;
    msg.Code = VM_MOUSEDOWN;
    msg.X = screen.Left + (cell.x - Engine().ViewLeft) * kCellPixels + 20;
    msg.Y = screen.Top + (cell.y - Engine().ViewTop) * kCellPixels + 20;
    backend->SetCursorClientPos(msg.X, msg.Y);
    game->WinCtrl->SdSurface->SetMouseIn(true);
    return msg;
  }
};

TEST_F(CustomGameTest, TheMapWindowStartsACustomGameAndTheStoryWindowTheDemonstration) {
  Start();
  game->PlayerCount = 2;
  game->SetState(kStateNewGame);
  Click("WIN_NEWGAME_MAP", "Btn_NEXT");
  ASSERT_TRUE(game->PlayingCustom());
  const rules::GameState& state = game->Custom->State();
  // The layout has no map controls: the defaults, a map of 60 x 60 with fog.
  EXPECT_EQ(Engine().MapWidth, 60);
  EXPECT_EQ(Engine().MapHeight, 60);
  EXPECT_TRUE(state.fog);
  EXPECT_EQ(Engine().Terrains.Count(), 60 * 60);
  int things = 0;
  for (rules::Thing thing : state.things) things += thing != rules::Thing::None ? 1 : 0;
  EXPECT_EQ(Engine().MapObjects.Count(), things);
  EXPECT_EQ(Engine().Chars.Count(), 12);
  ASSERT_EQ(Engine().PlayerList.Count(), 2);
  const TPlayer* second = Engine().PlayerList.ItemAs<TPlayer>(1);
  EXPECT_EQ(second->Name, "Blue Mage");
  EXPECT_EQ(second->Color, clBlue);
  EXPECT_EQ(Engine().CurrentPlayer->Name, "Red Mage");
  EXPECT_EQ(Engine().Selected, Engine().CurrentPlayer);
  EXPECT_EQ(Engine().Layers != nullptr, true);

  // Back in the menu and on through the story: the demonstration, as it always was.
  Click("WIN_STATUS3", "Btn_Menu");
  EXPECT_FALSE(game->Custom->Active());
  EXPECT_EQ(Engine().Layers, nullptr);
  game->SetState(kStateNewGame);
  Click("WIN_NEWGAME_STORY", "Btn_NEXT");
  EXPECT_FALSE(game->PlayingCustom());
  EXPECT_EQ(Engine().MapWidth, 100);
  EXPECT_EQ(Engine().MapObjects.Count(), 0);
  EXPECT_EQ(Engine().PlayerList.Count(), 2);
  EXPECT_EQ(Engine().Selected->Name, "Red Mage");
  EXPECT_EQ(Engine().PlayerList.ItemAs<TPlayer>(0)->Color, clBlack);
}

TEST_F(CustomGameTest, TheSetupTakesTheWizardsPlayersInOrder) {
  Start();
  game->PlayerCount = 3;
  game->Players[1].Name = "Petr";
  game->Players[2].Human = false;
  game->Players[2].Random = true;
  const rules::GameSetup setup = game->CustomSetup();
  ASSERT_EQ(setup.players.size(), 3u);
  EXPECT_EQ(setup.players[1].name, "Petr");
  EXPECT_EQ(setup.players[1].color, clBlue);
  EXPECT_TRUE(setup.players[0].human);
  EXPECT_FALSE(setup.players[2].human);
  EXPECT_TRUE(setup.players[2].random);
  EXPECT_EQ(setup.size, rules::kDefaultMapSize);
  EXPECT_LE(setup.seed, static_cast<uint32_t>(rules::kMaxSeed));
}

TEST_F(CustomGameTest, AFightsDeathsLeaveTheMapAndAHerosEndsTheGame) {
  rules::GameState s = OpenField();
  const int hero = AddUnit(s, UnitKind::Hero, 0, {1, 1});
  const int knight = AddUnit(s, UnitKind::Knight, 0, {4, 4});
  AddUnit(s, UnitKind::Hero, 1, {5, 4}, 1);
  const int elf = AddUnit(s, UnitKind::Elf, 1, {4, 5}, 1);
  AddUnit(s, UnitKind::Knight, 1, {8, 8});
  TCustomGame& custom = Play(std::move(s));
  std::optional<int> won;
  custom.OnGameWon = [&won](int seat) { won = seat; };
  EXPECT_EQ(Engine().Selected, custom.ShownUnit(hero));
  ASSERT_EQ(custom.ShownPlayer(1)->UnitCount(), 3);

  custom.Select(knight, false);
  const rules::ActionResult killed = custom.Act(rules::AttackAction(knight, elf));
  ASSERT_TRUE(killed.done) << killed.refusal;
  EXPECT_EQ(custom.ShownUnit(elf), nullptr);
  EXPECT_EQ(custom.ShownPlayer(1)->UnitCount(), 2);
  EXPECT_TRUE(custom.Animating());  // the damage shows over the cell for a moment
  ExpectShownAsTheRulesHaveIt();
  EXPECT_FALSE(custom.Tick(GetTickCount()));
  EXPECT_TRUE(custom.Tick(GetTickCount() + 5000));
  EXPECT_FALSE(custom.Animating());

  // The next day the knight strikes the hero; its player's units all leave the map.
  custom.Act(rules::EndTurnAction());
  custom.Act(rules::EndTurnAction());
  ASSERT_EQ(custom.State().turn, 0);
  const int blueHero = custom.State().players[1].heroId;
  const rules::ActionResult won_by = custom.Act(rules::AttackAction(knight, blueHero));
  ASSERT_TRUE(won_by.done) << won_by.refusal;
  EXPECT_EQ(won, 0);
  EXPECT_EQ(custom.ShownPlayer(1), nullptr);
  EXPECT_EQ(Engine().PlayerList.Count(), 1);
  EXPECT_EQ(Engine().CurrentPlayer, custom.ShownPlayer(0));
  ExpectShownAsTheRulesHaveIt();
  // Nothing moves once the game is decided.
  EXPECT_FALSE(custom.Act(rules::StepAction(knight, {3, 4})).done);
}

TEST_F(CustomGameTest, NoInputDuringAWalkLeavesAUnitBetweenCellsOrTwoInACell) {
  rules::GameState s = OpenField();
  AddUnit(s, UnitKind::Hero, 0, {1, 1});
  const int elf = AddUnit(s, UnitKind::Elf, 0, {2, 8});
  AddUnit(s, UnitKind::Hero, 1, {8, 1});
  TCustomGame& custom = Play(std::move(s));
  custom.Select(elf, true);

  const struct {
    const char* what;
    bool mouse;
    uint16_t key;
    bool finishes;
  } inputs[] = {
      {"an arrow key", false, VK_UP, false}, {"E", false, 'E', false},   {"U", false, 'U', false},
      {"N", false, 'N', false},              {"H", false, 'H', false},   {"a click", true, 0, true},
      {"Escape", false, VK_ESCAPE, true},
  };
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.what);
    const Cell to = custom.State().FindUnit(elf)->cell.x < 5 ? Cell{7, 8} : Cell{2, 8};
    ASSERT_TRUE(custom.Act(rules::MoveAction(elf, to)).done);
    ASSERT_TRUE(custom.Walking());
    const rules::GameState before = custom.State();
    custom.Tick(GetTickCount() + 150);  // one step shown
    const TChar* walker = custom.ShownUnit(elf);
    EXPECT_EQ(walker->Y, 8);
    EXPECT_NE(walker->X, to.x);
    game->HandleGlobalEvent(input.mouse ? Press({5, 2}) : Key(input.key));
    EXPECT_EQ(custom.State(), before);  // nothing acted meanwhile
    EXPECT_EQ(custom.Walking(), !input.finishes);
    custom.FinishWalk();
    ExpectShownAsTheRulesHaveIt();
    EXPECT_EQ(Point(walker->X, walker->Y), Point(to.x, to.y));
    // The next day, with full moves again.
    custom.Act(rules::EndTurnAction());
    custom.Act(rules::EndTurnAction());
    custom.Select(elf, false);
  }
}

TEST_F(CustomGameTest, AClickInReachWalksAndOnAFriendSelectsIt) {
  rules::GameState s = OpenField();
  const int hero = AddUnit(s, UnitKind::Hero, 0, {1, 1});
  const int knight = AddUnit(s, UnitKind::Knight, 0, {3, 3});
  AddUnit(s, UnitKind::Hero, 1, {8, 8});
  TCustomGame& custom = Play(std::move(s));
  Engine().ViewLeft = 0;
  Engine().ViewTop = 0;
  game->HandleGlobalEvent(Press({3, 3}));
  EXPECT_EQ(custom.SelectedId(), knight);
  game->HandleGlobalEvent(Press({3, 6}));
  EXPECT_EQ(custom.State().FindUnit(knight)->cell, (Cell{3, 6}));
  EXPECT_EQ(custom.State().FindUnit(knight)->mp, 1);
  EXPECT_TRUE(custom.Walking());
  game->HandleGlobalEvent(Press({1, 1}));  // finishes the walk, selects nothing
  EXPECT_EQ(custom.SelectedId(), knight);
  game->HandleGlobalEvent(Press({1, 1}));
  EXPECT_EQ(custom.SelectedId(), hero);
  ExpectShownAsTheRulesHaveIt();
  EXPECT_EQ(Engine().Selected->MP, 5);
}

TEST_F(CustomGameTest, AnOpenedChestLeavesTheMap) {
  rules::GameState s = OpenField();
  s.things[static_cast<size_t>(s.Index({4, 1}))] = rules::Thing::Chest;
  s.things[static_cast<size_t>(s.Index({0, 5}))] = rules::Thing::Oak;
  AddUnit(s, UnitKind::Hero, 0, {1, 1});
  const int knight = AddUnit(s, UnitKind::Knight, 0, {2, 1}, 10);
  AddUnit(s, UnitKind::Hero, 1, {8, 8});
  TCustomGame& custom = Play(std::move(s));
  ASSERT_EQ(Engine().MapObjects.Count(), 2);
  const rules::ActionResult opened = custom.Act(rules::MoveAction(knight, {4, 1}));
  ASSERT_TRUE(opened.done) << opened.refusal;
  ASSERT_TRUE(opened.chestOpened.has_value());
  ASSERT_EQ(Engine().MapObjects.Count(), 1);  // the oak stays
  EXPECT_EQ(Engine().MapObjects.ItemAs<TMapObject>(0)->Name, "OAK");
  custom.FinishWalk();
  ExpectShownAsTheRulesHaveIt();
  EXPECT_EQ(custom.ShownUnit(knight)->HP, 28);  // healed fully
}

// Under the fog the map shows the things as its viewer last saw them: a chest that another
// player opened out of the viewer's sight still stands on the viewer's map, after a save and
// a load too, until the viewer looks there again; where the viewer sees, the truth shows. The
// state (and with it the engine's objects, which the state JSON lists) stays the truth.
TEST_F(CustomGameTest, AChestOpenedOutOfSightStaysOnTheOtherPlayersMapUntilItLooksAgain) {
  rules::GameState s = OpenField();
  s.fog = true;
  const Cell chest{3, 2};
  s.things[static_cast<size_t>(s.Index(chest))] = rules::Thing::Chest;
  const int hero = AddUnit(s, UnitKind::Hero, 0, {3, 1});
  rules::UpdateExplored(s, 0);  // Jana saw the chest, then went away
  s.FindUnit(hero)->cell = {0, 9};
  AddUnit(s, UnitKind::Hero, 1, {9, 9});
  const int knight = AddUnit(s, UnitKind::Knight, 1, {6, 2});
  rules::UpdateExplored(s, 0);
  rules::UpdateExplored(s, 1);
  s.turn = 1;  // Petr's turn; both play at this screen
  // Opaque grass and chest pictures only: the map view's pixel in a cell tells which shows.
  WriteData();
  WritePicture("TERRAIN.VTL", "GRASS", 0x00A000);
  WritePicture("OBJ.VTL", "CHEST", 0x2080E0);
  TCustomGame& custom = Play(std::move(s));
  ASSERT_EQ(custom.Viewer(), 1);
  ASSERT_FALSE(rules::Sees(custom.State(), 0, chest));

  TVSurfDrawer* view = game->WinCtrl->SdSurface;
  game->PaintFrame();  // the map view has its content
  ASSERT_NE(view->Content(), nullptr);
  const auto pixelOf = [&](Cell cell) {
    Engine().ViewLeft = cell.x;
    Engine().ViewTop = cell.y;
    view->UpdateGraphics();
    return view->Content()->Surface()->GetPixel(kCellPixels / 2, kCellPixels / 2);
  };
  const uint32_t grass = pixelOf({5, 5});
  const uint32_t shownChest = pixelOf(chest);
  ASSERT_NE(shownChest, grass);

  ASSERT_TRUE(custom.Act(rules::MoveAction(knight, chest)).chestOpened);
  custom.FinishWalk();
  EXPECT_EQ(pixelOf(chest), grass) << "Petr sees it opened";
  EXPECT_EQ(Engine().MapObjects.Count(), 0);

  ASSERT_TRUE(custom.Act(rules::EndTurnAction()).turnPassed);
  ASSERT_EQ(custom.Viewer(), 0);
  EXPECT_EQ(custom.ShownThing(chest), rules::Thing::Chest);
  EXPECT_EQ(pixelOf(chest), shownChest) << "Jana has not looked again";
  EXPECT_EQ(custom.State().ThingAt(chest), rules::Thing::None);
  EXPECT_EQ(Engine().MapObjects.Count(), 0);

  const saves::SavedGame saved{custom.State(), {}};
  custom.Load(saves::DecodeSave(saves::EncodeSave(saved, "2027-01-02T15:30:00"), "fog.sav").state, std::nullopt,
              std::nullopt);
  ASSERT_EQ(custom.Viewer(), 0);
  EXPECT_EQ(pixelOf(chest), shownChest) << "after a load";

  // Jana's hero comes within sight of the cell: the chest is gone from her map too.
  ASSERT_TRUE(custom.Act(rules::MoveAction(hero, {1, 5})).done);
  custom.FinishWalk();
  ASSERT_TRUE(custom.InSight(chest));
  EXPECT_EQ(custom.ShownThing(chest), rules::Thing::None);
  EXPECT_EQ(pixelOf(chest), grass);
}

// The game's layers as the engine sees them, counting how often the map is listed.
class TCountedLayers : public IMapLayers {
 public:
  explicit TCountedLayers(IMapLayers& layers) : layers_(layers) {}
  bool Shows(const TGraphObj& object) const override { return layers_.Shows(object); }
  void DrawBelowCharacters() override {
    ++listed;
    layers_.DrawBelowCharacters();
  }
  void DrawAboveCharacters() override { layers_.DrawAboveCharacters(); }
  void DrawOverList(TDirectDrawSurface* surface, std::vector<TRect>& drawn) override {
    layers_.DrawOverList(surface, drawn);
  }
  uint64_t Revision() override { return layers_.Revision(); }
  int listed = 0;

 private:
  IMapLayers& layers_;
};

// A game screen on which nothing moves lists nothing, fog or not; whatever the map shows that
// changes is listed at the frame it changed in. (A text over the map, a notice or the numbers
// of a fight, is written over the listed pictures: the map is listed every frame it shows.)
TEST_F(CustomGameTest, TheMapIsListedAgainOnlyWhenSomethingItShowsChanged) {
  rules::GameState s = OpenField();
  s.fog = true;
  const int hero = AddUnit(s, UnitKind::Hero, 0, {1, 1});
  const int knight = AddUnit(s, UnitKind::Knight, 0, {1, 2});
  const int elf = AddUnit(s, UnitKind::Elf, 1, {4, 1});
  AddUnit(s, UnitKind::Hero, 1, {8, 8});
  rules::UpdateExplored(s, 0);
  rules::UpdateExplored(s, 1);
  TCustomGame& custom = Play(std::move(s));
  Engine().ViewLeft = 0;
  Engine().ViewTop = 0;
  TVSurfDrawer* view = game->WinCtrl->SdSurface;
  game->PaintFrame();  // the map view has its content
  ASSERT_NE(view->Content(), nullptr);
  ASSERT_NE(Engine().Layers, nullptr);
  TCountedLayers counted(*Engine().Layers);
  struct Restore {
    TTarvelEngine& engine;
    IMapLayers* layers;
    ~Restore() { engine.Layers = layers; }
  } restore{Engine(), Engine().Layers};
  Engine().Layers = &counted;
  // A frame of the game, then the map view's drawing as its paint runs it.
  const auto frame = [&] {
    backend->AdvanceClock(16);
    game->PaintFrame();
    view->OnDraw(view);
  };
  const auto hover = [&](Cell cell, int dx) {
    const TRect screen = view->GetScreenRect();
    backend->SetCursorClientPos(screen.Left + cell.x * kCellPixels + 20 + dx, screen.Top + cell.y * kCellPixels + 20);
    view->SetMouseIn(true);
  };
  struct Case {
    const char* change;
    std::function<void()> apply;
    bool listed;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"another unit selected", [&] { custom.Select(knight, false); }, true},
      {"the cursor onto a cell in reach",
       [&] {
         hover({1, 5}, 0);
         ASSERT_EQ(custom.CursorCell(), (Cell{1, 5}));
       },
       true},
      {"the cursor within that cell", [&] { hover({1, 5}, 3); }, false},
      {"a walk begun", [&] { ASSERT_TRUE(custom.Act(rules::MoveAction(knight, {1, 5})).done); }, true},
      {"the walk's next step", [&] { backend->AdvanceClock(TWalkAnimation::kStepMs); }, true},
      {"the walk's end", [&] { backend->AdvanceClock(1000); }, true},
      {"the hero selected", [&] { custom.Select(hero, false); }, true},
      {"a spell chosen", [&] { game->HandleGlobalEvent(Key('2')); }, true},
      {"the spell cast", [&] { game->HandleGlobalEvent(Press({4, 1})); }, true},
      {"the effect's next pattern", [&] { backend->AdvanceClock(100); }, true},
      {"the effect's end", [&] { backend->AdvanceClock(1000); }, true},
      {"a notice", [&] { custom.ShowNotice("Hello"); }, true},
      {"the notice's end", [&] { backend->AdvanceClock(5000); }, true},
      {"the view scrolled", [&] { Engine().ViewLeft = 1; }, true},
      {"the turn handed over", [&] { ASSERT_TRUE(custom.Act(rules::EndTurnAction()).turnPassed); }, true},
  };
  frame();
  for (const Case& c : cases) {
    const int before = counted.listed;
    c.apply();
    frame();
    EXPECT_EQ(counted.listed > before, c.listed) << c.change;
    const int after = counted.listed;
    frame();
    frame();
    // Text over the map (a prompt, a notice) stays as it was drawn: nothing is listed for it.
    EXPECT_EQ(counted.listed, after) << c.change << ", then nothing";
  }
  EXPECT_TRUE(custom.State().FindUnit(elf)->frozen);
  EXPECT_EQ(custom.Viewer(), 1);
}

TEST_F(CustomGameTest, AHeroCastsAtAClickAndTheEffectPlaysItsFourPatterns) {
  rules::GameState s = OpenField();
  const int hero = AddUnit(s, UnitKind::Hero, 0, {1, 1});
  const int knight = AddUnit(s, UnitKind::Knight, 0, {5, 5});
  const int elf = AddUnit(s, UnitKind::Elf, 1, {3, 1});
  AddUnit(s, UnitKind::Hero, 1, {8, 8});
  TCustomGame& custom = Play(std::move(s));
  Engine().ViewLeft = 0;
  Engine().ViewTop = 0;
  ASSERT_EQ(custom.SelectedId(), hero);
  ASSERT_TRUE(custom.HeroSelected());

  // Only a hero chooses; Escape and a right-click let the spell go.
  game->HandleGlobalEvent(Key('1'));
  EXPECT_EQ(custom.ChosenSpell(), rules::Spell::Fireball);
  EXPECT_EQ(custom.SpellTargets(), std::vector<int>{elf});
  game->HandleGlobalEvent(Key(VK_ESCAPE));
  EXPECT_FALSE(custom.ChosenSpell());
  game->HandleGlobalEvent(Key('1'));
  TVMSG right = Press({3, 1});
  right.WinMsg.message = WM_RBUTTONDOWN;
  game->HandleGlobalEvent(right);
  EXPECT_FALSE(custom.ChosenSpell());
  EXPECT_EQ(custom.State().FindUnit(elf)->hp, 16);
  custom.Select(knight, false);
  game->HandleGlobalEvent(Key('1'));
  EXPECT_FALSE(custom.ChosenSpell());

  // A click on a cell out of the spell's reach is refused and keeps the spell chosen; one on
  // the elf casts it.
  custom.Select(hero, false);
  game->HandleGlobalEvent(Key('1'));
  game->HandleGlobalEvent(Press({5, 5}));
  EXPECT_EQ(custom.ChosenSpell(), rules::Spell::Fireball);
  EXPECT_EQ(custom.State().FindUnit(hero)->mana, 15);
  game->HandleGlobalEvent(Press({3, 1}));
  EXPECT_FALSE(custom.ChosenSpell());
  EXPECT_EQ(custom.State().FindUnit(hero)->mana, 10);
  const rules::Unit* burnt = custom.State().FindUnit(elf);
  ASSERT_NE(burnt, nullptr);
  EXPECT_LE(burnt->hp, 16 - 6 + 1);
  ASSERT_EQ(custom.Effects().size(), 1u);
  ASSERT_EQ(Engine().SpellFXs.Count(), 1);
  EXPECT_EQ(custom.Effects()[0].shown->Name, "FIREBALL");
  EXPECT_EQ(Point(custom.Effects()[0].shown->X, custom.Effects()[0].shown->Y), Point(3, 1));
  const uint32_t now = GetTickCount();
  for (int pattern = 0; pattern < 3; ++pattern) {
    custom.Tick(now + 100 * static_cast<uint32_t>(pattern) + 50);
    ASSERT_EQ(custom.Effects().size(), 1u);
    EXPECT_EQ(custom.Effects()[0].pattern, pattern);
  }
  custom.Tick(now + 450);
  EXPECT_TRUE(custom.Effects().empty());
  EXPECT_EQ(Engine().SpellFXs.Count(), 0);
  EXPECT_EQ(Engine().Objects.IndexOf(nullptr), -1);
  ExpectShownAsTheRulesHaveIt();
}

TEST_F(CustomGameTest, EndingATurnWithMovesLeftAsksOnlyWhenTheSettingSaysSo) {
  WriteConfigFile("[Game]\nWarnMovesLeft=0\n");
  rules::GameState s = OpenField();
  AddUnit(s, UnitKind::Hero, 0, {1, 1});
  AddUnit(s, UnitKind::Hero, 1, {8, 8});
  TCustomGame& custom = Play(std::move(s));
  EXPECT_FALSE(game->WarnMovesLeft);
  game->HandleGlobalEvent(Key('E'));
  EXPECT_EQ(custom.State().turn, 1);  // no question asked
  game->WarnMovesLeft = true;
  game->Quit();
  EXPECT_NE(ConfigText().find("WarnMovesLeft=1"), std::string::npos) << ConfigText();
}

TEST(WalkAnimation, StepsComeTenASecondAndAllAtOnceWhenFinished) {
  TWalkAnimation walk;
  EXPECT_EQ(walk.NextDueIn(0), -1);
  walk.Start(3, {{{1, 0}, 4}, {{2, 0}, 3}, {{3, 0}, 1}}, 1000);
  EXPECT_TRUE(walk.Walking());
  EXPECT_TRUE(walk.Due(1099).empty());
  EXPECT_EQ(walk.NextDueIn(1099), 1);
  ASSERT_EQ(walk.Due(1100).size(), 1u);
  EXPECT_EQ(walk.Due(1250).size(), 1u);  // the second at 1200; the third waits for 1300
  const std::vector<TWalkAnimation::TStep> rest = walk.Due(1250, true);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].cell, (Cell{3, 0}));
  EXPECT_EQ(rest[0].mp, 1);
  EXPECT_FALSE(walk.Walking());
  // Across the wrap of the 32-bit clock.
  walk.Start(1, {{{0, 1}, 0}}, 0xFFFFFFF0u);
  EXPECT_TRUE(walk.Due(0x50).empty());
  EXPECT_EQ(walk.Due(0x60).size(), 1u);
}

}  // namespace
}  // namespace tarvel
