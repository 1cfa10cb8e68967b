// The streamed properties the toolkit declares: names and order as a component image holds
// them, the constructors' defaults seen through the tables, and setters run by the tables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "controls/toolkit_classes.h"
#include "controls/vbutton.h"
#include "controls/vdesktop.h"
#include "controls/vsurf_drawer.h"
#include "platform/registry/class_registry.h"
#include "toolkit_fixture.h"

namespace tarvel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsSupersetOf;

// The property at a dotted path, with the object it belongs to.
struct TResolved {
  const TPersistent* Object;
  const TPropInfo* Info;
};

// Walks the path one name at a time: a name before a dot is looked up in the current object's
// table, and GetObject then steps into the object that property holds. For "Font.Color" on a
// button, Font is found in the button's table and Color in the font's own. The Object returned is
// therefore the font, and the accessors of Info must be given that object, not the root. A class
// without a table gives two nulls; an unknown name gives a null Info beside the last object
// reached.
TResolved Resolve(const TPersistent& root, const std::string& path) {
  const TPersistent* object = &root;
  std::string rest = path;
  for (;;) {
    const TPropertyTable* table = PropertyTableOf(*object);
    if (table == nullptr) return {nullptr, nullptr};
    const size_t dot = rest.find('.');
    // With no dot left, dot is npos and substr takes the whole rest, so the last name needs no
    // separate branch.
    const TPropInfo* info = table->Find(rest.substr(0, dot));
    // An unknown name in the middle of a path ends the walk here too, before GetObject could be
    // called through a null Info.
    if (info == nullptr || dot == std::string::npos) return {object, info};
    object = info->GetObject(*object);
    rest = rest.substr(dot + 1);
  }
}

// Reads the value through the nested object that Resolve found. EXPECT is used because the fatal
// ASSERT macros cannot stand in a function that returns a value. After a failed look-up the -1
// only lets the caller's comparison go on; the failure is already recorded with the path.
int64_t Ordinal(const TPersistent& root, const std::string& path) {
  TResolved r = Resolve(root, path);
  EXPECT_NE(r.Info, nullptr) << path;
  return r.Info ? r.Info->GetOrdinal(*r.Object) : -1;
}

// Keeps the order of the table, which is what the tests below compare, so the result must not be
// sorted.
std::vector<std::string> Names(const TObject& object) {
  std::vector<std::string> names;
  for (const TPropInfo* info : TClassRegistry::Instance().TableFor(object).All()) names.push_back(info->Name);
  return names;
}

class PropertiesTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. The registry is one shared instance, so what is
  // registered here stays there for later tests.
  static void SetUpTestSuite() { RegisterToolkitClasses(); }
};

TEST_F(PropertiesTest, ClassesAreRegisteredInTheirOrder) {
  RegisterToolkitClasses();  // a second run changes nothing
  std::vector<std::string> names = TClassRegistry::Instance().ClassNames();
  std::vector<std::string> controls;
  // Keeps the names that begin with "TV", less the listed exceptions. Filtering preserves the
  // registration order, so ElementsAre below checks both the order and that no further TV class
  // has appeared.
  for (const std::string& n : names)
    if (n.rfind("TV", 0) == 0 && n != "TVGraphObj" && n != "TVGradient" && n != "TVImage" && n != "TVTile" &&
        n != "TVCheckOpt" && n != "TVContainer" && n != "TVCustomTextBox")
      controls.push_back(n);
  // The toolkit's classes, then the extended controls. Where the two bases stand among them
  // is no one's business; that they are there is.
  EXPECT_THAT(controls, ElementsAre("TVControl", "TVGraphControl", "TVPanel", "TVWinControl", "TVForm", "TVDesktop",
                                    "TVButton", "TVCheckBox", "TVEdit", "TVTextBox", "TVSpinEdit", "TVSpin",
                                    "TVSurfDrawer", "TVScrollBar"));
  // The filter above dropped these two names, so they are counted in the full list. A count of
  // exactly 1 also shows that the second registration added no duplicate.
  EXPECT_EQ(std::count(names.begin(), names.end(), "TVContainer"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "TVCustomTextBox"), 1);
}

TEST_F(PropertiesTest, AButtonStreamsItsAncestorsPropertiesFirst) {
  TVButton button(nullptr);
  // The match is exact in names, order and number. Inserting, renaming or moving a property in a
  // class the button inherits from changes this list as well.
  EXPECT_THAT(Names(button),
              ElementsAreArray({"Tag", "Tag2", "ControlClass", "Template", "Group", "Left", "Top", "Width", "Height",
                                "Visible", "Enabled", "Movable", "ShowCentered", "Sizeable", "Color", "Border",
                                "BorderColor", "BorderWidth", "BevelInner", "BevelOuter", "BevelWidth",
                                "BevelInnerColor", "BevelOuterColor", "BackGround", "Gradient", "BkgImage", "Font",
                                "ChangeFontColor", "AltFontColor", "Caption", "Alignment", "Transparent", "Action",
                                "Swap", "MouseBkg", "ClickBkg", "MouseColor", "ClickColor", "MouseGrad", "ClickGrad",
                                "MouseImage", "ClickImage"}));
}

TEST_F(PropertiesTest, AWindowStreamsItsStripAndItsDecorations) {
  TVForm form(nullptr);
  // A superset match ignores order and further names, so a window may gain properties without
  // failing here. The strip and its image below are matched exactly.
  EXPECT_THAT(Names(form), IsSupersetOf({"Tile", "TileGradient", "TileImage", "BackGround"}));
  EXPECT_THAT(Names(*form.Tile()), ElementsAre("Visible", "Width", "Color", "Bkg", "Caption", "Alignment", "Align",
                                               "Rotate", "Movable"));
  EXPECT_THAT(Names(*form.TileImage()), ElementsAre("Imagename", "Transparent", "Stretch", "TransColor"));
}

