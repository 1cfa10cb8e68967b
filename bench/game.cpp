// One frame of the real game (the main window's timer tick: the game paints what changed,
// the display flips when something did) on each of its screens at 800 x 600 x 32, beside a
// memcpy of one frame in the same run: the main menu, the graphics options, the player page of
// the new-game windows, the credits with the burning logo, and a frame in the game with the
// map and the status windows. Each screen is measured painted in full every frame ("Full")
// and as a player gets it when nothing changes ("Idle"); the main menu also with the hover
// moving between two buttons every frame ("Hover"), and the game also at 1024 x 768 x 16
// beside a memcpy of that frame. A custom game's frame is measured with the cursor moving
// over the map between two cells in the selected unit's reach, so that the path under it
// changes every frame ("Path"), resting with the fog of war on (the map window's default)
// and off, and while a spell's effect plays on the map.
//
// The game is started from a program folder of its own, with a link to the build's DATA/
// and a CONFIG.INI that asks for a window of 800 x 600, and brought to each screen by clicks
// on its controls, as a player would. After the run the ratios are printed (frame time /
// memcpy time).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/mainform.h"
#include "app/startup.h"
#include "controller/controller.h"
#include "controls/vsurf_drawer.h"
#include "controls/vwin_control.h"
#include "draw/primitives.h"
#include "engine/tarvel_engine.h"
#include "game/custom_game.h"
#include "game/tarvel3.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/messages.h"
#include "platform/core/path.h"
#include "platform/gfx/surface.h"
#include "platform/media/imagelist.h"
#include "platform/system/application.h"
#include "platform/system/display.h"
#include "platform/system/timer.h"
#include "ratio_reporter.h"
#include "rules/numbers.h"
#include "rules/setup.h"
#include "rules/sight.h"

