/*
 * Tests a surface that follows its display: it appears when the display is initialised, goes when
 * the display is finalised, and has a callback run so that its owner can size and paint it again.
 * CacheOwner plays such an owner and logs the colour depth it meets, while the fixture supplies a
 * headless backend and a display that is not yet initialised. The tests then take the display
 * through Initialize, Restore, Finalize and destruction, and check the surface, the callbacks and
 * the pixels. TearDown frees the display before it removes the backend.
 */
#include "draw/autosurf.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "draw/primitives.h"
#include "pixels.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/system/application.h"

namespace tarvel {
namespace {

using test::Is;

// An owner in the toolkit's manner: a cache made lazily, sized and painted in OnRestore.
struct CacheOwner {
  std::unique_ptr<TAutoSurf> cache;
  std::vector<int> restoreDepths;  // the surface depth seen by each OnRestore
  TColor colour = clRed;

  // On a running display the constructor calls back before the assignment to cache is done, so
  // that Restore logs -1 and paints nothing; the explicit call does the work, giving {-1, 32}. On
  // a display not yet initialised neither call logs anything.
  void Make(TCustomDXDraw* display) {
    cache = std::make_unique<TAutoSurf>(display, [this] { Restore(); });
    Restore();  // the replayed restore ran before `cache` was set
  }
  void Restore() {
    if (cache == nullptr) {
      restoreDepths.push_back(-1);
      return;
    }
    TDirectDrawSurface* s = cache->Surface();
    if (s == nullptr) return;
    restoreDepths.push_back(s->BitCount());
    s->SetSize(6, 4);
    DrawFilledRect(s, s->ClientRect(), colour, true);
    DrawFilledRect(s, Rect(0, 0, 1, 1), clBlack, true);
    // The key is converted to the surface's own pixel format, so it fits 16 and 32 bits alike.
    // Black stands in the corner pixel alone, which makes that pixel see-through.
    s->SetTransparentColor(ColorToPixel(s, clBlack));
  }
};

class AutoSurfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<THeadlessBackend>();
    headless = backend.get();
    Application.SetBackend(std::move(backend));
    display = new TDXDraw(nullptr);
  }
  void TearDown() override {
    // Null when a test has already freed the display itself.
    if (display != nullptr) Free(display);
    Application.SetBackend(nullptr);
  }

  THeadlessBackend* headless = nullptr;
  TDXDraw* display = nullptr;
};

TEST_F(AutoSurfTest, WithoutADisplayNothingHappens) {
  int restores = 0;
  TAutoSurf surf(nullptr, [&] { ++restores; });
  display->Initialize();
  EXPECT_EQ(surf.Surface(), nullptr);
  EXPECT_EQ(surf.DXDraw(), nullptr);
  surf.DrawTo(display->Surface(), 0, 0, false);
  EXPECT_EQ(restores, 0);
}

TEST_F(AutoSurfTest, MadeOnARunningDisplayItIsReadyAtOnce) {
  display->Initialize();
  // Counted before the surface exists, so its registration shows as one more and its removal as a
  // return to this number.
  const int handlers = display->NotifyEventCount();
  int restores = 0;
  TDirectDrawSurface* seen = nullptr;
  {
    TAutoSurf surf(display, [&] { ++restores; });
    seen = surf.Surface();
    EXPECT_EQ(restores, 1);
    ASSERT_NE(seen, nullptr);
    // The surface exists but has no size until the owner's callback gives it one; this callback
    // just counts.
    EXPECT_TRUE(seen->IsEmpty());
    EXPECT_EQ(seen->DDraw(), display->DDraw());
    EXPECT_EQ(display->NotifyEventCount(), handlers + 1);
  }
  // Freed while the display runs: unregistered, its surface gone with it.
  EXPECT_EQ(display->NotifyEventCount(), handlers);
  EXPECT_EQ(restores, 1);
}

