// The surface primitives beside their yardsticks in one run: fills beside SDL's software
// SDL_FillRect, copies beside SDL_BlitSurface / SDL_BlitScaled on surfaces of the same size,
// depth and content, a full fill beside a frame-sized memcpy, and a caption drawn into a
// cache surface. After the run the ratios (ours / yardstick) are printed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/surface.h"

namespace {

using namespace tarvel;

// The frame the benchmarks draw into. SmallRects lays its grid of 20 columns by 40 and 10 rows by
// 60 over exactly this size, so a change here needs that grid checked too.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSpriteWidth = 320;
constexpr int kSpriteHeight = 200;

// A depth other than 16 gets the four-byte format with no alpha, so the benchmarks pass 32 or 16
// only.
uint32_t SdlFormat(int bits) { return bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888; }

std::unique_ptr<TDirectDrawSurface> MakeSurface(int bits, int w, int h) {
  auto s = std::make_unique<TDirectDrawSurface>();
  s->SetBitCount(bits);
  s->SetSize(w, h);
  return s;
}

// Owns its SDL surface for the whole of its life. It has no copy handling of its own, so a copy
// would free the same pointer twice; hand on the inner pointer instead.
struct SdlSurface {
  SdlSurface(int bits, int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, bits, SdlFormat(bits))) {}
  ~SdlSurface() { SDL_FreeSurface(s); }
  SDL_Surface* s;
};

// The sprite picture: a disc of colour on the key colour, so about half its pixels are keyed.
uint32_t SpritePixel(int bits, int x, int y) {
  // Distances are taken from the sprite's middle, (160, 100).
  const int dx = x - kSpriteWidth / 2;
  const int dy = y - kSpriteHeight / 2;
  // The squared radius is 100 * 100 * 3 / 2 = 15000, a radius of about 122, so the disc is wider
  // than the picture is high and is cut off at top and bottom. Row 100 is coloured from x = 38 to
  // 282, row 0 only from 90 to 230.
  if (dx * dx + dy * dy > (kSpriteHeight / 2) * (kSpriteHeight / 2) * 3 / 2) return 0;  // key: black
  // Only the blue byte varies: 0x80 plus at most 0x7F gives 0xFF, so nothing carries into green,
  // and the result is never the key value 0.
  const uint32_t xrgb = 0x00204080u + static_cast<uint32_t>((x * 7 + y * 3) & 0x7F);
  // Packs 8-bit channels into 5-6-5 by dropping their low bits: 0x204080 gives 0x2000 red, 0x0200
  // green and 0x0010 blue, with the low bit set 0x2211. That last bit keeps a coloured pixel apart
  // from key 0 whatever its colour.
  if (bits == 16) return ((xrgb >> 8) & 0xF800) | ((xrgb >> 5) & 0x07E0) | ((xrgb >> 3) & 0x1F) | 0x0001;
  return xrgb;
}

// Writes the same raw pixel values to both surfaces, so both sides copy equal content. Both must
// be at least sprite-sized, and the SDL surface's depth must match bits, since it decides the
// width of each write.
void PaintSprite(TDirectDrawSurface& ours, SDL_Surface* sdl, int bits) {
  SDL_LockSurface(sdl);
  for (int y = 0; y < kSpriteHeight; ++y) {
    for (int x = 0; x < kSpriteWidth; ++x) {
      const uint32_t v = SpritePixel(bits, x, y);
      ours.SetPixel(x, y, v);
      // The pitch is in bytes and may include padding, so the row is found through a byte pointer
      // before the cast to pixels.
      uint8_t* row = static_cast<uint8_t*>(sdl->pixels) + y * sdl->pitch;
      if (bits == 16) {
        reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(v);
      } else {
        reinterpret_cast<uint32_t*>(row)[x] = v;
      }
    }
  }
  SDL_UnlockSurface(sdl);
}

// 200 small rectangles spread over the frame, as a screen of controls has them.
std::vector<TRect> SmallRects() {
  std::vector<TRect> rects;
  // Each rectangle sits in its own 40 x 60 cell, so none overlap. The last, i = 199, starts at
  // (763, 545) and ends at (796, 566), still inside the frame, so clipping plays no part.
  for (int i = 0; i < 200; ++i) rects.push_back(Bounds((i % 20) * 40 + 3, (i / 20) * 60 + 5, 33, 21));
  return rects;
}