namespace {

using namespace tarvel;
namespace fs = std::filesystem;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kBits = 32;
// The virtual clock's step per frame: a frame rate of about 60.
constexpr uint32_t kFrameMs = 16;

// The build folder's DATA/: beside the programs, one level above this benchmark.
fs::path FindDataFolder() {
  const fs::path exe = fs::path(ExecutablePath()).parent_path();
  for (const fs::path& folder : {exe, exe.parent_path()}) {
    if (fs::is_directory(folder / "DATA")) return folder / "DATA";
  }
  return {};
}

// A program folder for the game: DATA linked to the build's, and the configuration file.
// Removed again when the benchmark ends.
class TempProgramFolder {
 public:
  explicit TempProgramFolder(const fs::path& data) {
    std::string pattern = (fs::temp_directory_path() / "t3_bench_game_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    root_ = pattern;
    std::error_code ec;
    fs::create_directory_symlink(data, root_ / "DATA", ec);
    std::ofstream ini(root_ / "CONFIG.INI", std::ios::binary);
    ini << "[Graphic]\r\nFullScreen=0\r\nSystemMem=0\r\nVBlank=0\r\nShowFPS=0\r\n"
        << "Width=" << kWidth << "\r\nHeight=" << kHeight << "\r\nBits=" << kBits << "\r\n"
        << "[MIDI]\r\nPlayMIDI=0\r\n";
    ok_ = !ec && static_cast<bool>(ini);
  }
  ~TempProgramFolder() {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  bool Ok() const { return ok_; }
  const fs::path& Root() const { return root_; }

 private:
  fs::path root_;
  bool ok_ = false;
};

enum class Screen { MainMenu, GfxOptions, PlayerPage, Credits, InGame, InGame1024x16, CustomGame, CustomGameNoFog };

const char* ScreenName(Screen screen) {
  switch (screen) {
    case Screen::MainMenu: return "main menu";
    case Screen::GfxOptions: return "graphics options";
    case Screen::PlayerPage: return "player page";
    case Screen::Credits: return "credits";
    case Screen::InGame: return "in game";
    case Screen::InGame1024x16: return "in game at 1024 x 768 x 16";
    case Screen::CustomGame: return "custom game";
    case Screen::CustomGameNoFog: return "custom game without fog";
  }
  return "?";
}

// The game started on the headless backend and brought to one screen. Error() is empty when
// it stands there; otherwise it tells what went wrong.
class GameScene {
 public:
  explicit GameScene(Screen screen) : screen_(screen) {
    if (screen == Screen::InGame1024x16) {
      width_ = 1024;
      height_ = 768;
      bits_ = 16;
    }
    auto owned = std::make_unique<THeadlessBackend>();
    owned->SetDesktopBitCount(bits_);
    backend_ = owned.get();
    try {
      StartApplication(std::move(owned), CreateTarvel3);
    } catch (const std::exception& error) {
      error_ = std::string("the game could not start: ") + error.what();
      return;
    }
    form_ = dynamic_cast<TMainF*>(Application.MainForm());
    game_ = form_ != nullptr ? dynamic_cast<TTarvel3*>(form_->Game) : nullptr;
    if (game_ == nullptr || game_->Controller == nullptr || game_->Draw == nullptr) {
      error_ = "the game has no controller or display";
      return;
    }
    Passes(2);
    // Windowed, the display takes the desktop's depth and the client's size.
    if (width_ != kWidth || height_ != kHeight) game_->SetResolution(width_, height_, bits_);
    Passes(2);
    Navigate();
    if (error_.empty()) CheckDisplay();
  }

  ~GameScene() {
    try {
      Application.DestroyForms();
    } catch (const std::exception&) {
      // Nothing to keep: the benchmark is over.
    }
    Application.SetBackend(nullptr);
    Application.ResetTerminated();
  }

  Screen Kind() const { return screen_; }
  const std::string& Error() const { return error_; }

  // One tick of the main window's timer, as the loop runs it.
  void Frame() {
    backend_->AdvanceClock(kFrameMs);
    form_->TimerTimer(form_->Timer, 0);
  }
  void SetFullRepaint(bool value) { game_->Controller->SetFullRepaint(value); }
  // The cursor onto the centre of a control, the move dispatched as the loop does it.
  bool HoverOver(const char* windowName, const char* controlName) {
    const TVWinControl* window = game_->Controller->FindWindow(windowName);
    const TVControl* control = window != nullptr ? window->FindControl(controlName) : nullptr;
    if (control == nullptr) return false;
    const TRect r = control->GetScreenRect();
    backend_->PostMouseMove((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    Application.ProcessMessages();
    return true;
  }
  const void* FrontPixels() const { return backend_->PresentedFrame().Bits(); }
  int Presented() const { return backend_->PresentCount(); }

  // Parts of a frame, to show where its time goes. The display's flip alone:
  void Flip() { game_->Draw->Flip(); }
  // A window's background picture stretched into its client area as its Paint does it.
  // False when the window or its picture is not there.
  bool StretchBackground(const char* windowName, const char* pictureName) {
    const TVWinControl* window = game_->Controller->FindWindow(windowName);
    const TCustomDXImageList* images = game_->Controller->ImageList();
    const TPictureCollectionItem* picture = images != nullptr ? images->Find(pictureName) : nullptr;
    if (window == nullptr || picture == nullptr) return false;
    TDirectDrawSurface* surface = game_->Draw->Surface();
    const TRect client = window->ClientScreenRect();
    SetSurfaceClip(surface, client);
    picture->StretchDraw(surface, client, 0);
    return true;
  }
  const void* BackPixels() const { return game_->Draw->Surface()->Bits(); }

  // The cursor onto one of two cells of the selected unit's reach, the nearest and the
  // farthest, each time the other one; false when the unit has no reach of two cells.
  bool HoverReach(bool far) {
    TCustomGame* custom = game_->Custom.get();
    if (custom == nullptr || !custom->Active()) return false;
    const std::vector<rules::ReachCell>& cells = custom->SelectedReach().Cells();
    if (cells.size() < 2) return false;
    const rules::Cell cell = (far ? cells.back() : cells.front()).cell;
    const TRect view = game_->WinCtrl->SdSurface->GetScreenRect();
    const TTarvelEngine& engine = *game_->Engine;
    backend_->PostMouseMove(view.Left + (cell.x - engine.ViewLeft) * 48 + 24, view.Top + (cell.y - engine.ViewTop) * 48 + 24);
    Application.ProcessMessages();
    return true;
  }

 private:
  void Passes(int count) {
    for (int i = 0; i < count && !Application.Terminated(); ++i) Application.RunOnePass();
  }

  // A click at the centre of the part of the control that lies in its window's client area,
  // then one pass of the loop, as a replay's click-control and frames 1.
  void Click(const char* windowName, const char* controlName) {
    if (!error_.empty()) return;
    const TVWinControl* window = game_->Controller->FindWindow(windowName);
    const TVControl* control = window != nullptr ? window->FindControl(controlName) : nullptr;
    if (control == nullptr || !window->Visible() || !control->Visible()) {
      error_ = std::string("cannot click ") + windowName + "/" + controlName;
      return;
    }
    const TRect a = control->GetScreenRect();
    const TRect b = window->ClientScreenRect();
    const int left = std::max(a.Left, b.Left), right = std::min(a.Right, b.Right);
    const int top = std::max(a.Top, b.Top), bottom = std::min(a.Bottom, b.Bottom);
    backend_->PostMouseMove((left + right) / 2, (top + bottom) / 2);
    backend_->PostMouse(WM_LBUTTONDOWN);
    backend_->PostMouse(WM_LBUTTONUP);
    Passes(1);
  }

  void Expect(const char* windowName) {
    if (!error_.empty()) return;
    const TVWinControl* window = game_->Controller->FindWindow(windowName);
    if (window == nullptr || !window->Visible()) error_ = std::string(windowName) + " is not shown";
  }

  void Navigate() {
    switch (screen_) {
      case Screen::MainMenu: Expect("WIN_MAINMENU"); break;
      case Screen::GfxOptions:
        Click("WIN_MAINMENU", "Btn_OPTIONS");
        Click("WIN_OPTIONS", "Btn_GFX");
        Expect("WIN_OPT_GFX");
        break;
      case Screen::PlayerPage:
        Click("WIN_MAINMENU", "Btn_NEWGAME");
        Click("WIN_NEWGAME_MAIN", "Btn_NEXT");
        Expect("WIN_NEWGAME_CHAR");
        break;
      case Screen::Credits:
        Click("WIN_MAINMENU", "Btn_INFO");
        Click("WIN_INFO", "Btn_Credits");
        Expect("WIN_CREDITS");
        Passes(60);  // the fire has risen to its full height
        break;
      case Screen::InGame:
      case Screen::InGame1024x16:
        Click("WIN_MAINMENU", "Btn_NEWGAME");
        Click("WIN_NEWGAME_MAIN", "Btn_NEXT");
        Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
        Click("WIN_NEWGAME_STORY", "Btn_NEXT");
        Passes(2);
        Expect("WIN_MAINVIEW");
        if (error_.empty() && game_->State != kStateInGame) error_ = "the game did not start";
        break;
      case Screen::CustomGame:
      case Screen::CustomGameNoFog:
        // One player on a map of 60 x 60 fields, the fog of war as asked; the next unit with
        // moves left selected.
        Click("WIN_MAINMENU", "Btn_NEWGAME");
        Click("WIN_NEWGAME_MAIN", "CB_Custom");
        Click("WIN_NEWGAME_MAIN", "Btn_NEXT");
        Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
        if (screen_ == Screen::CustomGameNoFog) Click("WIN_NEWGAME_MAP", "CB_Fog");
        Click("WIN_NEWGAME_MAP", "Btn_NEXT");
        Passes(2);
        Expect("WIN_MAINVIEW");
        if (error_.empty() && !game_->PlayingCustom()) error_ = "the custom game did not start";
        if (error_.empty() && game_->Custom->State().fog != (screen_ == Screen::CustomGame)) {
          error_ = "the fog of war is not as asked";
        }
        if (error_.empty()) {
          backend_->PostKey(WM_KEYDOWN, 'N');
          backend_->PostKey(WM_KEYUP, 'N');
          Passes(1);
        }
        break;
    }
    Passes(2);  // every cache the screen uses is built
  }

  void CheckDisplay() {
    TCustomDXDraw* draw = game_->Draw;
    if (!draw->CanDraw() || draw->Surface() == nullptr) {
      error_ = "the display cannot draw";
    } else if (draw->SurfaceWidth() != width_ || draw->SurfaceHeight() != height_ ||
               draw->Surface()->BitCount() != bits_) {
      error_ = "the display is " + std::to_string(draw->SurfaceWidth()) + "x" + std::to_string(draw->SurfaceHeight()) +
               "x" + std::to_string(draw->Surface()->BitCount());
    }
  }

  Screen screen_;
  int width_ = kWidth;
  int height_ = kHeight;
  int bits_ = kBits;
  THeadlessBackend* backend_ = nullptr;  // owned by the application
  TMainF* form_ = nullptr;               // owned by the application
  TTarvel3* game_ = nullptr;             // owned by the main window
  std::string error_;
};

// One game at a time exists (the application is one): the scene of the screen asked for,
// kept while benchmarks of that screen run and replaced for another screen. main drops the
// last one while the application still exists.
std::unique_ptr<GameScene>& CurrentScene() {
  static std::unique_ptr<GameScene> scene;
  return scene;
}

GameScene& SceneFor(Screen screen) {
  std::unique_ptr<GameScene>& scene = CurrentScene();
  if (!scene || scene->Kind() != screen) {
    scene.reset();
    scene = std::make_unique<GameScene>(screen);
  }
  return *scene;
}

enum class Mode { Full, Idle, Hover, Path };

void BM_GameFrame(benchmark::State& state, Screen screen, Mode mode) {
  GameScene& scene = SceneFor(screen);
  if (!scene.Error().empty()) {
    state.SkipWithError((std::string(ScreenName(screen)) + ": " + scene.Error()).c_str());
    return;
  }
  scene.SetFullRepaint(mode == Mode::Full);
  // The cursor starts on the near cell, so that the first frame timed moves it: a run before
  // may have left it on the far one.
  if (mode == Mode::Path) scene.HoverReach(false);
  // Two frames settle what the last benchmark of the scene left changed.
  scene.Frame();
  scene.Frame();
  const int before = scene.Presented();
  bool left = false;
  for (auto _ : state) {
    if (mode == Mode::Path) {
      state.PauseTiming();
      const bool moved = scene.HoverReach(left = !left);
      state.ResumeTiming();
      if (!moved) {
        state.SkipWithError("the selected unit has no reach to move over");
        break;
      }
    }
    if (mode == Mode::Hover) {
      // The move's routing is input handling, not the frame: it is left out of the time.
      state.PauseTiming();
      const bool moved = scene.HoverOver("WIN_MAINMENU", (left = !left) ? "Btn_NEWGAME" : "Btn_OPTIONS");
      state.ResumeTiming();
      if (!moved) {
        state.SkipWithError("the main menu has no buttons to hover");
        break;
      }
    }
    scene.Frame();
    benchmark::DoNotOptimize(scene.FrontPixels());
    benchmark::ClobberMemory();
  }
  scene.SetFullRepaint(false);
  const int presented = scene.Presented() - before;
  state.counters["presented"] = benchmark::Counter(presented, benchmark::Counter::kAvgIterations);
  // A tick that drew nothing (a display that cannot draw) would look fast.
  if (mode != Mode::Idle && presented != static_cast<int>(state.iterations())) {
    state.SkipWithError("not every tick presented a frame");
  }
}
BENCHMARK_CAPTURE(BM_GameFrame, MainMenu/Full, Screen::MainMenu, Mode::Full)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, MainMenu/Idle, Screen::MainMenu, Mode::Idle)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, MainMenu/Hover, Screen::MainMenu, Mode::Hover)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, GfxOptions/Full, Screen::GfxOptions, Mode::Full)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, GfxOptions/Idle, Screen::GfxOptions, Mode::Idle)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, PlayerPage/Full, Screen::PlayerPage, Mode::Full)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, PlayerPage/Idle, Screen::PlayerPage, Mode::Idle)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, Credits/Full, Screen::Credits, Mode::Full)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, Credits/Idle, Screen::Credits, Mode::Idle)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, InGame/Full, Screen::InGame, Mode::Full)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, InGame/Idle, Screen::InGame, Mode::Idle)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, CustomGame/Path, Screen::CustomGame, Mode::Path)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, CustomGame/Idle, Screen::CustomGame, Mode::Idle)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, CustomGameNoFog/Idle, Screen::CustomGameNoFog, Mode::Idle)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, InGame1024x16/Full, Screen::InGame1024x16, Mode::Full)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, InGame1024x16/Idle, Screen::InGame1024x16, Mode::Idle)
    ->Unit(benchmark::kMicrosecond);

