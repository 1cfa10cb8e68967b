// Display modes: windowed surfaces following the client area, full-screen modes and their
// refusal, CanDraw, Flip and the client/screen conversions.
#include <gtest/gtest.h>

#include "support/headless_fixture.h"

namespace tarvel {
namespace {

// Tests set the client area, depth and options first and then call Initialize, which is when the
// mode and its surfaces are made.
class DisplayModeTest : public HeadlessTest {
 protected:
  TDXDraw display{nullptr};
};

TEST_F(DisplayModeTest, StartsWithTheMainWindowsSettings) {
  EXPECT_FALSE(display.AutoInitialize());
  EXPECT_TRUE(display.AutoSize());
  EXPECT_EQ(display.Display().Width, 800);
  EXPECT_EQ(display.Display().Height, 600);
  EXPECT_EQ(display.Display().BitCount, 32);
  EXPECT_EQ(display.Options(), (TDXDrawOptions{doAllowReboot, doHardware, doSelectDriver}));
  EXPECT_FALSE(display.Initialized());
  EXPECT_FALSE(display.CanDraw());
  // The drawing object and surfaces exist only after Initialize, so code that draws asks CanDraw
  // first.
  EXPECT_EQ(display.DDraw(), nullptr);
  EXPECT_EQ(display.Surface(), nullptr);
}

TEST_F(DisplayModeTest, WindowedSurfaceFollowsTheClientArea) {
  Backend().SetClientSize(800, 585);
  // The size is read from the client area even before Initialize, when there is no surface yet.
  EXPECT_EQ(display.SurfaceWidth(), 800);
  EXPECT_EQ(display.SurfaceHeight(), 585);
  Backend().SetClientSize(1024, 768);
  EXPECT_EQ(display.SurfaceWidth(), 1024);
  EXPECT_EQ(display.SurfaceHeight(), 768);

  display.Initialize();
  ASSERT_TRUE(display.CanDraw());
  EXPECT_EQ(display.Surface()->Width(), 1024);
  EXPECT_EQ(display.Surface()->Height(), 768);
  EXPECT_EQ(display.Primary()->Width(), 1024);
  EXPECT_FALSE(Backend().Mode().FullScreen);

  // The client area changes under the running display: the next CanDraw resizes the back
  // surface and says so.
  NotifyRecorder rec;
  display.RegisterNotifyEvent(rec.Event());
  // Drops whatever registering itself sent, so the next Take holds only what the resize causes.
  rec.Take();
  Backend().SetClientSize(640, 480);
  // CanDraw does the resizing, so a surface size read before this call can be out of date after
  // it.
  EXPECT_TRUE(display.CanDraw());
  EXPECT_EQ(rec.Take(), (std::vector<int>{dnSurfaceSize}));
  EXPECT_EQ(display.SurfaceWidth(), 640);
  EXPECT_EQ(display.Surface()->Width(), 640);
  EXPECT_EQ(display.Surface()->Height(), 480);
  EXPECT_TRUE(display.CanDraw());
  // With the area unchanged a second CanDraw sends nothing, so handlers redo their work only on a
  // real change.
  EXPECT_TRUE(rec.Take().empty());
  // The recorder is local while the display is a fixture member, so it has to leave before the
  // body ends.
  display.UnRegisterNotifyEvent(rec.Event());
}

TEST_F(DisplayModeTest, WithoutAutoSizeTheSurfaceKeepsItsOwnSize) {
  display.SetAutoSize(false);
  display.SetSurfaceSize(320, 200);
  Backend().SetClientSize(800, 600);
  // With AutoSize off the 800 x 600 client area is ignored, both here and in the surfaces made
  // below.
  EXPECT_EQ(display.SurfaceWidth(), 320);
  display.Initialize();
  EXPECT_EQ(display.Surface()->Width(), 320);
  EXPECT_EQ(display.Surface()->Height(), 200);
}

TEST_F(DisplayModeTest, WindowedRunsAtTheDesktopsDepth) {
  for (int desktop : {16, 32, 24}) {
    SCOPED_TRACE(desktop);
    Backend().SetDesktopBitCount(desktop);
    display.Display().BitCount = 16;  // the full-screen depth plays no part windowed
    display.Initialize();
    // A 16-bit desktop keeps its depth, while 24 and 32 both give 32-bit surfaces.
    int expected = desktop == 16 ? 16 : 32;
    EXPECT_EQ(display.DDraw()->BitCount(), expected);
    EXPECT_EQ(display.Surface()->BitCount(), expected);
    EXPECT_EQ(display.BitCount(), expected);
  }
}

TEST_F(DisplayModeTest, FullScreenTakesTheConfiguredMode) {
  // Deliberately unlike the mode chosen below, so the sizes checked show whether the surface
  // follows the mode or the window.
  Backend().SetClientSize(800, 585);
  display.Options().Include(doFullScreen);
  display.Display().Width = 1024;
  display.Display().Height = 768;
  display.Display().BitCount = 16;
  display.Initialize();
  ASSERT_TRUE(display.CanDraw());
  EXPECT_TRUE(display.FullScreenActive());
  EXPECT_EQ(display.SurfaceWidth(), 1024);
  EXPECT_EQ(display.SurfaceHeight(), 768);
  EXPECT_EQ(display.Surface()->BitCount(), 16);
  EXPECT_TRUE(Backend().Mode().FullScreen);
  // In full screen the client area is the surface, at the screen's origin.
  EXPECT_EQ(display.ClientWidth(), 1024);
  EXPECT_EQ(display.ClientToScreen(Point(5, 6)), Point(5, 6));

  // Back to windowed: the surface size stays what the full-screen mode had until the
  // display is made again, then follows the client area.
  display.Options().Exclude(doFullScreen);
  // Dropping the option changes nothing by itself; the next Initialize applies it.
  EXPECT_EQ(display.SurfaceWidth(), 1024);
  display.Initialize();
  EXPECT_FALSE(display.FullScreenActive());
  EXPECT_EQ(display.SurfaceWidth(), 800);
  EXPECT_EQ(display.SurfaceHeight(), 585);
}

TEST_F(DisplayModeTest, FullScreenRefusesModesTheScreenDoesNotOffer) {
  struct Case {
    int width, height, bits;
    bool accepted;
  };
  // The screen offers 800 x 600 and 1024 x 768, each at 16 or 32 bits. 1024 x 600 is refused
  // although both numbers occur in accepted modes, so width and height are matched as a pair. A
  // depth of 24 is refused here, though a windowed display accepts a 24-bit desktop.
  const Case cases[] = {
      {800, 600, 32, true},   {800, 600, 16, true},  {1024, 768, 32, true}, {1024, 768, 16, true},
      {640, 480, 32, false},  {800, 600, 24, false}, {800, 600, 8, false},  {1280, 1024, 32, false},
      {1024, 600, 16, false},
  };
  display.Options().Include(doFullScreen);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
    display.Display().Width = c.width;
    display.Display().Height = c.height;
    display.Display().BitCount = c.bits;
    if (c.accepted) {
      EXPECT_NO_THROW(display.Initialize());
      EXPECT_TRUE(display.CanDraw());
    } else {
      try {
        display.Initialize();
        ADD_FAILURE() << "accepted";
      } catch (const EGraphicsError& e) {
        // The message names the refused mode, as in "Display mode cannot be changed (640x480
        // 32bit)".
        EXPECT_EQ(std::string(e.what()),
                  Format("Display mode cannot be changed (%dx%d %dbit)", c.width, c.height, c.bits));
      }
      // The accepted modes come first in the table, so the display was running before the first
      // refusal. A refused mode must leave it closed, not still in the previous mode.
      EXPECT_FALSE(display.Initialized());
      EXPECT_FALSE(display.CanDraw());
    }
  }
}

TEST_F(DisplayModeTest, OptionsChooseHowFramesArePresented) {
  display.Options().Include(doWaitVBlank);
  display.Initialize();
  EXPECT_TRUE(Backend().Mode().VSync);
  EXPECT_FALSE(Backend().Mode().Software);
  display.Options().Exclude(doWaitVBlank);
  display.Options().Include(doSystemMemory);
  // Presentation options are read by Initialize, so the display is made again before the backend's
  // mode shows the change.
  display.Initialize();
  EXPECT_FALSE(Backend().Mode().VSync);
  EXPECT_TRUE(Backend().Mode().Software);
}

TEST_F(DisplayModeTest, FlipPresentsTheBackSurface) {
  Backend().SetClientSize(40, 30);
  display.Flip();  // not initialised: nothing
  EXPECT_EQ(Backend().PresentCount(), 0);

  for (int bits : {32, 16}) {
    SCOPED_TRACE(bits);
    Backend().SetDesktopBitCount(bits);
    display.Initialize();
    TDirectDrawSurface* back = display.Surface();
    // ColorMatch turns the colour into the surface's own pixel value, which differs between 32 and
    // 16 bits.
    back->Fill(back->ColorMatch(clRed));
    back->FillRect(Rect(10, 5, 12, 7), back->ColorMatch(clLime));
    // The count runs on through both depths, so each flip is checked against the value just before
    // it.
    int before = Backend().PresentCount();
    display.Flip();
    EXPECT_EQ(Backend().PresentCount(), before + 1);
    const TDirectDrawSurface& front = Backend().FrontBuffer();
    ASSERT_EQ(front.Width(), 40);
    ASSERT_EQ(front.Height(), 30);
    // The front buffer is 32-bit whatever the back surface has. Full red and full green come back
    // from 16 bits as exactly 0xFF, so one set of expected values serves both depths.
    EXPECT_EQ(front.BitCount(), 32);
    EXPECT_EQ(front.GetPixel(0, 0), 0xFF0000u);
    // The rectangle's right and bottom edges are exclusive: (11, 6) is its last pixel and (12, 7)
    // already lies outside.
    EXPECT_EQ(front.GetPixel(11, 6), 0x00FF00u);
    EXPECT_EQ(front.GetPixel(12, 7), 0xFF0000u);
  }
  display.Finalize();
  int before = Backend().PresentCount();
  display.Flip();
  EXPECT_EQ(Backend().PresentCount(), before);
}

TEST_F(DisplayModeTest, ClientAndScreenCoordinates) {
  Backend().SetClientOrigin(Point(100, 120));
  EXPECT_EQ(display.ClientToScreen(Point(3, 4)), Point(103, 124));
  EXPECT_EQ(display.ScreenToClient(Point(103, 124)), Point(3, 4));
  // Points left of or above the client area give negative coordinates and are not clamped: 0 - 100
  // and 0 - 120.
  EXPECT_EQ(display.ScreenToClient(Point(0, 0)), Point(-100, -120));
  EXPECT_EQ(display.Handle(), 1u);
}

TEST_F(DisplayModeTest, AutoInitializeInitialisesWhenLoaded) {
  display.Loaded();
  // AutoInitialize is off by default for the display, so Loaded does nothing until it is switched
  // on.
  EXPECT_FALSE(display.Initialized());
  display.SetAutoInitialize(true);
  display.Loaded();
  EXPECT_TRUE(display.Initialized());
}

TEST(DisplayWithoutBackendTest, InitializeSaysSoInsteadOfCrashing) {
  // Set explicitly so that the result does not depend on which tests ran before.
  Application.SetBackend(nullptr);
  TDXDraw display(nullptr);
  EXPECT_THROW(display.Initialize(), EGraphicsError);
  EXPECT_FALSE(display.Initialized());
  EXPECT_FALSE(display.CanDraw());
  // Has no expectation of its own: returning normally without a backend is what is tested.
  display.Flip();
}

}  // namespace
}  // namespace tarvel
