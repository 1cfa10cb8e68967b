/*
 * Builds a throwaway program folder with a small but complete set of game data, runs the real game
 * in it on a headless backend, and gives tests ways to look at windows and send control events.
 * SetUp makes the folder and the backend, and Start writes the default data unless the test
 * already called WriteData, then creates the main form and keeps the game. The lookup and event
 * helpers go through that game pointer, so they need Start first. TearDown undoes all this in
 * reverse, with the folder going last.
 */
#include "game_fixture.h"

#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "app/mainform.h"
#include "app/startup.h"
#include "controller/component_writer.h"
#include "controller/controller.h"
#include "controller/layout_io.h"
#include "controller/stream_image_io.h"
#include "controls/vbutton.h"
#include "controls/vcheckbox.h"
#include "controls/vedit.h"
#include "controls/vform.h"
#include "controls/vpanel.h"
#include "controls/vspin_edit.h"
#include "controls/vsurf_drawer.h"
#include "lists/midi_list.h"
#include "lists/text_list.h"
#include "music/midplay.h"
#include "music/playlist.h"
#include "music/smf.h"
#include "platform/core/path.h"
#include "platform/core/stream.h"
#include "platform/media/imagelist.h"
#include "platform/media/wavelist.h"
#include "platform/system/application.h"

