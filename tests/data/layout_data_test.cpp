// The built layout DATA/TARVEL3.VWP, read back through `tarvel3-data dump`: every window and
// control that the game looks up, with the class it needs, and sizes that work on both
// screens the game offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "data_files.h"

namespace tarvel::test {
namespace {

using nlohmann::json;

// The size test has to come first: std::equal gets no end for b and would read past a shorter one.
// The casts to unsigned char are needed because tolower is undefined for negative values, which
// plain char can hold.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The dump is parsed once for the suite and shared through layout_, so a test must not change it.
// Each test begins by asserting that it is not null, since Dump returns null when the tool fails
// and the lookups would then have nothing to search.
class LayoutData : public testing::Test {
 protected:
  static void SetUpTestSuite() { layout_ = new json(Dump(DataPath("TARVEL3.VWP"))); }
  static void TearDownTestSuite() {
    delete layout_;
    // gtest sets the suite up again when tests are repeated, so no dangling pointer is left
    // between rounds.
    layout_ = nullptr;
  }

  // Gives the first window whose name matches, ignoring case, or null. The pointer leads into the
  // shared dump and stays valid until the suite is torn down.
  static const json* Window(const std::string& name) {
    for (const json& w : (*layout_)["windows"])
      if (SameName(w["name"], name)) return &w;
    return nullptr;
  }
  // Searches the window's own list without descending into controls. The window is const, and
  // nlohmann's const operator[] requires the key to exist, so each window needs a "controls" array
  // even when it is empty.
  static const json* Control(const json& window, const std::string& name) {
    for (const json& c : window["controls"])
      if (SameName(c["name"], name)) return &c;
    return nullptr;
  }

  // The client area of a window or painted control: its size inside the frame and, for a
  // window with a visible title strip, below the strip and its separator.
  static std::pair<int, int> ClientSize(const json& object, int width, int height) {
    // Read through a const reference, so the border and bevel keys must be present. "Tile" is the
    // one that may be missing, hence the contains() test further down.
    const json& p = object["properties"];
    // Frame thickness on one side. With BorderWidth 2, BevelWidth 1 and just the outer bevel
    // shown, d is 3 and a width of 200 leaves 194.
    int d = 0;
    if (p["Border"] != "bsNone") d += p["BorderWidth"].get<int>();
    if (p["BevelOuter"] != "bvNone") d += p["BevelWidth"].get<int>();
    // Both bevels share one BevelWidth, so it counts twice when both are shown.
    if (p["BevelInner"] != "bvNone") d += p["BevelWidth"].get<int>();
    int strip = 0;
    // The tile's Width is the height of the strip here, and the separator is as thick as the
    // border: Width 18 with BorderWidth 2 takes 20 rows.
    if (p.contains("Tile") && p["Tile"]["Visible"] == true) strip = p["Tile"]["Width"].get<int>() + p["BorderWidth"].get<int>();
    // The frame is lost on both sides, the strip once and from the height alone.
    return {width - 2 * d, height - 2 * d - strip};
  }
  // Measures a window at the size stored in the layout. The three-argument form exists beside it
  // because the map view is also measured at sizes that the layout does not store.
  static std::pair<int, int> ClientSize(const json& window) {
    const json& p = window["properties"];
    return ClientSize(window, p["Width"], p["Height"]);
  }

