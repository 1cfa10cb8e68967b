/*
 * Builds the world the engine tests run in and takes it down again. SetUp puts a headless backend
 * into Application and opens a display on it, then makes a controller with three windows and looks
 * their drawers up into table. The game stub hands display, map view and updater to the engine.
 * Libraries of plain coloured squares go into a temporary folder that becomes the program folder,
 * where the engine looks for them when a test starts it. The helpers read pixels and captions back
 * for comparison with what a test expects.
 */
#include "engine_fixture.h"

#include <filesystem>

#include "controller/controller.h"
#include "controls/vform.h"
#include "controls/vpanel.h"
#include "draw/autosurf.h"
#include "draw/helpers.h"
#include "draw/primitives.h"
#include "engine/eng_obj.h"
#include "engine/tarvel_engine.h"
#include "game/updater.h"
#include "platform/core/path.h"
#include "platform/media/imagelist.h"
#include "platform/system/application.h"

namespace tarvel {

namespace {

struct Picture {
  const char* name;
  TColor color;
};
constexpr Picture kTerrainPictures[] = {{"GRASS", 0x00A000}, {"DIRT", 0x2050A0}, {"ROCKYSAND", 0x80C0E0}};
constexpr Picture kCharPictures[] = {{"Red Mage", 0x2020E0},   {"Blue Mage", 0xE02020}, {"Necromancer", 0x600060},
                                     {"Druid", 0x00E0E0},      {"Knight", 0xC0C0C0},    {"Elf", 0x40FF40}};

// An empty list still writes a file, a library without pictures.
void WriteLibrary(const std::string& file, std::initializer_list<Picture> pictures) {
  TDXImageList library(nullptr);
  for (const Picture& p : pictures) {
    TPictureCollectionItem* item = library.Items().Add();
    item->SetName(p.name);
    item->Picture().SetSize(kCellPixels, kCellPixels, 24);
    // TColor keeps red in its low byte, while the 24-bit picture is filled with red in the high
    // one: 0x2050A0 goes in as 0xA05020.
    item->Picture().Fill(static_cast<uint32_t>(SwapRedBlue(p.color)));
    item->SetTransparent(false);
  }
  // SaveToFile needs the folder to exist. The first library makes it, and for the later ones this
  // call changes nothing.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  library.SaveToFile(file);
}

template <class T>
T* AddControl(TVForm* window, const std::string& name, int left, int top, int width, int height) {
  T* control = new T(nullptr);
  control->SetName(name);
  control->SetBounds(left, top, width, height);
  window->Controls()->Add(control);
  return control;
}

}  // namespace

// The match is exact, case included: "dirt" gives clNone although the engine finds a picture for
// it.
TColor PictureColor(const std::string& name) {
  for (const Picture& p : kTerrainPictures)
    if (name == p.name) return p.color;
  for (const Picture& p : kCharPictures)
    if (name == p.name) return p.color;
  return clNone;
}

void EngineTest::SetUp() {
  auto owned = std::make_unique<THeadlessBackend>();
  // Application takes the backend over below, so this plain pointer is good only until TearDown
  // sets another backend.
  backend = owned.get();
  backend->SetDesktopBitCount(32);
  backend->SetClientSize(800, 600);
  Application.SetBackend(std::move(owned));
  display = std::make_unique<TDXDraw>(nullptr);
  display->Initialize();

  controller = new TController(nullptr);
  controller->SetDraw(display.get());
  const auto addWindow = [this](const std::string& name, int left, int top, int width, int height) {
    auto* window = new TVForm(controller);
    window->SetName(name);
    window->SetBounds(left, top, width, height);
    controller->WindowList()->Add(window);
    return window;
  };
  mainView = addWindow("WIN_MAINVIEW", 0, 0, 600, 600);
  AddControl<TVSurfDrawer>(mainView, "SD_SURFACE", 10, 1, 576, 576);
  status1 = addWindow("WIN_STATUS1", 600, 0, 200, 200);
  AddControl<TVSurfDrawer>(status1, "SD_UNIT", 10, 10, 48, 48);
  AddControl<TVPanel>(status1, "LAB_HP", 70, 10, 100, 20);
  AddControl<TVPanel>(status1, "LAB_MANA", 70, 40, 100, 20);
  AddControl<TVPanel>(status1, "LAB_MP", 70, 70, 100, 20);
  status2 = addWindow("WIN_STATUS2", 600, 200, 200, 200);
  AddControl<TVSurfDrawer>(status2, "SD_PLAYER", 10, 10, 48, 48);
  AddControl<TVPanel>(status2, "LAB_UNITS", 70, 10, 100, 20);
  AddControl<TVPanel>(status2, "LAB_MANA", 70, 40, 100, 20);
  AddControl<TVPanel>(status2, "LAB_HP", 70, 70, 100, 20);
  controller->LinkControls();
  LookUpWindows(table, *controller);
  ASSERT_NE(table.SdSurface, nullptr);
  ASSERT_NE(table.SdUnit, nullptr);
  ASSERT_NE(table.SdPlayer, nullptr);

  game = new TGameStub(display.get(), table.SdSurface);
  engine = new TTarvelEngine(game);
  updater = new TUpdater(&table, engine);
  // The updater needs the engine and the engine needs the game, so the stub can be given its
  // updater only once all three exist.
  game->updater = updater;
  // The drawers' first paint makes their content surfaces at their own size.
  for (TVSurfDrawer* drawer : {table.SdSurface, table.SdUnit, table.SdPlayer}) drawer->Paint();
  ASSERT_NE(table.SdSurface->Content(), nullptr);
  ASSERT_NE(table.SdSurface->Content()->Surface(), nullptr);

  folder = std::make_unique<test::TTempFolder>();
  WriteLibrary(folder->File("DATA/TERRAIN.VTL"), {kTerrainPictures[0], kTerrainPictures[1], kTerrainPictures[2]});
  WriteLibrary(folder->File("DATA/OBJ.VTL"), {});
  WriteLibrary(folder->File("DATA/CHARS.VTL"), {kCharPictures[0], kCharPictures[1], kCharPictures[2],
                                                kCharPictures[3], kCharPictures[4], kCharPictures[5]});
  WriteLibrary(folder->File("DATA/SPELLS.VTL"), {});
  savedFolder = ProgramFolder();
  SetProgramFolder(folder->Path().string());
}

// The order follows who uses whom. The engine clears the map view's OnDraw as it is freed, so the
// game goes while the controller's windows still exist. The display goes before the backend it was
// opened on, and the program folder is set back before the temporary one is deleted.
void EngineTest::TearDown() {
  SetProgramFolder(savedFolder);
  Free(game);  // with it the engine and the image library
  Free(updater);
  Free(controller);
  display.reset();
  Application.SetBackend(nullptr);
  folder.reset();
}

void EngineTest::SetMapViewSize(int width, int height) {
  table.SdSurface->SetBounds(table.SdSurface->Left(), table.SdSurface->Top(), width, height);
}

// Needs a content surface, which SetUp makes by painting each drawer once. The raw pixel depends
// on the surface's format, so it is converted before it is compared.
TColor EngineTest::ContentPixel(const TVSurfDrawer* drawer, int x, int y) {
  const TDirectDrawSurface* s = drawer->Content()->Surface();
  return s->DeviceToColor(s->GetPixel(x, y));
}

void EngineTest::SetCaptionsTo(const std::string& text) {
  for (TVForm* window : {status1, status2}) {
    for (const char* name : {"LAB_HP", "LAB_MANA", "LAB_MP", "LAB_UNITS"}) {
      // Neither window has all four labels: WIN_STATUS1 lacks LAB_UNITS and WIN_STATUS2 lacks
      // LAB_MP. The cast then gives null and the name is passed over.
      if (auto* panel = dynamic_cast<TVPanel*>(window->FindControl(name))) panel->SetCaption(text);
    }
  }
}

std::string EngineTest::Caption(TVForm* window, const std::string& name) {
  auto* panel = dynamic_cast<TVPanel*>(window->FindControl(name));
  // A missing control, or one that is no panel, gives a text that shows up in the failed
  // comparison.
  return panel != nullptr ? panel->Caption() : "<missing>";
}

}  // namespace tarvel