// A game of two players prepared for casting a spell at once: seat 0's hero has its mana,
// one of its units next to it is hurt, and an enemy stands two cells from it, in sight.
// False when the map leaves no free cell for the enemy.
bool PrepareCasts(rules::GameState& state, int& heroId, rules::Cell& patient, rules::Cell& enemy) {
  rules::GameSetup setup;
  setup.seed = 31;
  setup.players = {{"Jana", 0x0000FF, true, false}, {"Petr", 0xFF0000, true, false}};
  state = rules::NewGame(setup);
  rules::Unit* hero = state.FindUnit(state.players[0].heroId);
  if (hero == nullptr) return false;
  heroId = hero->id;
  hero->mana = hero->maxMana;
  bool hurt = false;
  for (rules::Unit& unit : state.units) {
    if (!hurt && unit.player == 0 && unit.id != heroId &&
        rules::GridDistance(unit.cell, hero->cell) <= rules::Numbers(rules::Spell::Healing).range) {
      unit.hp = 1;
      patient = unit.cell;
      hurt = true;
    }
  }
  rules::Unit* foe = nullptr;
  for (rules::Unit& unit : state.units) {
    if (unit.player == 1) foe = &unit;
  }
  if (!hurt || foe == nullptr) return false;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const rules::Cell cell{hero->cell.x + dx, hero->cell.y + dy};
      if (rules::GridDistance(cell, hero->cell) != 2 || !state.InMap(cell) || state.UnitAt(cell) != nullptr ||
          rules::IsObstacle(state.ThingAt(cell))) {
        continue;
      }
      foe->cell = cell;
      enemy = cell;
      rules::UpdateExplored(state, 0);
      return true;
    }
  }
  return false;
}