  static json* layout_;
};
json* LayoutData::layout_ = nullptr;

TEST_F(LayoutData, NamesItsLibraries) {
  ASSERT_FALSE(layout_->is_null());
  EXPECT_EQ((*layout_)["kind"], "layout");
  // The name carries no extension: the picture test below joins folder and name and adds ".vtl",
  // giving GFX/TARVEL3.vtl under DATA.
  EXPECT_EQ((*layout_)["imageLibrary"]["name"], "TARVEL3");
  EXPECT_EQ((*layout_)["imageLibrary"]["folder"], "GFX");
  EXPECT_EQ((*layout_)["soundLibrary"]["name"], "TARVEL3");
  EXPECT_EQ((*layout_)["soundLibrary"]["folder"], "SFX");
}

TEST_F(LayoutData, HoldsEveryWindowAndControlTheGameLooksUp) {
  ASSERT_FALSE(layout_->is_null());
  const struct {
    const char* window;
    std::vector<std::pair<const char*, const char*>> controls;
  } expected[] = {
      {"DESK", {}},
      {"WIN_MAINMENU",
       {{"Btn_NEWGAME", "TVButton"}, {"Btn_LOADGAME", "TVButton"}, {"Btn_OPTIONS", "TVButton"},
        {"Btn_INFO", "TVButton"}, {"Btn_EXIT", "TVButton"}}},
      {"WIN_OPTIONS",
       {{"Btn_GFX", "TVButton"}, {"Btn_Music", "TVButton"}, {"Btn_Game", "TVButton"}, {"Btn_PREV", "TVButton"}}},
      {"WIN_OPT_GAME", {{"CB_WarnMoves", "TVCheckBox"}, {"CB_ShowCPU", "TVCheckBox"}, {"Btn_PREV", "TVButton"}}},
      {"WIN_OPT_GFX",
       {{"CB_Full", "TVCheckBox"}, {"CB_SysMem", "TVCheckBox"}, {"CB_VBlank", "TVCheckBox"}, {"CB_FPS", "TVCheckBox"},
        {"Lab_Res", "TVPanel"}, {"Btn_800x16", "TVButton"}, {"Btn_800x32", "TVButton"}, {"Btn_1024x16", "TVButton"},
        {"Btn_1024x32", "TVButton"}, {"Btn_PREV", "TVButton"}}},
      {"WIN_OPT_MIDI", {{"CB_Play", "TVCheckBox"}, {"Btn_PREV", "TVButton"}}},
      {"WIN_NEWGAME_MAIN",
       {{"CB_Camp", "TVCheckBox"}, {"CB_Custom", "TVCheckBox"}, {"SE_Players", "TVSpinEdit"}, {"Btn_PREV", "TVButton"},
        {"Btn_NEXT", "TVButton"}}},
      {"WIN_NEWGAME_CHAR",
       {{"Pan_Player", "TVPanel"}, {"Pan_Color", "TVPanel"}, {"Ed_Name", "TVEdit"}, {"CB_Human", "TVCheckBox"},
        {"CB_CPU", "TVCheckBox"}, {"CB_Random", "TVCheckBox"}, {"Btn_Prev_CL", "TVButton"}, {"Btn_Next_CL", "TVButton"},
        {"Btn_PREV", "TVButton"}, {"Btn_NEXT", "TVButton"}}},
      {"WIN_NEWGAME_STORY", {{"Btn_PREV", "TVButton"}, {"Btn_NEXT", "TVButton"}, {"TB_Story", "TVTextBox"}}},
      {"WIN_NEWGAME_MAP",
       {{"Btn_PREV", "TVButton"}, {"Btn_NEXT", "TVButton"}, {"TB_Map", "TVTextBox"}, {"SE_MapSize", "TVSpinEdit"},
        {"Ed_Seed", "TVEdit"}, {"CB_Fog", "TVCheckBox"}, {"Lab_MapInfo", "TVPanel"}}},
      {"WIN_LOADGAME", {{"Btn_PREV", "TVButton"}}},
      {"WIN_MAINVIEW", {{"SD_SURFACE", "TVSurfDrawer"}}},
      {"WIN_STATUS1",
       {{"SD_UNIT", "TVSurfDrawer"}, {"LAB_HP", "TVPanel"}, {"LAB_MANA", "TVPanel"}, {"LAB_MP", "TVPanel"},
        {"Btn_Next", "TVButton"}, {"Btn_Prev", "TVButton"}}},
      {"WIN_STATUS2",
       {{"SD_PLAYER", "TVSurfDrawer"}, {"LAB_UNITS", "TVPanel"}, {"LAB_MANA", "TVPanel"}, {"LAB_HP", "TVPanel"},
        {"Btn_Next", "TVButton"}, {"Btn_Prev", "TVButton"}, {"Lab_LordName", "TVPanel"}}},
      {"WIN_STATUS3",
       {{"Btn_Menu", "TVButton"}, {"Btn_Opt", "TVButton"}, {"Btn_Exit", "TVButton"}, {"Lab_Day", "TVPanel"},
        {"Btn_EndTurn", "TVButton"}, {"Btn_Save", "TVButton"}}},
      {"WIN_CONFIRM", {{"Lab_Question", "TVPanel"}, {"Btn_YES", "TVButton"}, {"Btn_NO", "TVButton"}}},
      {"WIN_TURN", {{"Lab_Turn", "TVPanel"}, {"Btn_OK", "TVButton"}}},
      {"WIN_VICTORY", {{"Lab_Winner", "TVPanel"}, {"Btn_OK", "TVButton"}}},
      {"WIN_INFO", {{"Btn_PREV", "TVButton"}, {"Btn_Credits", "TVButton"}, {"TB_Info", "TVTextBox"}}},
      {"WIN_CREDITS", {{"SD_CREDITS", "TVSurfDrawer"}, {"Btn_PREV", "TVButton"}}},
  };
  for (const auto& e : expected) {
    const json* window = Window(e.window);
    ASSERT_NE(window, nullptr) << e.window;
    EXPECT_EQ((*window)["class"], "TVForm") << e.window;
    for (const auto& [name, cls] : e.controls) {
      const json* control = Control(*window, name);
      ASSERT_NE(control, nullptr) << e.window << "/" << name;
      EXPECT_EQ((*control)["class"], cls) << e.window << "/" << name;
    }
  }
}

TEST_F(LayoutData, SettingsTheGameReliesOn) {
  ASSERT_FALSE(layout_->is_null());
  // The desktop window stays behind the others: showing a disabled window does not raise it.
  EXPECT_EQ((*Window("DESK"))["properties"]["Enabled"], false);
  const json& players = (*Control(*Window("WIN_NEWGAME_MAIN"), "SE_Players"))["properties"];
  // These two limits keep the number of players that can be entered between 1 and 5.
  EXPECT_EQ(players["MinValue"], 1);
  EXPECT_EQ(players["MaxValue"], 5);
  EXPECT_EQ((*Control(*Window("WIN_CREDITS"), "SD_CREDITS"))["properties"]["AlwaysRedraw"], true);
  EXPECT_EQ((*Control(*Window("WIN_MAINVIEW"), "SD_SURFACE"))["properties"]["AlwaysRedraw"], true);
  // The menus are centred, so their stored position does not matter and their size decides whether
  // they fit. The limit is 800x600, the smaller of the two screens.
  for (const char* menu : {"WIN_MAINMENU", "WIN_OPTIONS", "WIN_OPT_GFX", "WIN_OPT_MIDI", "WIN_NEWGAME_MAIN",
                           "WIN_NEWGAME_CHAR", "WIN_NEWGAME_STORY", "WIN_NEWGAME_MAP", "WIN_LOADGAME", "WIN_INFO",
                           "WIN_CREDITS"}) {
    const json& p = (*Window(menu))["properties"];
    EXPECT_EQ(p["ShowCentered"], true) << menu;
    EXPECT_LE(p["Width"].get<int>(), 800) << menu;
    EXPECT_LE(p["Height"].get<int>(), 600) << menu;
  }
}

TEST_F(LayoutData, TheCustomGamesControlsAsTheGameTakesThem) {
  ASSERT_FALSE(layout_->is_null());
  const json& map = *Window("WIN_NEWGAME_MAP");
  const json& size = (*Control(map, "SE_MapSize"))["properties"];
  EXPECT_EQ(size["MinValue"], 30);
  EXPECT_EQ(size["MaxValue"], 100);
  EXPECT_EQ(size["Increment"], 10);
  EXPECT_EQ(size["Value"], 60);
  EXPECT_EQ((*Control(map, "Ed_Seed"))["properties"]["MaxLength"], 9);
  EXPECT_EQ((*Control(map, "CB_Fog"))["properties"]["Checked"], true);
  EXPECT_EQ((*Control(map, "CB_Fog"))["properties"]["Caption"], "Fog of war");
  // Hidden in the layout: the demonstration shows its windows without them.
  for (const auto& [window, control] : {std::pair{"WIN_STATUS3", "Lab_Day"}, std::pair{"WIN_STATUS3", "Btn_EndTurn"},
                                        std::pair{"WIN_STATUS3", "Btn_Save"}, std::pair{"WIN_STATUS2", "Lab_LordName"}}) {
    EXPECT_EQ((*Control(*Window(window), control))["properties"]["Visible"], false) << window << "/" << control;
  }
  EXPECT_EQ((*Control(*Window("WIN_STATUS3"), "Btn_EndTurn"))["properties"]["Caption"], "End turn");
  for (const char* popup : {"WIN_CONFIRM", "WIN_TURN", "WIN_VICTORY", "WIN_OPT_GAME"}) {
    const json& p = (*Window(popup))["properties"];
    EXPECT_EQ(p["Visible"], false) << popup;
    EXPECT_EQ(p["ShowCentered"], true) << popup;
  }
}

TEST_F(LayoutData, StatusWindowsFitBesideTheMapView) {
  ASSERT_FALSE(layout_->is_null());
  int height = 0;
  for (const char* name : {"WIN_STATUS1", "WIN_STATUS2", "WIN_STATUS3"}) {
    const json& p = (*Window(name))["properties"];
    EXPECT_EQ(p["Width"], 200) << name;  // 800 - 600 of the map view
    // The heights are summed because the three windows share one column: 200, 250 and 150 would
    // fill the 600 rows exactly and still pass.
    height += p["Height"].get<int>();
  }
  EXPECT_LE(height, 600);
  // The map view's client area holds the map drawer where the game puts it on each screen.
  const json& view = *Window("WIN_MAINVIEW");
  // Each row gives the size of the view, then the drawer's place and size inside its client area.
  // The view is the screen less the 200 columns of the status windows, so 1024 leaves 824. In the
  // first row the drawer ends at column 10 + 576 = 586 of 600, which allows a frame of at most 7
  // on each side. The second ends at 26 + 768 = 794 of 824, so the first is the tighter one.
  const struct {
    int width, height, left, top, drawerWidth, drawerHeight;
  } screens[] = {{600, 600, 10, 1, 576, 576}, {824, 768, 26, 14, 768, 720}};
  for (const auto& s : screens) {
    const auto [cw, ch] = ClientSize(view, s.width, s.height);
    EXPECT_LE(s.left + s.drawerWidth, cw) << s.width;
    EXPECT_LE(s.top + s.drawerHeight, ch) << s.width;
  }
}

TEST_F(LayoutData, EveryControlLiesInsideItsWindow) {
  ASSERT_FALSE(layout_->is_null());
  for (const json& window : (*layout_)["windows"]) {
    // Left and Top count from the corner of the client area, so the far edges are held against its
    // size and not the window's. In a client width of 100, Left 10 with Width 90 just fits.
    const auto [cw, ch] = ClientSize(window);
    for (const json& control : window["controls"]) {
      const json& p = control["properties"];
      const std::string where = window["name"].get<std::string>() + "/" + control["name"].get<std::string>();
      EXPECT_GE(p["Left"].get<int>(), 0) << where;
      EXPECT_GE(p["Top"].get<int>(), 0) << where;
      EXPECT_LE(p["Left"].get<int>() + p["Width"].get<int>(), cw) << where;
      EXPECT_LE(p["Top"].get<int>() + p["Height"].get<int>(), ch) << where;
    }
  }
}

// Every image name the layout uses, anywhere in its objects.
void CollectImageNames(const json& value, std::set<std::string>& names) {
  // Walks objects and arrays to any depth. A value that is neither ends the recursion, and an
  // empty Imagename adds nothing. The set drops exact repeats, but spellings that differ in case
  // stay apart.
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it.key() == "Imagename" && it.value().is_string() && !it.value().get<std::string>().empty()) {
        names.insert(it.value().get<std::string>());
      } else {
        CollectImageNames(it.value(), names);
      }
    }
  } else if (value.is_array()) {
    for (const json& v : value) CollectImageNames(v, names);
  }
}