SDL_Rect ToSdl(const TRect& r) { return SDL_Rect{r.Left, r.Top, r.Width(), r.Height()}; }

DDBLTFX FillFx(uint32_t value) {
  DDBLTFX fx;
  fx.dwSize = 100;
  fx.dwFillColor = value;
  return fx;
}

// --- fills ----------------------------------------------------------------------------

void BM_FillWhole_Ours(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  auto s = MakeSurface(bits, kWidth, kHeight);
  const DDBLTFX fx = FillFx(0x1234);
  for (auto _ : state) {
    // A null destination rectangle means the whole surface, as the null rectangle does for
    // SDL_FillRect in the yardstick.
    s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, fx);
    // Makes the compiler treat the written memory as observed, so it cannot drop or merge the work
    // of successive passes.
    benchmark::ClobberMemory();
  }
}

void BM_FillWhole_Sdl(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  SdlSurface s(bits, kWidth, kHeight);
  for (auto _ : state) {
    SDL_FillRect(s.s, nullptr, 0x1234);
    benchmark::ClobberMemory();
  }
}

void BM_FillWhole_Memcpy(benchmark::State& state) {
  // 800 * 600 * 4 = 1,920,000 bytes at 32 bits, half that at 16.
  const size_t bytes = static_cast<size_t>(kWidth) * kHeight * static_cast<size_t>(state.range(0) / 8);
  // Filling both buffers touches their pages before timing starts, so first-use page faults stay
  // out of the loop.
  std::vector<uint8_t> a(bytes, 1);
  std::vector<uint8_t> b(bytes, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
}

void BM_FillSmall_Ours(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  auto s = MakeSurface(bits, kWidth, kHeight);
  const auto rects = SmallRects();
  const DDBLTFX fx = FillFx(0x1234);
  for (auto _ : state) {
    // One iteration is the whole batch of 200 fills, so the reported time is per batch, as in the
    // SDL counterpart.
    for (const TRect& r : rects) s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, fx);
    benchmark::ClobberMemory();
  }
}

void BM_FillSmall_Sdl(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  SdlSurface s(bits, kWidth, kHeight);
  std::vector<SDL_Rect> rects;
  // Converted ahead of the loop so that the conversion is not timed.
  for (const TRect& r : SmallRects()) rects.push_back(ToSdl(r));
  for (auto _ : state) {
    for (const SDL_Rect& r : rects) SDL_FillRect(s.s, &r, 0x1234);
    benchmark::ClobberMemory();
  }
}

// --- copies ---------------------------------------------------------------------------

struct CopyFixture {
  explicit CopyFixture(int bits)
      : bits(bits), dest(MakeSurface(bits, kWidth, kHeight)), sprite(MakeSurface(bits, kSpriteWidth, kSpriteHeight)),
        sdlDest(bits, kWidth, kHeight), sdlSprite(bits, kSpriteWidth, kSpriteHeight) {
    // Needs both sprites to exist already, hence the constructor's body.
    PaintSprite(*sprite, sdlSprite.s, bits);
    // Must equal the value SpritePixel returns outside the disc; the keyed SDL benchmarks set the
    // same key on their side.
    sprite->SetTransparentColor(0);
  }
  int bits;
  std::unique_ptr<TDirectDrawSurface> dest;
  std::unique_ptr<TDirectDrawSurface> sprite;
  SdlSurface sdlDest;
  SdlSurface sdlSprite;
};

void BM_CopyOpaque_Ours(benchmark::State& state) {
  CopyFixture f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The sprite covers (100, 100) to (420, 300), wholly inside the frame. With the last argument
    // false the key-coloured pixels are copied as well.
    f.dest->Draw(100, 100, f.sprite.get(), false);
    benchmark::ClobberMemory();
  }
}

void BM_CopyOpaque_Sdl(benchmark::State& state) {
  CopyFixture f(static_cast<int>(state.range(0)));
  SDL_SetSurfaceBlendMode(f.sdlSprite.s, SDL_BLENDMODE_NONE);
  for (auto _ : state) {
    // SDL_BlitSurface writes the clipped rectangle back into d, so each pass starts from a fresh
    // one.
    SDL_Rect d{100, 100, kSpriteWidth, kSpriteHeight};
    SDL_BlitSurface(f.sdlSprite.s, nullptr, f.sdlDest.s, &d);
    benchmark::ClobberMemory();
  }
}

