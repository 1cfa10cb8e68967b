// The map view's frame and the fire effect's frame. DrawMap of a full 100 x 100 map with its
// twelve units into a 576 x 576 and a 768 x 720 map view at 32 bits and the 768 x 720 one at
// 16 bits, each beside a memcpy of that view's content surface, and DrawMap again when nothing
// on the map moved (the view keeps what it shows); one fire Render (feed, step, canvas draw and stretched SRCPAINT blit) per
// frame beside a memcpy of its destination. After the run the ratios are printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controller/controller.h"
#include "controls/vform.h"
#include "controls/vsurf_drawer.h"
#include "draw/autosurf.h"
#include "draw/primitives.h"
#include "engine/character.h"
#include "engine/engine_host.h"
#include "engine/fire_fx.h"
#include "engine/tarvel_engine.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/media/imagelist.h"
#include "platform/system/application.h"
#include "platform/system/display.h"
#include "ratio_reporter.h"

namespace {

using namespace tarvel;

// The application's backend, made by main: a scene sets the desktop's depth, which a windowed
// display takes.
THeadlessBackend* g_backend = nullptr;

class TBenchGame : public TComponent, public IEngineHost {
 public:
  TBenchGame(TCustomDXDraw* display, TVSurfDrawer* mapView)
      : TComponent(nullptr), display_(display), map_view_(mapView) {}
  TCustomDXDraw* EngineDisplay() const override { return display_; }
  TVSurfDrawer* EngineMapView() const override { return map_view_; }
  IStatusUpdater* EngineUpdater() const override { return nullptr; }

 private:
  TCustomDXDraw* display_;
  TVSurfDrawer* map_view_;
};

// A display, a main view window with its map view of the given size, and an engine with a
// built map whose pictures are made here: opaque terrain, units through black as the game
// draws them once the status windows have shown them.
struct MapScene {
  MapScene(int width, int height, int bits) {
    if (g_backend != nullptr) g_backend->SetDesktopBitCount(bits);
    display = std::make_unique<TDXDraw>(nullptr);
    display->Initialize();
    controller = new TController(nullptr);
    controller->SetDraw(display.get());
    auto* window = new TVForm(controller);
    window->SetName("WIN_MAINVIEW");
    window->SetBounds(0, 0, width + 40, height + 40);
    controller->WindowList()->Add(window);
    drawer = new TVSurfDrawer(nullptr);
    drawer->SetName("SD_SURFACE");
    drawer->SetBounds(10, 1, width, height);
    window->Controls()->Add(drawer);
    controller->LinkControls();
    game = new TBenchGame(display.get(), drawer);
    engine = new TTarvelEngine(game);
    drawer->Paint();
    const char* names[] = {"GRASS", "DIRT", "ROCKYSAND", "Red Mage", "Blue Mage", "Necromancer", "Druid", "Knight", "Elf"};
    for (int i = 0; i < 9; ++i) {
      TPictureCollectionItem* item = engine->ImageList->Items().Add();
      item->SetName(names[i]);
      TDIB& dib = item->Picture();
      dib.SetSize(kCellPixels, kCellPixels, 24);
      dib.Fill(0x102030u * static_cast<uint32_t>(i + 1));
      const bool unit = i >= 3;
      if (unit) {
        for (int y = 0; y < kCellPixels; ++y)
          for (int x = 0; x < kCellPixels; ++x)
            if ((x - 24) * (x - 24) + (y - 24) * (y - 24) > 400) dib.SetPixel(x, y, 0);
      }
      item->SetTransparent(unit);
      item->SetTransparentColor(clBlack);
    }
    engine->ImageList->Restore();
    engine->BuildMap();
    engine->Loaded = true;
    engine->StatusValid = true;  // no status windows here
    engine->CenterOn(Point(50, 50));
  }
  ~MapScene() {
    Free(game);
    Free(controller);
    display.reset();
  }
  TDirectDrawSurface* Content() const { return drawer->Content()->Surface(); }

