// The drawing primitives as the toolkit calls them, each beside SDL's own software fill of
// the same rectangles on a surface of the same size and depth, and beside a frame-sized
// memcpy. After the run the ratios are printed (primitive time / yardstick time).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "draw/primitives.h"
#include "platform/gfx/surface.h"
#include "ratio_reporter.h"

namespace {

using namespace tarvel;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

std::unique_ptr<TDirectDrawSurface> MakeSurface(int bits) {
  auto s = std::make_unique<TDirectDrawSurface>();
  s->SetSize(kWidth, kHeight);
  // A new surface is taken to be 32 bits deep already, so the depth is set only for the others.
  if (bits != 32) s->SetBitCount(bits);
  return s;
}

SDL_Surface* MakeSdlSurface(int bits) {
  // RGB888 in SDL takes four bytes a pixel with one unused, so it matches a depth of 32; a depth
  // of 16 gets 5-6-5. The caller owns the surface and frees it.
  return SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, bits,
                                        bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
}

// 200 small rectangles spread over the frame, as a screen of controls has them.
std::vector<TRect> SmallRects() {
  std::vector<TRect> rects;
  for (int i = 0; i < 200; ++i) {
    // 20 columns 40 apart and 10 rows 60 apart: the last one, i = 199, starts at 763, 545 and ends
    // at 796, 566, so no rectangle overlaps another or is cut by the frame's edge.
    const int x = (i % 20) * 40 + 3;
    const int y = (i / 20) * 60 + 5;
    rects.push_back(Bounds(x, y, 33, 21));
  }
  return rects;
}

// The toolkit's control frames: 50 controls of 120 x 30 with a bevel of 3.
std::vector<TRect> ControlRects() {
  std::vector<TRect> rects;
  for (int i = 0; i < 50; ++i) rects.push_back(Bounds((i % 5) * 150 + 10, (i / 5) * 55 + 10, 120, 30));
  return rects;
}
// Shared by DrawBevel and BevelBands, so that both sides draw the same number of rings.
constexpr int kBevel = 3;

// The rectangles one DrawBevel fills (four one-pixel bands per ring), for SDL to fill too.
std::vector<SDL_Rect> BevelBands(const std::vector<TRect>& controls) {
  std::vector<SDL_Rect> bands;
  for (TRect r : controls) {
    // Right and Bottom become the last pixel inside, hence the + 1 in w and h: a control from 10
    // to 130 gives Right = 129 and w = 120, and the next ring, 11 to 128, gives 118.
    r.Right -= 1;
    r.Bottom -= 1;
    for (int k = 0; k < kBevel; ++k) {
      const int w = r.Right - r.Left + 1;
      const int h = r.Bottom - r.Top + 1;
      // The order left, top, right, bottom is fixed: BM_Bevel50_SDL picks the shade from a band's
      // index. The bands share their corner pixels, where the later one wins.
      bands.push_back({r.Left, r.Top, 1, h});
      bands.push_back({r.Left, r.Top, w, 1});
      bands.push_back({r.Right, r.Top, 1, h});
      bands.push_back({r.Left, r.Bottom, w, 1});
      InflateRect(r, -1, -1);
    }
  }
  return bands;
}

void BM_FillFrame_Primitive(benchmark::State& state) {
  auto s = MakeSurface(static_cast<int>(state.range(0)));
  TColor c = clNavy;
  for (auto _ : state) {
    DrawFilledRect(s.get(), s->ClientRect(), c, true);
    c ^= 0x10;
    benchmark::ClobberMemory();
  }
}

void BM_FillFrame_SDL(benchmark::State& state) {
  SDL_Surface* s = MakeSdlSurface(static_cast<int>(state.range(0)));
  Uint32 c = 0x80;
  for (auto _ : state) {
    // The colour goes in as a raw pixel value, and a null rectangle means the whole surface.
    SDL_FillRect(s, nullptr, c);
    c ^= 0x10;
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(s);
}

void BM_Fill200_Primitive(benchmark::State& state) {
  auto s = MakeSurface(static_cast<int>(state.range(0)));
  const auto rects = SmallRects();
  for (auto _ : state) {
    for (const TRect& r : rects) DrawFilledRect(s.get(), r, clSilver, true);
    benchmark::ClobberMemory();
  }
}

void BM_Fill200_SDL(benchmark::State& state) {
  SDL_Surface* s = MakeSdlSurface(static_cast<int>(state.range(0)));
  std::vector<SDL_Rect> rects;
  // SDL wants a size instead of the right and bottom edges; converting here keeps that out of the
  // timed loop.
  for (const TRect& r : SmallRects()) rects.push_back({r.Left, r.Top, r.Width(), r.Height()});
  const Uint32 c = SDL_MapRGB(s->format, 0xC0, 0xC0, 0xC0);
  for (auto _ : state) {
    for (const SDL_Rect& r : rects) SDL_FillRect(s, &r, c);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(s);
}

void BM_Bevel50_Primitive(benchmark::State& state) {
  auto s = MakeSurface(static_cast<int>(state.range(0)));
  const auto controls = ControlRects();
  const TColor dark = DarkenColor(clBtnFace, 40);
  for (auto _ : state) {
    for (TRect r : controls) DrawBevel(s.get(), r, clBtnFace, dark, kBevel, true);
    benchmark::ClobberMemory();
  }
}

void BM_Bevel50_SDL(benchmark::State& state) {
  SDL_Surface* s = MakeSdlSurface(static_cast<int>(state.range(0)));
  const auto bands = BevelBands(ControlRects());
  const Uint32 light = SDL_MapRGB(s->format, 0xC0, 0xC0, 0xC0);
  // 0x98 is 0xC0 less 40, the amount BM_Bevel50_Primitive passes to DarkenColor.
  const Uint32 dark = SDL_MapRGB(s->format, 0x98, 0x98, 0x98);
  for (auto _ : state) {
    // Each ring adds exactly four bands, so i % 4 tells the side: 0 and 1 are left and top
    // (light), 2 and 3 right and bottom (dark).
    for (size_t i = 0; i < bands.size(); ++i) SDL_FillRect(s, &bands[i], (i % 4) < 2 ? light : dark);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(s);
}

void BM_FrameMemcpy(benchmark::State& state) {
  const size_t bytes = size_t{kWidth} * kHeight * static_cast<size_t>(state.range(0) / 8);
  // Filling both buffers touches their pages before the timing starts, so page faults stay out of
  // it.
  std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}

// The argument is the depth, and it ends up in the benchmark's name ("BM_FillFrame_Primitive/32"),
// which PrintRatios spells out again: a renamed benchmark or another argument must be changed
// there too.
BENCHMARK(BM_FillFrame_Primitive)->Arg(32)->Arg(16);
BENCHMARK(BM_FillFrame_SDL)->Arg(32)->Arg(16);
BENCHMARK(BM_Fill200_Primitive)->Arg(32)->Arg(16);
BENCHMARK(BM_Fill200_SDL)->Arg(32)->Arg(16);
BENCHMARK(BM_Bevel50_Primitive)->Arg(32)->Arg(16);
BENCHMARK(BM_Bevel50_SDL)->Arg(32)->Arg(16);
BENCHMARK(BM_FrameMemcpy)->Arg(32)->Arg(16);

class RatioReporter : public RatioReporterBase {
 public:
  void PrintRatios() const {
    std::printf("\nRatios (time of the primitive / time of the yardstick):\n");
    for (const char* bits : {"32", "16"}) {
      Ratio(std::string("BM_FillFrame_Primitive/") + bits, std::string("BM_FillFrame_SDL/") + bits);
      Ratio(std::string("BM_FillFrame_Primitive/") + bits, std::string("BM_FrameMemcpy/") + bits);
      Ratio(std::string("BM_Fill200_Primitive/") + bits, std::string("BM_Fill200_SDL/") + bits);
      Ratio(std::string("BM_Bevel50_Primitive/") + bits, std::string("BM_Bevel50_SDL/") + bits);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Initialize takes the flags it knows out of argv, so whatever is left is an unknown argument
  // and ends the program before anything runs.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