// A frame of the custom game while a spell's effect plays on the map, from the cast until the
// effect has played its four patterns and left: Healing at a hurt unit of the hero's own, its
// number shown over the unit as well, and Frost at an enemy, which shows no number. Before each
// cast the prepared game is loaded again, outside the time; the scene's own game comes back at
// the end, for the other benchmarks of the scene.
void BM_SpellEffectFrame(benchmark::State& state, rules::Spell spell) {
  GameScene& scene = SceneFor(Screen::CustomGame);
  const auto* form = dynamic_cast<TMainF*>(Application.MainForm());
  const auto* game = form != nullptr ? dynamic_cast<TTarvel3*>(form->Game) : nullptr;
  TCustomGame* custom = game != nullptr ? game->Custom.get() : nullptr;
  if (!scene.Error().empty() || custom == nullptr || !custom->Active()) {
    state.SkipWithError(scene.Error().empty() ? "no custom game" : scene.Error().c_str());
    return;
  }
  rules::GameState prepared;
  int heroId = 0;
  rules::Cell patient, enemy;
  if (!PrepareCasts(prepared, heroId, patient, enemy)) {
    state.SkipWithError("the prepared game has no hurt unit or no place for the enemy");
    return;
  }
  const rules::Cell target = spell == rules::Spell::Healing ? patient : enemy;
  const rules::GameState original = custom->State();
  const std::optional<int> selected = custom->SelectedId();
  const TPoint view{custom->Engine()->ViewLeft, custom->Engine()->ViewTop};
  int casts = 0;
  for (auto _ : state) {
    if (custom->Effects().empty()) {
      state.PauseTiming();
      custom->Load(prepared, heroId, std::nullopt);
      scene.Frame();
      scene.Frame();
      const rules::ActionResult cast = custom->Act(rules::CastAction(heroId, spell, target));
      state.ResumeTiming();
      if (!cast.done || custom->Effects().empty()) {
        state.SkipWithError(("the hero could not cast: " + cast.refusal).c_str());
        break;
      }
      ++casts;
    }
    scene.Frame();
    benchmark::DoNotOptimize(scene.FrontPixels());
    benchmark::ClobberMemory();
  }
  custom->Load(original, selected, view);
  scene.Frame();
  scene.Frame();
  state.counters["casts"] = benchmark::Counter(casts);
}
BENCHMARK_CAPTURE(BM_SpellEffectFrame, Healing, rules::Spell::Healing)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SpellEffectFrame, Frost, rules::Spell::Frost)->Unit(benchmark::kMicrosecond);

