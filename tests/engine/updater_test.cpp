// The status windows: the pictures of the selected unit and the current player on their
// colour, their value labels, and what changes when the selection steps.
#include <gtest/gtest.h>

#include "controls/vform.h"
#include "draw/autosurf.h"
#include "engine/character.h"
#include "engine/tarvel_engine.h"
#include "engine_fixture.h"
#include "game/updater.h"
#include "platform/media/imagelist.h"

namespace tarvel {
namespace {

class UpdaterTest : public EngineTest {
 protected:
  // The Druid's picture with a black (transparent) 8 x 8 hole in its middle, at (24, 24).
  TPictureCollectionItem* DruidWithAHole() {
    TPictureCollectionItem* picture = engine->ImageList->Find("Druid");
    for (int y = 20; y < 28; ++y)
      for (int x = 20; x < 28; ++x) picture->Picture().SetPixel(x, y, 0);
    picture->Restore(display->DDraw());
    return picture;
  }
};

TEST_F(UpdaterTest, ANewGameShowsTheFirstPlayerAndItself) {
  engine->Start();
  DrawMapView();  // the first map draw fills the status windows
  ASSERT_TRUE(engine->StatusValid);
  EXPECT_EQ(Caption(status1, "LAB_HP"), "20/20");
  EXPECT_EQ(Caption(status1, "LAB_MANA"), "15/15");
  EXPECT_EQ(Caption(status1, "LAB_MP"), "5/5");
  EXPECT_EQ(Caption(status2, "LAB_UNITS"), "5/6");
  EXPECT_EQ(Caption(status2, "LAB_MANA"), "15/15");
  EXPECT_EQ(Caption(status2, "LAB_HP"), "20/20");
  EXPECT_EQ(ContentPixel(table.SdUnit, 24, 24), PictureColor("Red Mage"));
  EXPECT_EQ(ContentPixel(table.SdPlayer, 24, 24), PictureColor("Red Mage"));
  // The picture is drawn through black from now on.
  const TPictureCollectionItem* picture = engine->ImageList->Find("Red Mage");
  EXPECT_TRUE(picture->Transparent());
  EXPECT_EQ(picture->TransparentColor(), clBlack);
}

TEST_F(UpdaterTest, PicturesLieOnTheOwnersColour) {
  engine->Start();
  auto* red = engine->PlayerList.ItemAs<TPlayer>(0);
  // A picture with a black hole in the middle shows the owner's colour through it.
  DruidWithAHole();
  TChar druid(engine, red, "Druid", Point(0, 0));
  ASSERT_TRUE(updater->UpdateUnitPicture(&druid));
  EXPECT_EQ(ContentPixel(table.SdUnit, 24, 24), clBlack);  // no colour is ever assigned
  red->Color = clYellow;
  ASSERT_TRUE(updater->UpdateUnitPicture(&druid));
  EXPECT_EQ(ContentPixel(table.SdUnit, 24, 24), clYellow);
  EXPECT_EQ(ContentPixel(table.SdUnit, 2, 2), PictureColor("Druid"));
}

// The drawers' handlers run every frame and draw again only when something they draw from
// changed: the owner's colour, the picture's pixels, or the content itself.
TEST_F(UpdaterTest, TheStatusPictureIsDrawnAgainOnlyWhenWhatItShowsChanged) {
  engine->Start();
  auto* red = engine->PlayerList.ItemAs<TPlayer>(0);
  TPictureCollectionItem* picture = DruidWithAHole();
  TChar druid(engine, red, "Druid", Point(0, 0));
  engine->Selected = &druid;
  red->Color = clYellow;
  const TDirectDrawSurface* content = table.SdUnit->Content()->Surface();
  updater->DrawUnit();
  EXPECT_EQ(ContentPixel(table.SdUnit, 24, 24), clYellow);
  const uint64_t drawn = content->Revision();
  updater->DrawUnit();
  EXPECT_EQ(content->Revision(), drawn) << "nothing changed, yet the picture was drawn again";
  red->Color = clAqua;
  updater->DrawUnit();
  EXPECT_EQ(ContentPixel(table.SdUnit, 24, 24), clAqua);
  // New pixels of the picture, on its surface made again.
  picture->Picture().SetPixel(2, 2, 0);
  picture->Restore(display->DDraw());
  updater->DrawUnit();
  EXPECT_EQ(ContentPixel(table.SdUnit, 2, 2), clAqua);
  // Something else drew into the content: the picture is drawn over it again.
  table.SdUnit->Content()->Surface()->Fill(0);
  updater->DrawUnit();
  EXPECT_EQ(ContentPixel(table.SdUnit, 24, 24), clAqua);
  EXPECT_EQ(ContentPixel(table.SdUnit, 10, 10), PictureColor("Druid"));
  engine->Selected = nullptr;
}

TEST_F(UpdaterTest, AMissingPictureLeavesTheColourAndTheLabels) {
  engine->Start();
  auto* red = engine->PlayerList.ItemAs<TPlayer>(0);
  red->Color = clLime;
  SetCaptionsTo("old");
  TChar ghost(engine, red, "Ghost", Point(0, 0));
  EXPECT_FALSE(updater->UpdateUnit(&ghost));
  EXPECT_EQ(ContentPixel(table.SdUnit, 24, 24), clLime);
  EXPECT_EQ(Caption(status1, "LAB_HP"), "old");
}

TEST_F(UpdaterTest, NothingSelectedChangesNothing) {
  SetCaptionsTo("old");
  EXPECT_FALSE(updater->UpdateAll());
  EXPECT_FALSE(updater->UpdateUnit(nullptr));
  EXPECT_FALSE(updater->UpdatePlayer(nullptr));
  EXPECT_FALSE(updater->UpdateUnitLabels(nullptr));
  EXPECT_FALSE(updater->UpdatePlayerLabels(nullptr));
  EXPECT_EQ(Caption(status1, "LAB_HP"), "old");
  EXPECT_EQ(Caption(status2, "LAB_UNITS"), "old");

  // With a player but no selected unit the player window is not touched either.
  engine->Start();
  engine->Selected = nullptr;
  EXPECT_FALSE(updater->UpdateAll());
  EXPECT_EQ(Caption(status2, "LAB_UNITS"), "old");
}

TEST_F(UpdaterTest, StepsUpdateTheWindowsOfWhatChanged) {
  engine->Start();
  DrawMapView();
  SetCaptionsTo("old");
  engine->SelectNextUnit(true);  // the Necromancer
  EXPECT_EQ(Caption(status1, "LAB_HP"), "20/20");
  EXPECT_EQ(Caption(status2, "LAB_UNITS"), "old");
  EXPECT_EQ(ContentPixel(table.SdUnit, 24, 24), PictureColor("Necromancer"));

  SetCaptionsTo("old");
  engine->SelectNextPlayer(true);
  EXPECT_EQ(Caption(status1, "LAB_MP"), "5/5");
  EXPECT_EQ(Caption(status2, "LAB_UNITS"), "5/6");
  EXPECT_EQ(ContentPixel(table.SdPlayer, 24, 24), PictureColor("Blue Mage"));

  // Without centring the windows are left as they are.
  SetCaptionsTo("old");
  engine->SelectNextUnit(false);
  EXPECT_EQ(Caption(status1, "LAB_HP"), "old");
}

TEST_F(UpdaterTest, LabelsShowTheValuesAgainstTheirMaxima) {
  engine->Start();
  auto* blue = engine->PlayerList.ItemAs<TPlayer>(1);
  blue->HP = 7;
  blue->Mana = 0;
  blue->MP = 3;
  ASSERT_TRUE(updater->UpdateUnitLabels(blue));
  ASSERT_TRUE(updater->UpdatePlayerLabels(blue));
  EXPECT_EQ(Caption(status1, "LAB_HP"), "7/20");
  EXPECT_EQ(Caption(status1, "LAB_MANA"), "0/15");
  EXPECT_EQ(Caption(status1, "LAB_MP"), "3/5");
  EXPECT_EQ(Caption(status2, "LAB_HP"), "7/20");
  EXPECT_EQ(Caption(status2, "LAB_MANA"), "0/15");
}

TEST_F(UpdaterTest, TheDrawersRedrawOnlyThePictures) {
  engine->Start();
  SetCaptionsTo("old");
  table.SdUnit->UpdateGraphics();   // as after a display restore or a resize
  table.SdPlayer->UpdateGraphics();
  EXPECT_EQ(ContentPixel(table.SdUnit, 24, 24), PictureColor("Red Mage"));
  EXPECT_EQ(ContentPixel(table.SdPlayer, 24, 24), PictureColor("Red Mage"));
  EXPECT_EQ(Caption(status1, "LAB_HP"), "old");
}

}  // namespace
}  // namespace tarvel