TEST_F(AutoSurfTest, FollowsInitialisationAndFinalisation) {
  CacheOwner owner;
  owner.Make(display);
  EXPECT_EQ(owner.cache->Surface(), nullptr);
  EXPECT_TRUE(owner.restoreDepths.empty());

  display->Initialize();
  ASSERT_NE(owner.cache->Surface(), nullptr);
  EXPECT_EQ(owner.restoreDepths, std::vector<int>({32}));

  display->Finalize();
  EXPECT_EQ(owner.cache->Surface(), nullptr);
  owner.cache->DrawTo(display->Surface(), 0, 0, false);  // no surface: ignored
}

TEST_F(AutoSurfTest, SurvivesADisplayModeChange) {
  display->Initialize();
  CacheOwner owner;
  owner.Make(display);
  EXPECT_EQ(owner.restoreDepths, std::vector<int>({-1, 32}));

  // A new mode: finalised, initialised and restored in turn, the cache rebuilt in 16 bits.
  headless->SetDesktopBitCount(16);
  // A new colour, so the pixels below prove that the cache was painted again and not carried over.
  owner.colour = clLime;
  display->Initialize();
  ASSERT_EQ(display->BitCount(), 16);
  EXPECT_EQ(owner.restoreDepths, std::vector<int>({-1, 32, 16}));
  TDirectDrawSurface* cache = owner.cache->Surface();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->BitCount(), 16);

  TDirectDrawSurface* back = display->Surface();
  DrawFilledRect(back, back->ClientRect(), clBlue, true);
  owner.cache->DrawTo(back, 10, 20, true);
  // The 6x4 cache drawn at (10, 20) covers columns 10 to 15 and rows 20 to 23, so (15, 23) is its
  // last pixel and (16, 23) still shows the back surface.
  EXPECT_TRUE(Is(*back, 10, 20, clBlue));  // the keyed corner lets the back surface show
  EXPECT_TRUE(Is(*back, 11, 20, clLime));
  EXPECT_TRUE(Is(*back, 15, 23, clLime));
  EXPECT_TRUE(Is(*back, 16, 23, clBlue));
  owner.cache->DrawTo(back, 30, 20, false);
  // Drawn without the key, the black corner is copied like the other pixels.
  EXPECT_TRUE(Is(*back, 30, 20, clBlack));
}

TEST_F(AutoSurfTest, RestoreKeysTheSurfaceByItsCornerThenCallsTheOwner) {
  display->Initialize();
  TColor keyAtRestore = clNone;
  // The callback also runs inside the constructor, before surf may be used, so it does nothing
  // until this is set.
  TAutoSurf* self = nullptr;
  TAutoSurf surf(display, [&] {
    if (self != nullptr) keyAtRestore = static_cast<TColor>(self->Surface()->TransparentColor());
  });
  self = &surf;
  surf.Surface()->SetSize(4, 4);
  surf.Surface()->Fill(ColorToPixel(surf.Surface(), clYellow));
  // A key that differs from the yellow corner, so the check fails unless Restore sets the key
  // again before it calls back.
  surf.Surface()->SetTransparentColor(0);
  display->Restore();
  EXPECT_EQ(static_cast<uint32_t>(keyAtRestore), ColorToPixel(surf.Surface(), clYellow));
}

TEST_F(AutoSurfTest, OutlivingTheDisplayLeavesItAlone) {
  display->Initialize();
  int restores = 0;
  auto surf = std::make_unique<TAutoSurf>(display, [&] { ++restores; });
  Free(display);
  display = nullptr;
  EXPECT_EQ(surf->DXDraw(), nullptr);
  EXPECT_EQ(surf->Surface(), nullptr);
  surf->DrawTo(nullptr, 0, 0, false);
  surf->DXDrawNotify(nullptr, dnInitialized);  // no display any more: ignored
  EXPECT_EQ(surf->Surface(), nullptr);
  surf.reset();  // must not reach the freed display
  // The one call is from construction; neither freeing the display nor the late notification adds
  // another.
  EXPECT_EQ(restores, 1);
}

}  // namespace
}  // namespace tarvel