// Where a frame's time goes, on the main menu's scene: the desktop's picture (1024 x 768)
// stretched over the display as the desktop paints it every frame, the parchment (512 x 512)
// stretched into the main menu's client area, and the flip alone.
void BM_FramePart(benchmark::State& state, const char* window, const char* picture) {
  GameScene& scene = SceneFor(Screen::MainMenu);
  if (!scene.Error().empty() || !scene.StretchBackground(window, picture)) {
    state.SkipWithError(std::string("no ").append(window).append(" with ").append(picture).c_str());
    return;
  }
  for (auto _ : state) {
    scene.StretchBackground(window, picture);
    benchmark::DoNotOptimize(scene.BackPixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_FramePart, DeskStretch, "DESK", "Desk")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FramePart, MenuStretch, "WIN_MAINMENU", "Parchment")->Unit(benchmark::kMicrosecond);

void BM_FramePartFlip(benchmark::State& state) {
  GameScene& scene = SceneFor(Screen::MainMenu);
  if (!scene.Error().empty()) {
    state.SkipWithError(scene.Error().c_str());
    return;
  }
  for (auto _ : state) {
    scene.Flip();
    benchmark::DoNotOptimize(scene.FrontPixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FramePartFlip)->Unit(benchmark::kMicrosecond);

// The yardstick: one memcpy of a frame of the same size and depth.
void BM_FrameMemcpy(benchmark::State& state, size_t bytes) {
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_FrameMemcpy, 800x600x32, size_t{800} * 600 * 4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameMemcpy, 1024x768x16, size_t{1024} * 768 * 2)->Unit(benchmark::kMicrosecond);

// The ratios of every frame to the memcpy of a frame of its size and depth.
class RatioReporter : public RatioReporterBase {
 public:
  void PrintRatios() const {
    std::printf("\nRatios (frame time / time of a frame memcpy in the same run):\n");
    const char* small = "BM_FrameMemcpy/800x600x32";
    for (const char* screen : {"MainMenu", "GfxOptions", "PlayerPage", "Credits", "InGame"}) {
      for (const char* mode : {"Full", "Idle"}) {
        Ratio(std::string("BM_GameFrame/") + screen + "/" + mode, small);
      }
    }
    Ratio("BM_GameFrame/MainMenu/Hover", small);
    Ratio("BM_GameFrame/CustomGame/Path", small);
    Ratio("BM_GameFrame/CustomGame/Idle", small);
    Ratio("BM_SpellEffectFrame/Healing", small);
    Ratio("BM_SpellEffectFrame/Frost", small);
    Ratio("BM_GameFrame/CustomGameNoFog/Idle", small);
    Ratio("BM_GameFrame/InGame1024x16/Full", "BM_FrameMemcpy/1024x768x16");
    Ratio("BM_GameFrame/InGame1024x16/Idle", "BM_FrameMemcpy/1024x768x16");
    std::printf("Parts of the main menu's frame against the same memcpy:\n");
    for (const char* part : {"BM_FramePart/DeskStretch", "BM_FramePart/MenuStretch", "BM_FramePartFlip"}) {
      Ratio(part, small);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Each ratio takes the fastest repetition of its frame and of its memcpy (ratio_reporter.h).
  RepeatedRunArgs args(argc, argv);
  benchmark::Initialize(args.Count(), args.Values());
  if (benchmark::ReportUnrecognizedArguments(*args.Count(), args.Values())) return 1;
  const fs::path data = FindDataFolder();
  if (data.empty()) {
    std::fprintf(stderr, "No DATA folder beside %s or above it: build the game's data first\n",
                 ExecutablePath().c_str());
    return 2;
  }
  TempProgramFolder folder(data);
  if (!folder.Ok()) {
    std::fprintf(stderr, "Cannot make a program folder for the game in %s\n", fs::temp_directory_path().c_str());
    return 2;
  }
  SetProgramFolder(folder.Root().string());

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  CurrentScene().reset();
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
