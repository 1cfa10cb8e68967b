// The video stream player decoding a 640 x 360 video at 30 frames a second (mpeg4 with a
// sine-tone sound track) and drawing every frame into an 800 x 600 x 32 back surface, once
// at its own size and once stretched to the whole surface. Reported per case:
// core_fraction, the CPU time the player took divided by the video time it played (1.0 is
// one core kept busy), beside the yardstick of the same run, a memcpy of the back surface
// per frame, and SDL's own software stretch of the same frame (SDL_BlitScaled).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/video/test_video.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/component.h"
#include "platform/gfx/surface.h"
#include "platform/media/sound.h"
#include "platform/system/application.h"
#include "platform/system/display.h"
#include "video/stream_clock.h"
#include "video/vstream.h"

namespace {

using namespace tarvel;

constexpr int kFps = 30;
constexpr int kFrames = 90;  // 3 seconds

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Waiting moves the headless clock: the video runs at its own pace with no real waits, so
// the CPU time measured is the player's work alone.
class TBenchClock : public TStreamClock {
 public:
  explicit TBenchClock(THeadlessBackend* backend) : backend_(backend) {}
  int64_t Ticks() override { return backend_->TickCount(); }
  void WaitUntil(int64_t tick) override {
    if (tick > Ticks()) backend_->SetClock(static_cast<uint32_t>(tick));
  }

 private:
  THeadlessBackend* backend_;
};

// A moving picture, so that the codec has real work: bands that shift with the frame.
const std::string& VideoPath() {
  static const std::string path = [] {
    std::string file = (std::filesystem::temp_directory_path() / ("t3bench-video-" + std::to_string(getpid()) + ".avi")).string();
    TTestVideo video;
    video.Codec = "mpeg4";
    video.Width = 640;
    video.Height = 360;
    video.Fps = kFps;
    video.Frames = kFrames;
    video.GopSize = 12;
    video.AudioRate = 44100;
    video.Painter = [](int index, uint32_t* pixels, int width, int height, int pitch) {
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const int band = ((x + index * 4) / 32 + y / 24) % 6;
          pixels[y * pitch + x] = 0x203040u * static_cast<uint32_t>(band) + static_cast<uint32_t>((x ^ y) & 0x0F);
        }
      }
    };
    WriteTestVideo(file, video);
    return file;
  }();
  return path;
}

struct TWorld {
  THeadlessBackend* backend = nullptr;
  TComponent* owner = nullptr;
  TDXDraw* draw = nullptr;
  std::unique_ptr<TBenchClock> clock;

  TWorld() {
    auto headless = std::make_unique<THeadlessBackend>();
    backend = headless.get();
    Application.SetBackend(std::move(headless));
    owner = new TComponent(nullptr);
    draw = new TDXDraw(owner);
    new TDXSound(owner);
    draw->Initialize();
    clock = std::make_unique<TBenchClock>(backend);
  }
  ~TWorld() {
    Free(owner);
    Application.SetBackend(nullptr);
  }
};

void PlayVideo(benchmark::State& state, bool stretch) {
  TWorld world;
  auto* stream = new TVStream(world.owner);
  stream->SetClock(world.clock.get());
  stream->SetFlip(false);
  stream->Viewport()->SetLeft(stretch ? 0 : 80);
  stream->Viewport()->SetTop(stretch ? 0 : 120);
  stream->Viewport()->SetWidth(stretch ? 800 : 640);
  stream->Viewport()->SetHeight(stretch ? 600 : 360);
  stream->OpenAndPlay(VideoPath());
  if (!stream->IsOpen()) {
    state.SkipWithError("the video did not open");
    return;
  }
  double cpu = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const double before = CpuSeconds();
    stream->UpdateFrame();
    cpu += CpuSeconds() - before;
    ++frames;
  }
  state.counters["core_fraction"] = cpu / (static_cast<double>(frames) / kFps);
  state.SetItemsProcessed(frames);
  Free(stream);
}

void BM_VideoFrameAtItsSize(benchmark::State& state) { PlayVideo(state, false); }
void BM_VideoFrameStretched(benchmark::State& state) { PlayVideo(state, true); }

// Yardstick: one memcpy of an 800 x 600 x 32 frame per video frame.
void BM_YardstickMemcpyFrame(benchmark::State& state) {
  std::vector<uint8_t> from(800 * 600 * 4, 1);
  std::vector<uint8_t> to(800 * 600 * 4);
  double cpu = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const double before = CpuSeconds();
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    cpu += CpuSeconds() - before;
    ++frames;
  }
  state.counters["core_fraction"] = cpu / (static_cast<double>(frames) / kFps);
}

// Yardstick: SDL's software stretch of a 640 x 360 frame onto an 800 x 600 surface.
void BM_YardstickSdlBlitScaled(benchmark::State& state) {
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Rect whole{0, 0, 800, 600};
  double cpu = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const double before = CpuSeconds();
    SDL_BlitScaled(frame, nullptr, back, &whole);
    cpu += CpuSeconds() - before;
    ++frames;
  }
  state.counters["core_fraction"] = cpu / (static_cast<double>(frames) / kFps);
  SDL_FreeSurface(frame);
  SDL_FreeSurface(back);
}

BENCHMARK(BM_VideoFrameAtItsSize)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VideoFrameStretched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YardstickMemcpyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YardstickSdlBlitScaled)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove(VideoPath(), ignored);
  return 0;
}