void BM_CopyKeyed_Ours(benchmark::State& state) {
  CopyFixture f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    f.dest->Draw(100, 100, f.sprite.get(), true);
    benchmark::ClobberMemory();
  }
}

void BM_CopyKeyed_Sdl(benchmark::State& state) {
  CopyFixture f(static_cast<int>(state.range(0)));
  SDL_SetSurfaceBlendMode(f.sdlSprite.s, SDL_BLENDMODE_NONE);
  SDL_SetColorKey(f.sdlSprite.s, SDL_TRUE, 0);
  for (auto _ : state) {
    SDL_Rect d{100, 100, kSpriteWidth, kSpriteHeight};
    SDL_BlitSurface(f.sdlSprite.s, nullptr, f.sdlDest.s, &d);
    benchmark::ClobberMemory();
  }
}

// The credits' fire picture: 320 x 190 stretched over 640 x 380.
const TRect kStretchSrc = Rect(0, 0, kSpriteWidth, 190);
// Exactly twice the source in both directions, ending at (720, 490) within the frame.
const TRect kStretchDest = Bounds(80, 110, 640, 380);

void BM_CopyStretched_Ours(benchmark::State& state) {
  CopyFixture f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    f.dest->StretchDraw(kStretchDest, kStretchSrc, f.sprite.get(), false);
    benchmark::ClobberMemory();
  }
}

void BM_CopyStretched_Sdl(benchmark::State& state) {
  CopyFixture f(static_cast<int>(state.range(0)));
  SDL_SetSurfaceBlendMode(f.sdlSprite.s, SDL_BLENDMODE_NONE);
  SDL_Rect s = ToSdl(kStretchSrc);
  for (auto _ : state) {
    // Rebuilt each pass because SDL_BlitScaled may change the destination rectangle; the source
    // rectangle is only read and can stay outside.
    SDL_Rect d = ToSdl(kStretchDest);
    SDL_BlitScaled(f.sdlSprite.s, &s, f.sdlDest.s, &d);
    benchmark::ClobberMemory();
  }
}

void BM_CopyStretchedKeyed_Ours(benchmark::State& state) {
  CopyFixture f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    f.dest->StretchDraw(kStretchDest, kStretchSrc, f.sprite.get(), true);
    benchmark::ClobberMemory();
  }
}

void BM_CopyStretchedKeyed_Sdl(benchmark::State& state) {
  CopyFixture f(static_cast<int>(state.range(0)));
  SDL_SetSurfaceBlendMode(f.sdlSprite.s, SDL_BLENDMODE_NONE);
  SDL_SetColorKey(f.sdlSprite.s, SDL_TRUE, 0);
  SDL_Rect s = ToSdl(kStretchSrc);
  for (auto _ : state) {
    SDL_Rect d = ToSdl(kStretchDest);
    SDL_BlitScaled(f.sdlSprite.s, &s, f.sdlDest.s, &d);
    benchmark::ClobberMemory();
  }
}

// --- text -----------------------------------------------------------------------------

// A control's caption cache redrawn: cleared, 20 characters written, canvas released.
void BM_Caption(benchmark::State& state) {
  auto cache = MakeSurface(static_cast<int>(state.range(0)), 200, 24);
  TCanvas& c = cache->Canvas();
  // The key is looked up once, outside the timed loop.
  const uint32_t key = cache->ColorMatch(clFuchsia);
  for (auto _ : state) {
    cache->Fill(key);
    // The text settings are applied again on each pass, so their cost is part of the figure, as is
    // the release at the end.
    c.SetBkMode(TRANSPARENT);
    c.Font().Name = "Arial";
    c.Font().Height = -13;
    c.Font().Style = fsBold;
    c.Font().Color = clNavy;
    c.DrawText("Start a new campaign", Rect(0, 0, 200, 24), DT_CENTER);
    c.Release();
    benchmark::ClobberMemory();
  }
}