namespace tarvel {

namespace fs = std::filesystem;

namespace {

enum class Kind { Button, CheckBox, Panel, Edit, SpinEdit, Drawer };

struct ControlSpec {
  const char* Name;
  Kind Type;
};

// Right and Bottom of Bounds carry width and height: WIN_STATUS2 with {600, 200, 200, 220} ends at
// 200 + 220 = 420, where WIN_STATUS3 begins.
struct WindowSpec {
  const char* Name;
  TRect Bounds;  // left, top, width, height
  std::vector<ControlSpec> Controls;
};

// Built once and kept for the whole process, since WriteLayout holds pointers to its entries.
// Tests look windows and controls up by these names, and the order here is the order in the file.
const std::vector<WindowSpec>& Layout() {
  static const std::vector<WindowSpec> layout = {
      {"DESK", {0, 0, 800, 600}, {}},
      {"WIN_MAINMENU", {300, 100, 200, 200},
       {{"Btn_EXIT", Kind::Button}, {"Btn_NEWGAME", Kind::Button}, {"Btn_LOADGAME", Kind::Button},
        {"Btn_OPTIONS", Kind::Button}, {"Btn_INFO", Kind::Button}}},
      {"WIN_NEWGAME_MAIN", {250, 80, 300, 200},
       {{"CB_Camp", Kind::CheckBox}, {"CB_Custom", Kind::CheckBox}, {"SE_Players", Kind::SpinEdit},
        {"Btn_PREV", Kind::Button}, {"Btn_NEXT", Kind::Button}}},
      {"WIN_NEWGAME_CHAR", {250, 60, 300, 360},
       {{"Pan_Player", Kind::Panel}, {"Ed_Name", Kind::Edit}, {"CB_Human", Kind::CheckBox},
        {"CB_CPU", Kind::CheckBox}, {"CB_Random", Kind::CheckBox}, {"Pan_Color", Kind::Panel},
        {"Btn_Prev_CL", Kind::Button}, {"Btn_Next_CL", Kind::Button}, {"Btn_PREV", Kind::Button},
        {"Btn_NEXT", Kind::Button}}},
      {"WIN_NEWGAME_STORY", {250, 100, 300, 120}, {{"Btn_PREV", Kind::Button}, {"Btn_NEXT", Kind::Button}}},
      {"WIN_NEWGAME_MAP", {250, 100, 300, 120}, {{"Btn_PREV", Kind::Button}, {"Btn_NEXT", Kind::Button}}},
      {"WIN_LOADGAME", {250, 100, 300, 100}, {{"Btn_PREV", Kind::Button}}},
      {"WIN_OPTIONS", {50, 100, 200, 140},
       {{"Btn_PREV", Kind::Button}, {"Btn_GFX", Kind::Button}, {"Btn_Music", Kind::Button}}},
      {"WIN_OPT_GFX", {100, 40, 300, 380},
       {{"Btn_PREV", Kind::Button}, {"Btn_800x16", Kind::Button}, {"Btn_800x32", Kind::Button},
        {"Btn_1024x16", Kind::Button}, {"Btn_1024x32", Kind::Button}, {"CB_Full", Kind::CheckBox},
        {"CB_SysMem", Kind::CheckBox}, {"CB_VBlank", Kind::CheckBox}, {"CB_FPS", Kind::CheckBox},
        {"Lab_Res", Kind::Panel}}},
      {"WIN_OPT_MIDI", {100, 100, 200, 100}, {{"Btn_PREV", Kind::Button}, {"CB_Play", Kind::CheckBox}}},
      {"WIN_MAINVIEW", {0, 0, 500, 500}, {{"SD_SURFACE", Kind::Drawer}}},
      {"WIN_STATUS1", {600, 0, 200, 200},
       {{"SD_UNIT", Kind::Drawer}, {"Btn_Next", Kind::Button}, {"Btn_Prev", Kind::Button},
        {"LAB_HP", Kind::Panel}, {"LAB_MANA", Kind::Panel}, {"LAB_MP", Kind::Panel}}},
      {"WIN_STATUS2", {600, 200, 200, 220},
       {{"SD_PLAYER", Kind::Drawer}, {"Btn_Next", Kind::Button}, {"Btn_Prev", Kind::Button},
        {"LAB_UNITS", Kind::Panel}, {"LAB_MANA", Kind::Panel}, {"LAB_HP", Kind::Panel}}},
      {"WIN_STATUS3", {600, 420, 200, 130},
       {{"Btn_Menu", Kind::Button}, {"Btn_Exit", Kind::Button}, {"Btn_Opt", Kind::Button}}},
      {"WIN_INFO", {250, 100, 300, 100}, {{"Btn_PREV", Kind::Button}, {"Btn_Credits", Kind::Button}}},
      {"WIN_CREDITS", {200, 50, 400, 300}, {{"Btn_PREV", Kind::Button}, {"SD_CREDITS", Kind::Drawer}}},
  };
  return layout;
}

// The control has no owner, so the caller must free it.
TVControl* MakeControl(Kind kind) {
  switch (kind) {
    case Kind::Button: return new TVButton(nullptr);
    case Kind::CheckBox: return new TVCheckBox(nullptr);
    case Kind::Panel: return new TVPanel(nullptr);
    case Kind::Edit: return new TVEdit(nullptr);
    case Kind::SpinEdit: {
      auto* spin = new TVSpinEdit(nullptr);
      spin->SetMinValue(1);
      spin->SetMaxValue(5);
      return spin;
    }
    case Kind::Drawer: return new TVSurfDrawer(nullptr);
  }
  // The switch handles each Kind. A new Kind without a case would end here, and WriteLayout uses
  // the result without a null check.
  return nullptr;
}

// Lets a unique_ptr release these objects through Free instead of delete.
struct FreeControl {
  void operator()(TObject* object) const { Free(object); }
};

// The layout file: the header, then each window's image, its control count and each
// control's image with its parts.
void WriteLayout(const std::string& path, const std::set<std::string>& omit,
                 const std::set<std::string>& asPanels) {
  RegisterLayoutClasses();
  TMemoryStream stream;
  std::vector<const WindowSpec*> windows;
  for (const WindowSpec& w : Layout()) {
    // Omitted windows are dropped before the header is written, because its WindowCount must equal
    // the number of window images that follow.
    if (!omit.count(w.Name)) windows.push_back(&w);
  }
  TLayoutHeader header;
  header.WindowCount = static_cast<int32_t>(windows.size());
  header.LayoutName = "TEST";
  header.ImageLibName = "TEST";
  header.SoundLibName = "TEST";
  header.ImageLibFolder = "LIB";
  header.SoundLibFolder = "LIB";
  WriteLayoutHeader(stream, header);
  TStreamImageIO io;
  for (const WindowSpec* w : windows) {
    std::unique_ptr<TVForm, FreeControl> form(new TVForm(nullptr));
    form->SetName(w->Name);
    form->SetBounds(w->Bounds.Left, w->Bounds.Top, w->Bounds.Right, w->Bounds.Bottom);
    if (std::string(w->Name) == "DESK") {
      form->SetEnabled(false);  // stays behind the others
      form->BkgImage()->SetImagename("Desk");
    }
    WriteComponentImage(stream, *form);
    std::vector<std::unique_ptr<TVControl, FreeControl>> controls;
    for (const ControlSpec& c : w->Controls) {
      // The key that omit and asPanels use for a control, such as "WIN_OPTIONS/Btn_GFX"; a plain
      // window name in omit drops the whole window. Inside this loop it hides the file path of the
      // same name.
      const std::string path = std::string(w->Name) + "/" + c.Name;
      if (omit.count(path)) continue;
      // A control listed in asPanels keeps its name but gets another class, so a test can see what
      // the game does when a control is found with the wrong type.
      std::unique_ptr<TVControl, FreeControl> control(MakeControl(asPanels.count(path) ? Kind::Panel : c.Type));
      control->SetName(c.Name);
      // Counts only the controls kept so far, so an omitted one leaves no gap: the tops run 30,
      // 60, 90.
      const int top = 30 + 30 * static_cast<int>(controls.size());
      // Goes by the kind in the table, so a drawer written as a panel still has the drawer's size.
      if (c.Type == Kind::Drawer) {
        control->SetBounds(5, top, 150, 100);
      } else {
        control->SetBounds(10, top, 120, 24);
      }
      controls.push_back(std::move(control));
    }
    // Taken after the omissions: WIN_OPTIONS without Btn_GFX writes 2, not 3.
    const auto count = static_cast<int32_t>(controls.size());
    stream.WriteBuffer(&count, sizeof count);
    for (const auto& control : controls) {
      io.WriteControlImage(stream, *control);
      control->WriteExtra(stream, io);
    }
  }
  stream.SaveToFile(path);
}

void WriteLists(const fs::path& data) {
  TMIDList songs(nullptr);
  for (const char* name : {"SongA", "SongB"}) {
    // The item joins the list through the collection given to its constructor; nothing else adds
    // it before the save.
    auto* item = new TMIDCollectionItem(&songs.Items());
    item->SetName(name);
    TMID mid;
    mid.SetBytes(test::MakeSong(test::SongSpec{}));
    item->SetMID(&mid);
  }
  songs.Items().SaveToFile((data / "MIDI.VML").string());

  TTextList texts(nullptr);
  // Each text holds the name of one song as its only line, so these names must match the songs
  // written above.
  for (const auto& [name, song] : {std::pair{"PLY_MAINMENU", "SongA"}, std::pair{"PLY_INGAME", "SongB"}}) {
    auto* item = new TTextCollectionItem(&texts.Items());
    item->SetName(name);
    TStr lines;
    lines.Lines().Add(song);
    item->SetText(&lines);
  }
  texts.Items().SaveToFile((data / "TEXTS.VTX").string());
}

// The libraries are empty lists. The folder LIB and the name TEST repeat what WriteLayout puts in
// the header, so change them together.
void WriteLibraries(const fs::path& data) {
  fs::create_directories(data / "LIB");
  TDXImageList images(nullptr);
  images.SaveToFile((data / "LIB" / "TEST.vtl").string());
  for (const char* name : {"TERRAIN.VTL", "OBJ.VTL", "CHARS.VTL", "SPELLS.VTL"}) {
    images.SaveToFile((data / name).string());
  }
  TDXWaveList sounds(nullptr);
  sounds.SaveToFile((data / "LIB" / "TEST.vsl").string());
}

}  // namespace

void GameTest::SetUp() {
  // The process id and the test name keep tests that run at the same time out of each other's
  // folders.
  root = fs::temp_directory_path() / ("t3_game_" + std::to_string(::getpid()) + "_" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(root);
  fs::create_directories(root);
  SetProgramFolder(root.string());
  auto owned = std::make_unique<THeadlessBackend>();
  // Application takes ownership of the backend; this plain pointer is for the tests and ends with
  // SetBackend(nullptr) in TearDown.
  backend = owned.get();
  Application.SetBackend(std::move(owned));
  Application.ResetTerminated();
}

void GameTest::TearDown() {
  // The forms go first, while the backend they were created on still exists.
  Application.DestroyForms();
  Application.SetBackend(nullptr);
  Application.ResetTerminated();
  fs::remove_all(root);
}

// Call this before Start to leave out or replace parts; the flag set at the end stops Start from
// writing the full data over them.
void GameTest::WriteData(const std::set<std::string>& omit, const std::set<std::string>& asPanels) {
  const fs::path data = root / "DATA";
  fs::create_directories(data);
  WriteLayout((data / "TARVEL3.VWP").string(), omit, asPanels);
  WriteLists(data);
  WriteLibraries(data);
  // Any TrueType face serves as the game's font here.
  std::error_code ec;
  // With the error code given, a missing font does not throw, and a face already copied by an
  // earlier call stays in place.
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", data / "AMHERST.TTF", ec);
  data_written_ = true;
}

TTarvel3* GameTest::Start() {
  if (!data_written_) WriteData();
  form = Application.CreateForm<TMainF>([this](TComponent* owner) -> TVGame* {
    // Stored inside the factory, so game is already set while the form is still being created.
    game = static_cast<TTarvel3*>(CreateTarvel3(owner));
    return game;
  });
  return game;
}

// Replaces the old content; the temporary stream closes at the end of the statement, so the text
// is on disk before Start reads it.
void GameTest::WriteConfigFile(const std::string& text) { std::ofstream(root / "CONFIG.INI") << text; }

// A missing file gives an empty string.
std::string GameTest::ConfigText() const {
  std::ifstream in(root / "CONFIG.INI");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TVWinControl* GameTest::Window(const std::string& name) const { return game->Controller->FindWindow(name); }

// Null when either the window or the control is missing, so tests can also ask for omitted parts.
TVControl* GameTest::Control(const std::string& window, const std::string& control) const {
  TVWinControl* w = Window(window);
  return w != nullptr ? w->FindControl(control) : nullptr;
}

// Names come in the order of the controller's window list, which matters when a test compares the
// whole vector.
std::vector<std::string> GameTest::VisibleWindows() const {
  std::vector<std::string> names;
  const TWinList* windows = game->Controller->WindowList();
  for (int i = 0; i < windows->Count(); ++i) {
    if (windows->Items(i)->Visible()) names.push_back(windows->Items(i)->Name());
  }
  return names;
}

std::vector<std::string> GameTest::PlayList() const {
  std::vector<std::string> names;
  const TMIDPlayList* list = game->MIDIPlay->PlayList();
  for (int i = 0; i < list->Count(); ++i) names.push_back(list->Items(i)->Name);
  return names;
}

// Hands the events straight to the game's handler, without a mouse position or a check that the
// control is visible. Both events are sent whatever the control's class, so one helper serves
// buttons and check boxes.
void GameTest::Click(const std::string& window, const std::string& control) {
  TVWinControl* w = Window(window);
  TVControl* c = Control(window, control);
  // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
  ASSERT_NE(c, nullptr) << window << "/" << control;
  game->HandleControlEvent(w, c, MakeVMsg(VM_CLICK));
  game->HandleControlEvent(w, c, MakeVMsg(VM_CHANGE));
}

// Sends the change alone, for a control whose value the test has already set, without the click
// that Click sends first.
void GameTest::Change(const std::string& window, const std::string& control) {
  TVWinControl* w = Window(window);
  TVControl* c = Control(window, control);
  ASSERT_NE(c, nullptr) << window << "/" << control;
  game->HandleControlEvent(w, c, MakeVMsg(VM_CHANGE));
}

}  // namespace tarvel