TEST_F(LayoutData, PicturesItUsesAreInItsImageLibrary) {
  ASSERT_FALSE(layout_->is_null());
  const json& lib = (*layout_)["imageLibrary"];
  const json images = Dump(DataPath(lib["folder"].get<std::string>() + "/" + lib["name"].get<std::string>() + ".vtl"));
  ASSERT_FALSE(images.is_null());
  std::set<std::string> wanted{"Quillon"};  // the credits' logo, which the game draws itself
  CollectImageNames(*layout_, wanted);
  // One name is there from the start, so the layout must add at least three others. Without this,
  // a walk that found nothing would let the loop below pass almost unchecked.
  EXPECT_GE(wanted.size(), 4u);
  for (const std::string& name : wanted) {
    const bool found = std::any_of(images["pictures"].begin(), images["pictures"].end(),
                                   [&](const json& p) { return SameName(p["name"], name); });
    EXPECT_TRUE(found) << name;
  }
}

// The story, map and information texts stand in the layout's text boxes and in the text
// list; the two must not drift apart.
TEST_F(LayoutData, TextBoxesShowTheTextListsTexts) {
  ASSERT_FALSE(layout_->is_null());
  const json texts = Dump(DataPath("TEXTS.VTX"));
  ASSERT_FALSE(texts.is_null());
  const struct {
    const char *window, *box, *entry;
  } boxes[] = {{"WIN_NEWGAME_STORY", "TB_Story", "STORY"},
               {"WIN_NEWGAME_MAP", "TB_Map", "MAP"},
               {"WIN_INFO", "TB_Info", "INFO"},
               {"WIN_CREDITS", "TB_Credits", "CREDITS"}};
  // TB_Credits is not in the table of looked-up controls above, so its presence is asserted here.
  for (const auto& b : boxes) {
    const json* box = Control(*Window(b.window), b.box);
    ASSERT_NE(box, nullptr) << b.box;
    const json* entry = nullptr;
    // The loop runs to the end, so the last of several entries with the same name would count.
    for (const json& e : texts["entries"])
      if (SameName(e["name"], b.entry)) entry = &e;
    ASSERT_NE(entry, nullptr) << b.entry;
    // Whole arrays are compared: the same lines, in the same order and the same case.
    EXPECT_EQ((*box)["properties"]["Lines"], (*entry)["lines"]) << b.box;
    // Two empty lists would also be equal, so emptiness needs its own check.
    EXPECT_FALSE((*entry)["lines"].empty()) << b.entry;
  }
}

}  // namespace
}  // namespace tarvel::test