// The argument is the colour depth and becomes part of the name, as in "BM_FillWhole_Ours/32".
// PrintRatios looks results up by these names, so a renamed benchmark or another depth has to be
// changed there too, or its ratio silently goes missing.
BENCHMARK(BM_FillWhole_Ours)->Arg(32)->Arg(16);
BENCHMARK(BM_FillWhole_Sdl)->Arg(32)->Arg(16);
BENCHMARK(BM_FillWhole_Memcpy)->Arg(32)->Arg(16);
BENCHMARK(BM_FillSmall_Ours)->Arg(32)->Arg(16);
BENCHMARK(BM_FillSmall_Sdl)->Arg(32)->Arg(16);
BENCHMARK(BM_CopyOpaque_Ours)->Arg(32)->Arg(16);
BENCHMARK(BM_CopyOpaque_Sdl)->Arg(32)->Arg(16);
BENCHMARK(BM_CopyKeyed_Ours)->Arg(32)->Arg(16);
BENCHMARK(BM_CopyKeyed_Sdl)->Arg(32)->Arg(16);
BENCHMARK(BM_CopyStretched_Ours)->Arg(32)->Arg(16);
BENCHMARK(BM_CopyStretched_Sdl)->Arg(32)->Arg(16);
BENCHMARK(BM_CopyStretchedKeyed_Ours)->Arg(32)->Arg(16);
BENCHMARK(BM_CopyStretchedKeyed_Sdl)->Arg(32)->Arg(16);
BENCHMARK(BM_Caption)->Arg(32)->Arg(16);

// Keeps each run's time per iteration so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregates such as mean and median are left out. When a benchmark is repeated, the last
      // repetition replaces the earlier ones.
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Call after the benchmarks have run; before that there are no times and only the heading
  // appears.
  void PrintRatios() const {
    std::printf("\nratios (ours / yardstick, lower is better):\n");
    for (const char* bits : {"32", "16"}) {
      Ratio(std::string("FillWhole vs SDL_FillRect, ") + bits + " bit", "BM_FillWhole_Ours", "BM_FillWhole_Sdl", bits);
      Ratio(std::string("FillWhole vs frame memcpy, ") + bits + " bit", "BM_FillWhole_Ours", "BM_FillWhole_Memcpy", bits);
      Ratio(std::string("200 small fills vs SDL_FillRect, ") + bits + " bit", "BM_FillSmall_Ours", "BM_FillSmall_Sdl", bits);
      Ratio(std::string("opaque copy vs SDL_BlitSurface, ") + bits + " bit", "BM_CopyOpaque_Ours", "BM_CopyOpaque_Sdl", bits);
      Ratio(std::string("keyed copy vs SDL_BlitSurface+key, ") + bits + " bit", "BM_CopyKeyed_Ours", "BM_CopyKeyed_Sdl", bits);
      Ratio(std::string("stretch vs SDL_BlitScaled, ") + bits + " bit", "BM_CopyStretched_Ours", "BM_CopyStretched_Sdl", bits);
      Ratio(std::string("keyed stretch vs SDL_BlitScaled+key, ") + bits + " bit", "BM_CopyStretchedKeyed_Ours",
            "BM_CopyStretchedKeyed_Sdl", bits);
      // The two sides do different work here: a 200 x 24 caption against a full frame copied, so
      // the ratio only gives the caption's cost a scale.
      Ratio(std::string("caption vs frame memcpy, ") + bits + " bit", "BM_Caption", "BM_FillWhole_Memcpy", bits);
    }
  }

 private:
  void Ratio(const std::string& label, const std::string& ours, const std::string& yardstick, const std::string& arg) const {
    const auto a = times_.find(ours + "/" + arg);
    const auto b = times_.find(yardstick + "/" + arg);
    // Prints nothing when either side did not run, for instance under --benchmark_filter, and
    // avoids dividing by zero. Otherwise 50 against 40 prints as 1.25x, which holds only while
    // both benchmarks use the same time unit.
    if (a == times_.end() || b == times_.end() || b->second <= 0) return;
    std::printf("  %-48s %6.2fx\n", label.c_str(), a->second / b->second);
  }
  // Keyed by full benchmark name with its argument, such as "BM_Caption/16".
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Takes the flags it knows out of argv, so whatever the next check finds left over is an error.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