struct DefaultCase {
  std::string path;
  // Booleans, enumerations, colours and plain numbers are all compared as one signed ordinal,
  // which is how a height of -16 and a colour can share a table.
  int64_t value;
};

TEST_F(PropertiesTest, ConstructorDefaultsThroughTheTables) {
  TVButton button(nullptr);
  const DefaultCase buttonDefaults[] = {
      {"Tag", 0}, {"Left", 10}, {"Top", 10}, {"Width", 120}, {"Height", 40}, {"Visible", 1}, {"Enabled", 1},
      {"Movable", 0}, {"ShowCentered", 0}, {"Color", clBtnFace}, {"Border", bsSingle}, {"BorderWidth", 3},
      {"BevelInner", bvNone}, {"BevelOuter", bvRaised}, {"BevelWidth", 3}, {"BackGround", bkColor},
      {"Gradient.GradType", grVertical}, {"Gradient.StartColor", clAqua}, {"Gradient.EndColor", clNavy},
      {"BkgImage.Transparent", 0}, {"BkgImage.Stretch", 1}, {"BkgImage.TransColor", clBlack},
      {"Font.Color", clYellow}, {"Font.Height", -16}, {"Font.Style", 1}, {"AltFontColor", clWhite},
      {"Alignment", taCenter}, {"Transparent", 1}, {"Action", baAll}, {"Swap", 1}, {"MouseBkg", bkColor},
      {"ClickBkg", bkColor}, {"MouseColor", clRed}, {"ClickColor", clFuchsia}, {"ClickGrad.StartColor", clAqua},
      {"MouseImage.Stretch", 1},
  };
  // The path is printed on failure, since the values alone would not tell which default is wrong.
  for (const DefaultCase& c : buttonDefaults) EXPECT_EQ(Ordinal(button, c.path), c.value) << c.path;

  // The button above has clWhite for this same property, so the default depends on the class and
  // not just on the property's name.
  TVGraphControl plain(nullptr);
  EXPECT_EQ(Ordinal(plain, "AltFontColor"), clBlack);

  TVForm form(nullptr);
  const DefaultCase formDefaults[] = {{"Tile.Visible", 1},   {"Tile.Width", 25},      {"Tile.Color", clNavy},
                                      {"Tile.Bkg", bkColor}, {"Tile.Alignment", taLeftJustify},
                                      {"Tile.Align", taTop}, {"Tile.Rotate", 0},     {"Tile.Movable", 1},
                                      {"TileGradient.EndColor", clNavy}};
  for (const DefaultCase& c : formDefaults) EXPECT_EQ(Ordinal(form, c.path), c.value) << c.path;

  TVSurfDrawer drawer(nullptr);
  const DefaultCase drawerDefaults[] = {{"Transparent", 0}, {"TransColor", 0}, {"FrameColor", clGray},
                                        {"FrameWidth", 2}, {"AlwaysRedraw", 0}};
  for (const DefaultCase& c : drawerDefaults) EXPECT_EQ(Ordinal(drawer, c.path), c.value) << c.path;

  TResolved cls = Resolve(button, "ControlClass");
  // Fatal, because the next line dereferences Info.
  ASSERT_NE(cls.Info, nullptr);
  EXPECT_EQ(cls.Info->GetString(button), "TVButton");
  // A new button's Template reads as the word "nil", not as an empty string.
  EXPECT_EQ(Resolve(button, "Template").Info->GetString(button), "nil");
  // Name belongs to the font, so the font is passed as the object; the button would be the wrong
  // one for this Info.
  EXPECT_EQ(Resolve(button, "Font.Name").Info->GetString(*button.Font()), "Arial");
}

class PropertySetterTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    RegisterToolkitClasses();
  }
};

TEST_F(PropertySetterTest, TablesRunTheSetters) {
  TVForm* win = host->AddWindow("WIN_A");
  TVButton* button = host->AddControl<TVButton>(win, "Btn");
  host->Link();
  // The -7 comes out as a width of 0 and a resize message is logged. Storing the number straight
  // into a field would do neither, so this shows that SetOrdinal goes through the setter.
  TResolved width = Resolve(*button, "Width");
  width.Info->SetOrdinal(*button, -7);
  EXPECT_EQ(button->Width(), 0);
  // Fatal, because back() on an empty container is undefined.
  ASSERT_FALSE(host->events.empty());
  EXPECT_EQ(host->events.back().Msg.Code, VM_RESIZE);

  TResolved border = Resolve(*button, "Border");
  // Enumeration names are found whatever their case: "BSNONE" here and "bsNone" below give the
  // same index, which is also the ordinal to set.
  EXPECT_EQ(border.Info->IndexOfName("BSNONE"), 0);
  border.Info->SetOrdinal(*button, border.Info->IndexOfName("bsNone"));
  EXPECT_EQ(button->Border(), bsNone);

  TResolved caption = Resolve(*win, "Tile.Caption");
  // Resolve walks through const pointers, while a setter needs an object it can change. The cast
  // is allowed because the strip was reached from a window that is not const.
  caption.Info->SetString(const_cast<TPersistent&>(*caption.Object), "Title");
  EXPECT_EQ(win->Tile()->Caption(), "Title");
}

}  // namespace
}  // namespace tarvel
