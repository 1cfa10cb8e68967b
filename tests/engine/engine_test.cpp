// The engine: view geometry, clicks, the map it builds, its lists and their ownership, the
// selection, and the map drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/vmsg.h"
#include "draw/autosurf.h"
#include "draw/helpers.h"
#include "engine/character.h"
#include "engine/map_layers.h"
#include "engine/tarvel_engine.h"
#include "engine/terrain.h"
#include "engine_fixture.h"
#include "game/updater.h"
#include "platform/backend/messages.h"
#include "platform/core/errors.h"
#include "platform/media/imagelist.h"

namespace tarvel {
namespace {

// A terrain that counts how often it is destroyed.
class TCountedTerrain : public TTerrain {
 public:
  TCountedTerrain(TTarvelEngine* engine, TPoint pos, int* freed) : TTerrain(engine, "DIRT", pos), freed_(freed) {}
  ~TCountedTerrain() override { ++*freed_; }

 private:
  // Not owned. The counter lives in the test and must outlast the terrain, so that it can be read
  // after the destructor has run; a count of 2 would betray a double free.
  int* freed_;
};

// The drawable kinds that nothing in the game makes, made concrete for the lists.
class TTestSpell : public TSpellFX {
 public:
  using TSpellFX::TSpellFX;
  void Draw() override {}
};
class TTestMapObject : public TMapObject {
 public:
  using TMapObject::TMapObject;
  void Draw() override {}
};

// Lists the 100 x 100 map column by column, each from the top down, in the order in which Start
// draws its random numbers. An empty cell gives an empty name, so the result has 10000 entries
// either way.
std::vector<std::string> TerrainNames(const TTarvelEngine& engine) {
  std::vector<std::string> names;
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 100; ++y) names.push_back(engine.Grid[x][y] ? engine.Grid[x][y]->Name : "");
  return names;
}

std::string SelectedName(const TTarvelEngine& engine) { return engine.Selected ? engine.Selected->Name : "<none>"; }
// For use only while a unit is selected; SelectedName also answers without one.
TPoint SelectedCell(const TTarvelEngine& engine) { return Point(engine.Selected->X, engine.Selected->Y); }

TEST_F(EngineTest, ViewSizeCountsPartlyVisibleCells) {
  struct Case {
    int width, height;
    TSize view;
  };
  // Cells are 48 pixels wide and a started cell counts whole: 768 / 48 is exactly 16, 577 / 48 is
  // just over 12 and gives 13, and a single pixel row still gives 1.
  const Case cases[] = {{576, 576, {12, 12}}, {768, 720, {16, 15}}, {577, 576, {13, 12}}, {47, 1, {1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    SetMapViewSize(c.width, c.height);
    EXPECT_EQ(engine->ViewSize(), c.view);
  }
}

TEST_F(EngineTest, CenterOnKeepsTheViewOnTheMap) {
  struct Case {
    TPoint cell;
    TPoint origin;
  };
  // The origin is the cell less half the view of 12, held between 0 and 100 - 12 = 88. Cell 50
  // gives 44, cell 99 would give 93 and is held at 88, and cell 93 gives 87, just inside. Cells
  // off the map, such as (-5, 200), are accepted and held the same way.
  const Case cases[] = {{{0, 0}, {0, 0}},       {{99, 99}, {88, 88}}, {{50, 50}, {44, 44}},
                        {{6, 93}, {0, 87}},     {{-5, 200}, {0, 88}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell.X << "," << c.cell.Y);
    engine->CenterOn(c.cell);
    EXPECT_EQ(Point(engine->ViewLeft, engine->ViewTop), c.origin);
  }
  // A view larger than the map is held at 0.
  engine->MapWidth = 10;
  engine->MapHeight = 10;
  // Here 9 - 6 = 3 lies above the highest origin, 10 - 12 = -2, so the lower bound of 0 has to win
  // over the upper one.
  engine->CenterOn(Point(9, 9));
  EXPECT_EQ(Point(engine->ViewLeft, engine->ViewTop), Point(0, 0));
}

TEST_F(EngineTest, AClickCentresOnTheCellUnderIt) {
  const TRect screen = table.SdSurface->GetScreenRect();
  engine->ViewLeft = 10;
  engine->ViewTop = 20;
  TVMSG msg;
  msg.Code = VM_MOUSEDOWN;
  // The offset (100, 50) lies in the view's cell (100 / 48, 50 / 48) = (2, 1). With the origin at
  // (10, 20) that is map cell (12, 21).
  msg.X = screen.Left + 100;
  msg.Y = screen.Top + 50;

  // Not under the cursor: nothing moves.
  backend->SetCursorClientPos(msg.X, msg.Y);
  // The cursor is already over the drawer, so the flag alone holds the click back.
  table.SdSurface->SetMouseIn(false);
  engine->HandleInput(msg);
  EXPECT_EQ(Point(engine->ViewLeft, engine->ViewTop), Point(10, 20));

  // Centred on cell (12, 21): origin (12 - 6, 21 - 6).
  table.SdSurface->SetMouseIn(true);
  engine->HandleInput(msg);
  EXPECT_EQ(Point(engine->ViewLeft, engine->ViewTop), Point(6, 15));

  // The cursor has left the drawer since the press: nothing moves.
  engine->ViewLeft = 10;
  engine->ViewTop = 20;
  // The flag is still set and the message still names a point inside, so this click is dropped
  // because of the backend's cursor position alone.
  backend->SetCursorClientPos(screen.Right + 5, msg.Y);
  engine->HandleInput(msg);
  EXPECT_EQ(Point(engine->ViewLeft, engine->ViewTop), Point(10, 20));
}

TEST_F(EngineTest, InputReachesTheSelectedUnit) {
  engine->Start();
  ASSERT_EQ(SelectedName(*engine), "Red Mage");
  TVMSG msg;
  msg.Code = VM_KEYDOWN;
  msg.Key = VK_RIGHT;
  // The engine passes the key on to the selected unit, which starts at (5, 5) and steps one column
  // to the right.
  engine->HandleInput(msg);
  EXPECT_EQ(SelectedCell(*engine), Point(6, 5));
}

TEST_F(EngineTest, StartBuildsTheDemonstrationMap) {
  RandSeed = 12345;
  uint32_t expectedSeed = RandSeed;
  std::vector<std::string> expected;
  {
    // The terrain is drawn column by column, each column top down.
    const uint32_t saved = RandSeed;
    // Rehearses the draw that Start will make. The loops must nest this way round, or the same
    // numbers would land in other cells.
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 100; ++y) {
        // Both 0 and 3 give grass, so about half the map is grass and a quarter each is dirt and
        // rocky sand.
        const int r = RandomBelow(4);
        expected.push_back(r == 1 ? "DIRT" : r == 2 ? "ROCKYSAND" : "GRASS");
      }
    expectedSeed = RandSeed;
    // Put back so that Start draws the very numbers rehearsed above.
    RandSeed = saved;
  }
  engine->Start();
  EXPECT_TRUE(engine->Loaded);
  EXPECT_FALSE(engine->StatusValid);
  EXPECT_EQ(RandSeed, expectedSeed);  // one number per cell, nothing more
  EXPECT_EQ(TerrainNames(*engine), expected);
  // The grid is larger than the map: column 100 and row 100 exist but stay empty.
  EXPECT_EQ(engine->Grid[100][0], nullptr);
  EXPECT_EQ(engine->Grid[0][100], nullptr);
  EXPECT_EQ(engine->Terrains.Count(), 10000);
  EXPECT_EQ(engine->Chars.Count(), 12);
  // The 10000 terrains and 12 units together. The two players are among the units, not counted on
  // top of them.
  EXPECT_EQ(engine->Objects.Count(), 10012);
  // Three terrain pictures and six characters; the other two libraries are empty.
  EXPECT_EQ(engine->ImageList->Count(), 9);
  ASSERT_NE(engine->ImageList->Find("Elf"), nullptr);
  EXPECT_NE(engine->ImageList->Find("Elf")->PatternSurface(), nullptr);  // restored

  std::vector<std::string> units;
  for (int i = 0; i < engine->Chars.Count(); ++i) {
    const TChar* c = engine->Chars.ItemAs<TChar>(i);
    units.push_back(c->Name + "@" + std::to_string(c->X) + "," + std::to_string(c->Y) + ":" + c->Owner->Name);
  }
  // Each player stands before its five units and is its own owner. Unit selection steps through
  // the list in this order, so a change here also changes what the selection tests see.
  EXPECT_EQ(units, (std::vector<std::string>{
                       "Red Mage@5,5:Red Mage", "Necromancer@0,1:Red Mage", "Druid@3,1:Red Mage",
                       "Necromancer@5,9:Red Mage", "Druid@10,3:Red Mage", "Necromancer@7,7:Red Mage",
                       "Blue Mage@5,5:Blue Mage", "Knight@5,1:Blue Mage", "Knight@9,1:Blue Mage",
                       "Elf@5,2:Blue Mage", "Elf@10,7:Blue Mage", "Knight@4,9:Blue Mage"}));
  EXPECT_EQ(engine->CurrentPlayer, engine->PlayerList.Items(0));
  EXPECT_EQ(engine->Selected, engine->CurrentPlayer);
  EXPECT_EQ(Point(engine->ViewLeft, engine->ViewTop), Point(0, 0));  // starting does not centre
}

TEST_F(EngineTest, StartAfterUnloadBuildsANewMap) {
  engine->Start();
  const std::vector<std::string> first = TerrainNames(*engine);
  // Makes the Blue Mage current, so that finding the Red Mage after the second Start shows that
  // the selection was made afresh.
  engine->SelectNextPlayer(true);
  // An origin that neither Unload nor Start would arrive at by itself; it must survive both.
  engine->ViewLeft = 7;
  engine->ViewTop = 3;

  engine->Unload();
  EXPECT_FALSE(engine->Loaded);
  EXPECT_EQ(engine->ImageList->Count(), 0);
  EXPECT_EQ(engine->Terrains.Count(), 0);
  EXPECT_EQ(engine->Chars.Count(), 0);
  EXPECT_EQ(engine->PlayerList.Count(), 0);
  EXPECT_EQ(engine->Objects.Count(), 0);
  EXPECT_EQ(engine->Grid[5][5], nullptr);
  EXPECT_EQ(engine->CurrentPlayer, nullptr);
  EXPECT_EQ(engine->Selected, nullptr);
  EXPECT_EQ(Point(engine->ViewLeft, engine->ViewTop), Point(7, 3));
  // Nothing to select while unloaded.
  engine->SelectNextUnit(true);
  engine->SelectPrevPlayer(true);
  EXPECT_EQ(engine->Selected, nullptr);

  engine->Start();
  // Start does not set RandSeed back but draws on from where the first map ended, so the second
  // map comes out different.
  EXPECT_NE(TerrainNames(*engine), first);
  EXPECT_EQ(SelectedName(*engine), "Red Mage");
  EXPECT_EQ(engine->CurrentPlayer->Name, "Red Mage");
  EXPECT_EQ(engine->ImageList->Count(), 9);  // not doubled
  EXPECT_EQ(Point(engine->ViewLeft, engine->ViewTop), Point(7, 3));
}

TEST_F(EngineTest, AMissingPictureLibraryIsReported) {
  std::filesystem::remove(folder->File("DATA/CHARS.VTL"));
  EXPECT_THROW(engine->Start(), EFOpenError);
  // Loaded has to stay false after a failed load, since drawing the map depends on it.
  EXPECT_FALSE(engine->Loaded);
  EXPECT_EQ(engine->Chars.Count(), 0);
  // The temporary library is gone again.
  for (TComponent* c : engine->ComponentList()) EXPECT_EQ(dynamic_cast<TCustomDXImageList*>(c), nullptr);
}

TEST_F(EngineTest, ATerrainReplacingAnotherFreesItOnce) {
  int freedOld = 0;
  int freedNew = 0;
  auto* old = new TCountedTerrain(engine, Point(4, 7), &freedOld);
  engine->AddObject(old);
  auto* replacement = new TCountedTerrain(engine, Point(4, 7), &freedNew);
  // The cell is taken, so the engine frees the old terrain and takes it out of Terrains and
  // Objects before the new one counts.
  engine->AddObject(replacement);
  EXPECT_EQ(freedOld, 1);
  EXPECT_EQ(freedNew, 0);
  EXPECT_EQ(engine->Grid[4][7], replacement);
  EXPECT_EQ(engine->Terrains.Count(), 1);
  EXPECT_EQ(engine->Objects.Count(), 1);
  EXPECT_EQ(engine->Terrains.IndexOf(replacement), 0);

  engine->ClearMap();
  EXPECT_EQ(freedNew, 1);
  EXPECT_EQ(engine->Grid[4][7], nullptr);
  EXPECT_EQ(engine->Terrains.Count(), 0);
  EXPECT_EQ(engine->Objects.Count(), 0);
  // Checked again after ClearMap: had a list kept the old pointer, clearing would have freed that
  // terrain a second time.
  EXPECT_EQ(freedOld, 1);
}

TEST_F(EngineTest, ATerrainOutsideTheGridIsRefused) {
  // The bound is the grid of 256 x 256 cells, not the map of 100 x 100, so 256 is the first index
  // refused on either axis.
  const TPoint outside[] = {{-1, 0}, {0, -1}, {256, 0}, {0, 256}, {1000000, 1000000}};
  for (TPoint cell : outside) {
    SCOPED_TRACE(testing::Message() << cell.X << "," << cell.Y);
    int freed = 0;
    // AddObject takes the terrain over even when it throws, so the caller must not free it
    // afterwards.
    EXPECT_THROW(engine->AddObject(new TCountedTerrain(engine, cell, &freed)), EListError);
    EXPECT_EQ(freed, 1);  // not kept, not leaked
    EXPECT_EQ(engine->Terrains.Count(), 0);
    EXPECT_EQ(engine->Objects.Count(), 0);
  }
  // Asking about a cell outside the grid gives null, where adding a terrain there raises an error.
  EXPECT_EQ(engine->TerrainAt(-1, 0), nullptr);
  int freed = 0;
  auto* corner = new TCountedTerrain(engine, Point(255, 255), &freed);
  engine->AddObject(corner);
  EXPECT_EQ(engine->Grid[255][255], corner);
  EXPECT_EQ(engine->TerrainAt(255, 255), corner);
  engine->ClearMap();
  EXPECT_EQ(freed, 1);
}

TEST_F(EngineTest, EachObjectGoesIntoTheListsOfItsClasses) {
  auto* player = new TPlayer(engine, "Red Mage", Point(1, 1));
  auto* unit = new TChar(engine, player, "Elf", Point(2, 2));
  auto* spell = new TTestSpell(engine, "Spark", Point(0, 0));
  auto* thing = new TTestMapObject(engine, "Chest", Point(0, 0));
  auto* hidden = new TNonVis(engine);
  // The engine now owns all five, so the test frees none of them.
  for (TEngObj* o : std::initializer_list<TEngObj*>{player, unit, spell, thing, hidden}) engine->AddObject(o);
  EXPECT_EQ(engine->Objects.Count(), 5);
  // A player is also a unit: it goes into Objects, Chars and PlayerList, three lists for one
  // object that may be freed only once.
  EXPECT_EQ(engine->Chars.Count(), 2);
  EXPECT_EQ(engine->PlayerList.Count(), 1);
  EXPECT_EQ(engine->PlayerList.Items(0), player);
  EXPECT_EQ(engine->SpellFXs.Count(), 1);
  EXPECT_EQ(engine->MapObjects.Count(), 1);
  EXPECT_EQ(engine->NonVisuals.Count(), 1);
  EXPECT_EQ(engine->Terrains.Count(), 0);
}

TEST_F(EngineTest, TheEngineFreesWhatItStillHolds) {
  int freed = 0;
  engine->AddObject(new TCountedTerrain(engine, Point(1, 1), &freed));
  engine->AddObject(new TPlayer(engine, "Red Mage", Point(1, 1)));
  // No ClearMap comes first: the engine itself has to free the terrain and the player it was
  // given.
  Free(engine);
  EXPECT_EQ(freed, 1);
  EXPECT_FALSE(table.SdSurface->OnDraw);  // the drawer no longer calls the freed engine
  engine = nullptr;
}

TEST_F(EngineTest, UnitSelectionCyclesWithinTheCurrentPlayer) {
  engine->Start();
  // Selection starts at the Red Mage, so the first step reaches the unit after it. The sixth step
  // runs past the last unit and comes back to the player, without entering the Blue Mage's units.
  const std::vector<std::string> forward = {"Necromancer@0,1", "Druid@3,1",       "Necromancer@5,9",
                                            "Druid@10,3",      "Necromancer@7,7", "Red Mage@5,5"};
  for (const std::string& expected : forward) {
    engine->SelectNextUnit(true);
    const TPoint cell = SelectedCell(*engine);
    // Names repeat among the units, so the cell is compared as well to tell the two Druids apart.
    EXPECT_EQ(SelectedName(*engine) + "@" + std::to_string(cell.X) + "," + std::to_string(cell.Y), expected);
    EXPECT_EQ(engine->Selected->Owner, engine->CurrentPlayer);
  }
  // Backwards from "Red Mage" wraps to the player's last unit.
  engine->SelectPrevUnit(true);
  EXPECT_EQ(SelectedCell(*engine), Point(7, 7));
  // The argument decides only whether the view is centred; the step back is the same, from (7, 7)
  // to (10, 3).
  engine->SelectPrevUnit(false);
  EXPECT_EQ(SelectedCell(*engine), Point(10, 3));
}

TEST_F(EngineTest, SelectingWithCentreMovesTheView) {
  // The view has to be small for this: with 12 x 12 cells the Druid at (3, 1) would leave the
  // origin at (0, 0), and centring would not show.
  SetMapViewSize(240, 240);  // 5 x 5 cells
  engine->Start();
  engine->SelectNextUnit(false);  // Necromancer at (0, 1): the view stays
  EXPECT_EQ(Point(engine->ViewLeft, engine->ViewTop), Point(0, 0));
  engine->SelectNextUnit(true);  // Druid at (3, 1)
  // Half of 5 cells is 2 in whole numbers: 3 - 2 = 1, and 1 - 2 is held at 0.
  EXPECT_EQ(Point(engine->ViewLeft, engine->ViewTop), Point(1, 0));
  engine->SelectNextUnit(true);  // Necromancer at (5, 9)
  EXPECT_EQ(Point(engine->ViewLeft, engine->ViewTop), Point(3, 7));
}

TEST_F(EngineTest, PlayerSelectionCyclesAndSelectsThePlayer) {
  engine->Start();
  // Moves the selection off the Red Mage, so that coming back to this player later shows that the
  // player itself is selected and not the unit last used.
  engine->SelectNextUnit(false);
  engine->SelectNextPlayer(true);
  EXPECT_EQ(engine->CurrentPlayer->Name, "Blue Mage");
  EXPECT_EQ(engine->Selected, engine->CurrentPlayer);
  engine->SelectNextUnit(true);
  EXPECT_EQ(SelectedName(*engine), "Knight");
  EXPECT_EQ(engine->Selected->Owner, engine->CurrentPlayer);
  // There are only two players, so the next one after the Blue Mage wraps to the first.
  engine->SelectNextPlayer(true);
  EXPECT_EQ(engine->CurrentPlayer->Name, "Red Mage");
  EXPECT_EQ(SelectedName(*engine), "Red Mage");
  engine->SelectPrevPlayer(true);
  EXPECT_EQ(engine->CurrentPlayer->Name, "Blue Mage");
  EXPECT_EQ(SelectedName(*engine), "Blue Mage");
  engine->SelectPrevPlayer(false);
  EXPECT_EQ(engine->CurrentPlayer->Name, "Red Mage");
}

TEST_F(EngineTest, WithoutACurrentPlayerTheFirstIsChosen) {
  engine->Start();
  engine->CurrentPlayer = nullptr;
  engine->Selected = nullptr;
  // The first player is made current and selected, then the step goes on to its next unit.
  engine->SelectNextUnit(false);
  EXPECT_EQ(engine->CurrentPlayer->Name, "Red Mage");
  // The first unit after the Red Mage stands here; (5, 5) would mean the call had stopped at the
  // player.
  EXPECT_EQ(SelectedCell(*engine), Point(0, 1));
}

TEST_F(EngineTest, DrawMapPaintsTerrainThenUnitsWithTheSelectionOnTop) {
  engine->Start();
  DrawMapView();
  const auto terrainColor = [&](int x, int y) { return PictureColor(engine->Grid[x][y]->Name); };
  // A cell without units shows its terrain, also the last visible row and column.
  EXPECT_EQ(ContentPixel(1 * 48 + 3, 0 * 48 + 3), terrainColor(1, 0));
  // 11 * 48 + 47 = 575 is the last pixel of the 576-pixel surface in both directions.
  EXPECT_EQ(ContentPixel(11 * 48 + 47, 11 * 48 + 47), terrainColor(11, 11));
  EXPECT_EQ(ContentPixel(0, 0), terrainColor(0, 0));
  // Units lie on the terrain; both mages stand on (5, 5), the current one on top.
  EXPECT_EQ(ContentPixel(0 * 48 + 10, 1 * 48 + 10), PictureColor("Necromancer"));
  EXPECT_EQ(ContentPixel(9 * 48 + 10, 1 * 48 + 10), PictureColor("Knight"));
  // The Blue Mage comes later in Chars, so list order alone would leave it on top. The selected
  // unit has to be drawn after the others.
  EXPECT_EQ(ContentPixel(5 * 48 + 10, 5 * 48 + 10), PictureColor("Red Mage"));
  // The first draw fills the status windows.
  EXPECT_TRUE(engine->StatusValid);

  engine->SelectNextPlayer(false);
  DrawMapView();
  EXPECT_EQ(ContentPixel(5 * 48 + 10, 5 * 48 + 10), PictureColor("Blue Mage"));

  // Scrolled: the view shows the map from cell (10, 3) on.
  engine->ViewLeft = 10;
  engine->ViewTop = 3;
  DrawMapView();
  EXPECT_EQ(ContentPixel(10, 10), PictureColor("Druid"));  // the Druid at (10, 3)
  // One cell to the right of the origin, column 10 + 1 = 11, where no unit stands.
  EXPECT_EQ(ContentPixel(48 + 10, 10), terrainColor(11, 3));
}

// A map on which nothing changed is not drawn again: the view keeps its pixels untouched.
// Whatever changes what the map shows, or writes over the view, draws it again.
TEST_F(EngineTest, DrawMapDrawsAgainOnlyWhatChangedTheView) {
  engine->Start();
  // The first drawing fills the status windows, which make the players' pictures transparent
  // on the map as well: the second drawing shows that.
  DrawMapView();
  DrawMapView();
  TDirectDrawSurface* content = table.SdSurface->Content()->Surface();
  // Draws once and tells whether the surface was written to, by its revision before and after.
  // Each call also brings the view up to date, so a false right after a true shows that one
  // drawing was enough.
  const auto drawnAgain = [&] {
    const uint64_t before = content->Revision();
    DrawMapView();
    return content->Revision() != before;
  };
  EXPECT_FALSE(drawnAgain());

  TChar* unit = engine->Selected;
  ASSERT_NE(unit, nullptr);
  const TPoint cell = Point(unit->X, unit->Y);
  // Moved directly and not by an arrow key, which would also centre the view and so mix two
  // reasons for drawing again.
  unit->SetX(cell.X + 1);
  EXPECT_TRUE(drawnAgain()) << "a unit moved";
  EXPECT_EQ(ContentPixel((cell.X + 1) * 48 + 10, cell.Y * 48 + 10), PictureColor(unit->Name));
  EXPECT_FALSE(drawnAgain());

  engine->ViewLeft = 10;
  EXPECT_TRUE(drawnAgain()) << "the view scrolled";
  EXPECT_FALSE(drawnAgain());

  // Written over from outside: drawn whole again.
  content->Fill(0x123456);
  EXPECT_TRUE(drawnAgain());
  // The test sets only ViewLeft, and the next check reads row 0 of the grid, which is right only
  // while the view still starts there.
  ASSERT_EQ(engine->ViewTop, 0);
  EXPECT_EQ(ContentPixel(10, 10), PictureColor(engine->Grid[10][0]->Name));  // no unit stands there
}

// A unit that counts how often the map lists it.
class TCountedUnit : public TChar {
 public:
  TCountedUnit(TTarvelEngine* engine, TPlayer* owner, TPoint pos, int* listed)
      : TChar(engine, owner, "Knight", pos), listed_(listed) {}
  void Draw() override {
    ++*listed_;
    TChar::Draw();
  }

 private:
  int* listed_;
};

// Layers that draw nothing of their own and tell their changes by their revision.
class TQuietLayers : public IMapLayers {
 public:
  bool Shows(const TGraphObj&) const override { return true; }
  void DrawBelowCharacters() override {}
  void DrawAboveCharacters() override {}
  void DrawOverList(TDirectDrawSurface*, std::vector<TRect>&) override {}
  uint64_t Revision() override { return revision; }
  uint64_t revision = 1;
};

// DrawMap runs every frame; the objects are listed again only when something the map is drawn
// from changed: what the engine sees for itself, what the game tells it with MapChanged, or
// what the game's layers tell with their revision.
TEST_F(EngineTest, DrawMapListsTheObjectsAgainOnlyWhenWhatTheMapShowsChanged) {
  engine->Start();
  TQuietLayers layers;
  engine->Layers = &layers;
  int listed = 0;
  engine->AddObject(new TCountedUnit(engine, engine->CurrentPlayer, Point(2, 2), &listed));
  DrawMapView();
  DrawMapView();  // the status windows made the units' pictures transparent at the first
  struct Case {
    const char* change;
    std::function<void()> apply;
    bool listedAgain;
  };
  TPictureCollectionItem* knight = engine->ImageList->Items().Find("Knight");
  ASSERT_NE(knight, nullptr);
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"the game says so", [&] { engine->MapChanged(); }, true},
      {"the layers say so", [&] { ++layers.revision; }, true},
      {"the layers gone", [&] { engine->Layers = nullptr; }, true},
      {"a unit moved", [&] { engine->Selected->SetX(engine->Selected->X + 1); }, true},
      {"a unit moved by its keys",
       [&] {
         TVMSG key = MakeVMsg(VM_KEYDOWN);
         key.Key = VK_DOWN;
         engine->HandleInput(key);
       },
       true},
      {"the view scrolled", [&] { engine->ViewTop = 1; }, true},
      {"the view resized", [&] { SetMapViewSize(400, 400); }, true},
      {"another unit selected", [&] { engine->SelectNextUnit(false); }, true},
      {"another player", [&] { engine->SelectNextPlayer(false); }, true},
      {"a picture's transparency", [&] { knight->SetTransparent(!knight->Transparent()); }, true},
      {"the view written over", [&] { table.SdSurface->Content()->Surface()->Fill(0); }, true},
      {"an object added", [&] { engine->AddObject(new TTestMapObject(engine, "OAK", Point(1, 1))); }, true},
  };
  for (const Case& c : cases) {
    const int before = listed;
    c.apply();  // a resize draws at once
    DrawMapView();
    EXPECT_EQ(listed > before, c.listedAgain) << c.change;
    const int after = listed;
    DrawMapView();
    EXPECT_EQ(listed, after) << c.change << ", then nothing";
  }
  // What it shows after all that is what a map listed afresh shows.
  TDirectDrawSurface* content = table.SdSurface->Content()->Surface();
  std::vector<uint32_t> shown;
  for (int y = 0; y < content->Height(); ++y)
    for (int x = 0; x < content->Width(); ++x) shown.push_back(content->GetPixel(x, y));
  content->Fill(0);
  DrawMapView();
  size_t i = 0;
  int differing = 0;
  for (int y = 0; y < content->Height(); ++y)
    for (int x = 0; x < content->Width(); ++x) differing += content->GetPixel(x, y) != shown[i++] ? 1 : 0;
  EXPECT_EQ(differing, 0);
}

TEST_F(EngineTest, DrawMapDoesNothingUntilLoaded) {
  TDirectDrawSurface* content = table.SdSurface->Content()->Surface();
  // None of the test pictures has this colour, so finding it afterwards shows that nothing was
  // painted.
  content->Fill(0x123456);
  DrawMapView();
  EXPECT_EQ(content->GetPixel(0, 0), 0x123456u);
  // Left false, so that the first drawing after a load still fills the status windows.
  EXPECT_FALSE(engine->StatusValid);
}

TEST_F(EngineTest, StatusStaysInvalidWithoutAnUpdater) {
  // The map must still draw without an updater, and the status stays marked as unfilled until
  // there is one.
  game->updater = nullptr;
  engine->Start();
  DrawMapView();
  EXPECT_FALSE(engine->StatusValid);
  game->updater = updater;
  // Nothing on the map has changed since the last drawing, so the status has to be looked at even
  // when the map needs no painting.
  DrawMapView();
  EXPECT_TRUE(engine->StatusValid);
}

}  // namespace
}  // namespace tarvel