  std::unique_ptr<TDXDraw> display;
  TController* controller = nullptr;
  TVSurfDrawer* drawer = nullptr;
  TBenchGame* game = nullptr;
  TTarvelEngine* engine = nullptr;
};

void BM_DrawMap(benchmark::State& state) {
  MapScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  if (scene.Content() == nullptr || scene.Content()->BitCount() != state.range(2)) {
    state.SkipWithError("the map view's content is not at the depth asked for");
    return;
  }
  for (auto _ : state) {
    // The view counts as written, so the map is drawn again rather than kept.
    benchmark::DoNotOptimize(scene.Content()->Bits());
    scene.engine->DrawMap();
    benchmark::ClobberMemory();
  }
}

// DrawMap when nothing on the map moved and the view still shows it: the listing alone.
void BM_DrawMapUnchanged(benchmark::State& state) {
  MapScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  scene.engine->DrawMap();
  for (auto _ : state) {
    scene.engine->DrawMap();
    benchmark::ClobberMemory();
  }
}

void BM_MapViewMemcpy(benchmark::State& state) {
  MapScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  TDirectDrawSurface* s = scene.Content();
  const size_t bytes = static_cast<size_t>(s->Pitch()) * static_cast<size_t>(s->Height());
  std::vector<uint8_t> copy(bytes);
  for (auto _ : state) {
    std::memcpy(copy.data(), s->Bits(), bytes);
    benchmark::ClobberMemory();
  }
}

// The credits drawer's size in the game's layout is the layout's choice; a 400 x 300 view
// stretches the 320 x 190 flame as the credits window does.
constexpr int kFireWidth = 400;
constexpr int kFireHeight = 300;

void BM_FireRender(benchmark::State& state) {
  TDXDraw display(nullptr);
  display.Initialize();
  TAutoSurf dest(&display, nullptr);
  dest.Surface()->SetSize(kFireWidth, kFireHeight);
  TFireFX fire(clAqua);
  fire.Render(&dest, dest.Surface()->ClientRect());  // the first call only makes its surface
  for (auto _ : state) {
    fire.Render(&dest, dest.Surface()->ClientRect());
    benchmark::ClobberMemory();
  }
}

void BM_FireDestMemcpy(benchmark::State& state) {
  TDXDraw display(nullptr);
  display.Initialize();
  TAutoSurf dest(&display, nullptr);
  dest.Surface()->SetSize(kFireWidth, kFireHeight);
  const size_t bytes = static_cast<size_t>(dest.Surface()->Pitch()) * kFireHeight;
  std::vector<uint8_t> copy(bytes);
  for (auto _ : state) {
    std::memcpy(copy.data(), dest.Surface()->Bits(), bytes);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_DrawMap)->Args({576, 576, 32})->Args({768, 720, 32})->Args({768, 720, 16});
BENCHMARK(BM_DrawMapUnchanged)->Args({576, 576, 32});
BENCHMARK(BM_MapViewMemcpy)->Args({576, 576, 32})->Args({768, 720, 32})->Args({768, 720, 16});
BENCHMARK(BM_FireRender);
BENCHMARK(BM_FireDestMemcpy);

class RatioReporter : public RatioReporterBase {
 public:
  void PrintRatios() const {
    std::printf("\nRatios (time of the subject / time of the yardstick):\n");
    for (const char* size : {"576/576/32", "768/720/32", "768/720/16"}) {
      Ratio(std::string("BM_DrawMap/") + size, std::string("BM_MapViewMemcpy/") + size);
    }
    Ratio("BM_DrawMapUnchanged/576/576/32", "BM_MapViewMemcpy/576/576/32");
    Ratio("BM_FireRender", "BM_FireDestMemcpy");
  }
};

}  // namespace

int main(int argc, char** argv) {
  auto backend = std::make_unique<THeadlessBackend>();
  backend->SetDesktopBitCount(32);
  backend->SetClientSize(1024, 768);
  g_backend = backend.get();
  Application.SetBackend(std::move(backend));
  // Each ratio takes the fastest repetition of its subject and of its yardstick (ratio_reporter.h).
  RatioReporter reporter;
  if (!RunWithRatios(argc, argv, reporter)) return 1;
  benchmark::Shutdown();
  Application.SetBackend(nullptr);
  g_backend = nullptr;
  return 0;
}
