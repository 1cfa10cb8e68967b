// A full frame of the user interface: PaintAll repainting everything for a layout of 16
// windows of 10 captioned buttons each, beside a memcpy of the frame in the same run; and
// reading that layout, also with 256 windows more, with the first frame that builds every
// cache (each cache registers with the display, and leaves it when the next layout is read).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controller/component_writer.h"
#include "controller/controller.h"
#include "controller/layout_io.h"
#include "controller/stream_image_io.h"
#include "controls/vbutton.h"
#include "controls/vform.h"
#include "controls/vtile.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/stream.h"
#include "platform/system/application.h"
#include "platform/system/display.h"
#include "platform/system/form.h"

namespace {

using namespace tarvel;

void WriteBenchLayout(TStream& out, int windows = 16) {
  TLayoutHeader header;
  header.WindowCount = windows;
  header.LayoutName = "BENCH";
  WriteLayoutHeader(out, header);
  TStreamImageIO io;
  for (int w = 0; w < windows; ++w) {
    TVForm form(nullptr);
    form.SetName("WIN_" + std::to_string(w));
    form.SetBounds((w % 4) * 190 + 10, (w / 4 % 4) * 140 + 10, 180, 130);
    form.Tile()->SetCaption("Window " + std::to_string(w));
    WriteComponentImage(out, form);
    const int32_t count = 10;
    out.WriteBuffer(&count, sizeof count);
    for (int c = 0; c < count; ++c) {
      TVButton button(nullptr);
      button.SetName("Btn_" + std::to_string(c));
      button.SetBounds((c % 2) * 80 + 4, (c / 2) * 18 + 2, 76, 16);
      button.SetCaption("Button " + std::to_string(c));
      WriteComponentImage(out, button);
      button.WriteExtra(out, io);
    }
  }
}

// The main window, the display and a controller with the layout loaded and shown.
struct Scene {
  explicit Scene(int width, int height, int bits, int windows = 16) {
    auto backend = std::make_unique<THeadlessBackend>();
    backend->SetDesktopBitCount(bits);
    Application.SetBackend(std::move(backend));
    form = new TForm(nullptr);
    form->SetClientSize(width, height);
    draw = new TDXDraw(form);
    controller = new TController(form);
    controller->SetDraw(draw);
    draw->Initialize();
    WriteBenchLayout(layout, windows);
    Load();
  }
  // Reads the layout, shows every window and paints the first frame, which builds the caches.
  void Load() {
    layout.SetPosition(0);
    controller->ReadLayout(layout);
    std::vector<TVWinControl*> windows;
    for (int i = 0; i < controller->WindowList()->Count(); ++i) windows.push_back(controller->WindowList()->Items(i));
    for (TVWinControl* w : windows) w->Show();
    controller->PaintAll();
  }
  ~Scene() {
    Free(form);
    Application.SetBackend(nullptr);
  }
  TForm* form;
  TDXDraw* draw;
  TController* controller;
  TMemoryStream layout;
};

void BM_PaintAll(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  scene.controller->SetFullRepaint(true);
  for (auto _ : state) {
    scene.controller->PaintAll();
    benchmark::DoNotOptimize(scene.draw->Surface()->Bits());
  }
}
BENCHMARK(BM_PaintAll)->Args({800, 600, 32})->Args({1024, 768, 16})->Unit(benchmark::kMicrosecond);

// The yardstick: one memcpy of a frame of the same size and depth.
void BM_FrameMemcpy(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0) * state.range(1) * state.range(2) / 8);
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy)->Args({800, 600, 32})->Args({1024, 768, 16})->Unit(benchmark::kMicrosecond);

void BM_ReadLayout(benchmark::State& state) {
  Scene scene(800, 600, 32, static_cast<int>(state.range(0)));
  for (auto _ : state) scene.Load();
}
BENCHMARK(BM_ReadLayout)->Arg(16)->Arg(16 + 256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
