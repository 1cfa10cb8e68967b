// Engine objects: their defaults, the view test, where they draw, the arrow keys, and a
// player's unit count.
#include <gtest/gtest.h>

#include "controls/vmsg.h"
#include "draw/autosurf.h"
#include "engine/character.h"
#include "engine/tarvel_engine.h"
#include "engine/terrain.h"
#include "platform/media/imagelist.h"
#include "engine_fixture.h"
#include "platform/backend/messages.h"

namespace tarvel {
namespace {

TVMSG Key(uint32_t code, uint16_t key) {
  TVMSG msg;
  msg.Code = code;
  msg.Key = key;
  return msg;
}

using EngineObjectTest = EngineTest;

TEST_F(EngineObjectTest, ObjectsStartWithTheirDefaults) {
  TTerrain grass(engine);
  EXPECT_EQ(grass.Name, "Grass");
  EXPECT_EQ(grass.X, 0);
  EXPECT_EQ(grass.Y, 0);
  EXPECT_EQ(grass.Engine, engine);

  TTerrain dirt(engine, "DIRT", Point(3, 4));
  EXPECT_EQ(dirt.Name, "DIRT");
  EXPECT_EQ(dirt.X, 3);
  EXPECT_EQ(dirt.Y, 4);

  TPlayer player(engine, "Red Mage", Point(5, 5));
  TChar unit(engine, &player, "Druid", Point(1, 2));
  for (const TChar* c : {static_cast<const TChar*>(&player), static_cast<const TChar*>(&unit)}) {
    EXPECT_EQ(c->HP, 20);
    EXPECT_EQ(c->MaxHP, 20);
    EXPECT_EQ(c->Mana, 15);
    EXPECT_EQ(c->MaxMana, 15);
    EXPECT_EQ(c->MP, 5);
    EXPECT_EQ(c->MaxMP, 5);
  }
  EXPECT_EQ(player.Owner, &player);
  EXPECT_EQ(player.Color, clBlack);
  EXPECT_EQ(unit.Owner, &player);
  EXPECT_EQ(TChar(engine, "Elf", Point(0, 0)).Owner, nullptr);
  EXPECT_EQ(unit.ImageList(), engine->ImageList);
  EXPECT_EQ(unit.MapView(), table.SdSurface);
}

TEST_F(EngineObjectTest, InViewCountsOneMoreColumnAndRow) {
  ASSERT_EQ(engine->ViewSize(), (TSize{12, 12}));
  struct Case {
    TPoint origin;
    TPoint cell;
    bool inView;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, true},     {{0, 0}, {12, 12}, true},  {{0, 0}, {13, 0}, false},
      {{0, 0}, {0, 13}, false},   {{0, 0}, {-1, 0}, false},  {{0, 0}, {0, -1}, false},
      {{10, 20}, {10, 20}, true}, {{10, 20}, {22, 32}, true}, {{10, 20}, {9, 25}, false},
      {{10, 20}, {15, 19}, false}, {{10, 20}, {23, 25}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "origin " << c.origin.X << "," << c.origin.Y << " cell " << c.cell.X << ","
                                    << c.cell.Y);
    engine->ViewLeft = c.origin.X;
    engine->ViewTop = c.origin.Y;
    EXPECT_EQ(TTerrain(engine, "GRASS", c.cell).IsInView(), c.inView);
  }
  EXPECT_FALSE(TTerrain(nullptr, "GRASS", Point(0, 0)).IsInView());
}

TEST_F(EngineObjectTest, DrawsIntoItsCellRelativeToTheView) {
  engine->Start();
  TDirectDrawSurface* content = table.SdSurface->Content()->Surface();
  content->Fill(0);
  engine->ViewLeft = 1;
  engine->ViewTop = 2;
  TTerrain dirt(engine, "dirt", Point(3, 3));  // found ignoring case
  dirt.Draw();
  // Cell (3, 3) with the origin at (1, 2) is at pixel (96, 48).
  EXPECT_EQ(ContentPixel(96, 48), PictureColor("DIRT"));
  EXPECT_EQ(ContentPixel(143, 95), PictureColor("DIRT"));
  EXPECT_EQ(ContentPixel(95, 48), clBlack);
  EXPECT_EQ(ContentPixel(144, 95), clBlack);
  EXPECT_EQ(ContentPixel(96, 96), clBlack);

  // In view but at (576, 576): wholly outside the 576-pixel surface, so nothing shows.
  content->Fill(0);
  engine->ViewLeft = 0;
  engine->ViewTop = 0;
  TChar far(engine, "Knight", Point(12, 12));
  ASSERT_TRUE(far.IsInView());
  far.Draw();
  EXPECT_EQ(ContentPixel(575, 575), clBlack);

  // A picture the library lacks draws nothing and raises nothing.
  TChar ghost(engine, "Ghost", Point(0, 0));
  EXPECT_NO_THROW(ghost.Draw());
  EXPECT_EQ(ContentPixel(0, 0), clBlack);
}

TEST_F(EngineObjectTest, AnObjectFollowsItsLibraryWhenPicturesAreRenamedOrReplaced) {
  engine->Start();
  TDirectDrawSurface* content = table.SdSurface->Content()->Surface();
  TTerrain cell(engine, "DIRT", Point(0, 0));
  cell.Draw();
  EXPECT_EQ(ContentPixel(0, 0), PictureColor("DIRT"));
  // Another picture takes the name: the object draws that one.
  TPictureCollection& pictures = engine->ImageList->Items();
  const int dirt = pictures.IndexOfName("DIRT");
  const int grass = pictures.IndexOfName("GRASS");
  ASSERT_TRUE(dirt >= 0 && grass >= 0);
  pictures.Items(dirt)->SetName("OLD");
  pictures.Items(grass)->SetName("DIRT");
  content->Fill(0);
  cell.Draw();
  EXPECT_EQ(ContentPixel(0, 0), PictureColor("GRASS"));
  // The object's own name changes: it looks again.
  cell.Name = "OLD";
  content->Fill(0);
  cell.Draw();
  EXPECT_EQ(ContentPixel(0, 0), PictureColor("DIRT"));
  // The pictures are gone: nothing is drawn, and nothing that was freed is touched.
  pictures.Clear();
  content->Fill(0);
  cell.Draw();
  EXPECT_EQ(ContentPixel(0, 0), clBlack);
}

TEST_F(EngineObjectTest, ArrowKeysMoveWithoutBoundAndCentreTheView) {
  struct Case {
    uint16_t key;
    TPoint after;
    TPoint origin;  // the view centred on the unit (12 x 12 cells), held at 0
  };
  const Case cases[] = {{VK_LEFT, {19, 7}, {13, 1}},
                        {VK_UP, {20, 6}, {14, 0}},
                        {VK_RIGHT, {21, 7}, {15, 1}},
                        {VK_DOWN, {20, 8}, {14, 2}},
                        {'A', {20, 7}, {14, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TChar unit(engine, "Elf", Point(20, 7));
    engine->ViewLeft = 40;
    engine->ViewTop = 40;
    unit.HandleMessage(Key(VM_KEYDOWN, c.key));
    EXPECT_EQ(Point(unit.X, unit.Y), c.after);
    // Every key press, also of another key, centres the view on the unit.
    EXPECT_EQ(Point(engine->ViewLeft, engine->ViewTop), c.origin);
  }

  // Only key presses count.
  TChar unit(engine, "Elf", Point(50, 50));
  engine->ViewLeft = 7;
  unit.HandleMessage(Key(VM_KEYUP, VK_LEFT));
  unit.HandleMessage(Key(VM_MOUSEDOWN, VK_LEFT));
  EXPECT_EQ(unit.X, 50);
  EXPECT_EQ(engine->ViewLeft, 7);

  // Off the map's left edge: column -1, the view stays at column 0.
  TPlayer player(engine, "Red Mage", Point(0, 3));
  player.HandleMessage(Key(VM_KEYDOWN, VK_LEFT));
  EXPECT_EQ(player.X, -1);
  EXPECT_EQ(engine->ViewLeft, 0);
}

TEST_F(EngineObjectTest, APlayerCountsItselfAmongItsUnits) {
  engine->Start();
  ASSERT_EQ(engine->PlayerList.Count(), 2);
  auto* red = engine->PlayerList.ItemAs<TPlayer>(0);
  auto* blue = engine->PlayerList.ItemAs<TPlayer>(1);
  EXPECT_EQ(red->UnitCount(), 6);
  EXPECT_EQ(blue->UnitCount(), 6);
  TPlayer stranger(engine, "Elf", Point(0, 0));
  EXPECT_EQ(stranger.UnitCount(), 0);  // not in the engine's lists
}

}  // namespace
}  // namespace tarvel
