// The order in which the display tells its handlers of its changes, and handlers that change
// the list of handlers while they are told.
#include <gtest/gtest.h>

#include <memory>

#include "support/headless_fixture.h"

namespace tarvel {
namespace {

using Kinds = std::vector<int>;

class DisplayNotifyTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    display_ = std::make_unique<TDXDraw>(nullptr);
  }
  void TearDown() override {
    display_.reset();
    HeadlessTest::TearDown();
  }
  TDXDraw& Display() { return *display_; }
  void DestroyDisplay() {
    TDXDraw* doomed = display_.release();
    Free(doomed);
  }

 private:
  std::unique_ptr<TDXDraw> display_;
};

TEST_F(DisplayNotifyTest, InitializeTellsItsStepsInOrder) {
  NotifyRecorder rec;
  Display().RegisterNotifyEvent(rec.Event());
  EXPECT_EQ(rec.Take(), (Kinds{dnSurfaceSize}));

  Display().Initialize();
  EXPECT_EQ(rec.Take(), (Kinds{1, 7, 2, 3, 6}));

  // Again: the old state is finalised first.
  Display().Initialize();
  EXPECT_EQ(rec.Take(), (Kinds{5, 4, 1, 7, 2, 3, 6}));

  Display().Finalize();
  EXPECT_EQ(rec.Take(), (Kinds{5, 4}));
  Display().Finalize();
  EXPECT_TRUE(rec.Take().empty());
  DestroyDisplay();  // while the handlers above still exist
}

TEST_F(DisplayNotifyTest, RegistrationReplaysTheState) {
  struct Case {
    bool initialised;
    Kinds onAdd;
    Kinds onRemove;
  };
  for (const Case& c : {Case{false, {7}, {}}, Case{true, {7, 2, 3, 6}, {5, 4}}}) {
    SCOPED_TRACE(c.initialised);
    if (c.initialised) Display().Initialize();
    NotifyRecorder rec;
    Display().RegisterNotifyEvent(rec.Event());
    EXPECT_EQ(rec.Take(), c.onAdd);
    // A second registration of the same handler adds nothing and tells nothing.
    Display().RegisterNotifyEvent(rec.Event());
    EXPECT_TRUE(rec.Take().empty());
    EXPECT_EQ(Display().NotifyEventCount(), 1);
    Display().UnRegisterNotifyEvent(rec.Event());
    EXPECT_EQ(rec.Take(), c.onRemove);
    EXPECT_EQ(Display().NotifyEventCount(), 0);
    // Removed: hears nothing more.
    Display().Initialize();
    EXPECT_TRUE(rec.Take().empty());
    Display().Finalize();
  }
}

TEST_F(DisplayNotifyTest, HandlersSeeTheStateTheKindAnnounces) {
  TCustomDXDraw& display = Display();
  Backend().SetClientSize(640, 400);
  std::vector<std::string> seen;
  auto handler = DXDrawNotifyEvent(this, [&](TCustomDXDraw* sender, TDXDrawNotifyType kind) {
    EXPECT_EQ(sender, &display);
    switch (kind) {
      case dnSurfaceSize:
        seen.push_back("size " + std::to_string(sender->SurfaceWidth()) + "x" +
                       std::to_string(sender->SurfaceHeight()));
        break;
      case dnInitialized:
        seen.push_back(std::string("ddraw ") + (sender->DDraw() ? "yes" : "no"));
        break;
      case dnSurfacesMade:
        seen.push_back("surface " + std::to_string(sender->Surface()->Width()));
        break;
      case dnSurfacesRestored:
        seen.push_back(std::string("can draw ") + (sender->CanDraw() ? "yes" : "no"));
        break;
      case dnSurfacesReleased:
        seen.push_back(std::string("surface still ") + (sender->Surface() ? "yes" : "no"));
        break;
      case dnFinalized:
        seen.push_back(std::string("initialized ") + (sender->Initialized() ? "yes" : "no"));
        break;
      default:
        break;
    }
  });
  display.RegisterNotifyEvent(handler);
  display.Initialize();
  display.Finalize();
  EXPECT_EQ(seen, (std::vector<std::string>{"size 640x400", "size 640x400", "ddraw yes", "surface 640",
                                            "can draw no", "surface still yes", "initialized no"}));
  // Outside Initialize the display can draw.
  display.Initialize();
  EXPECT_TRUE(display.CanDraw());
  DestroyDisplay();  // while the handlers above still exist
}

TEST_F(DisplayNotifyTest, DestroyingTellsEveryoneAndForgetsThem) {
  NotifyRecorder a;
  NotifyRecorder b;
  Display().RegisterNotifyEvent(a.Event());
  Display().RegisterNotifyEvent(b.Event());
  Display().Initialize();
  a.Take();
  b.Take();
  DestroyDisplay();
  EXPECT_EQ(a.Take(), (Kinds{5, 4, 0}));
  EXPECT_EQ(b.Take(), (Kinds{5, 4, 0}));
}

TEST_F(DisplayNotifyTest, DestroyingANonInitialisedDisplaySendsOnlyDestroying) {
  NotifyRecorder a;
  Display().RegisterNotifyEvent(a.Event());
  a.Take();
  DestroyDisplay();
  EXPECT_EQ(a.Take(), (Kinds{0}));
}

TEST_F(DisplayNotifyTest, AHandlerMayRemoveItselfAndOthersWhileTold) {
  NotifyRecorder first;
  NotifyRecorder last;
  TDXDrawNotifyEvent lastEvent = last.Event();
  std::vector<int> selfKinds;
  TDXDrawNotifyEvent self;
  self = DXDrawNotifyEvent(&selfKinds, [&](TCustomDXDraw* sender, TDXDrawNotifyType kind) {
    selfKinds.push_back(kind);
    if (kind == dnInitialized) {
      sender->UnRegisterNotifyEvent(self);      // itself: hears 5, 4 at once, then nothing
      sender->UnRegisterNotifyEvent(lastEvent); // one not yet told: is skipped from now on
    }
  });
  Display().RegisterNotifyEvent(first.Event());
  Display().RegisterNotifyEvent(self);
  Display().RegisterNotifyEvent(lastEvent);
  first.Take();
  selfKinds.clear();
  last.Take();

  Display().Initialize();
  EXPECT_EQ(first.Take(), (Kinds{1, 7, 2, 3, 6}));
  EXPECT_EQ(selfKinds, (Kinds{1, 7, 2, 5, 4}));
  // last heard 1 and 7, then was removed during 2 (while initialised: 5, 4).
  EXPECT_EQ(last.Take(), (Kinds{1, 7, 5, 4}));
  EXPECT_EQ(Display().NotifyEventCount(), 1);
  DestroyDisplay();  // while the handlers above still exist
}

TEST_F(DisplayNotifyTest, AHandlerAddedWhileOthersAreToldGetsOnlyItsReplay) {
  NotifyRecorder late;
  bool added = false;
  auto adder = DXDrawNotifyEvent(&added, [&](TCustomDXDraw* sender, TDXDrawNotifyType kind) {
    if (kind == dnSurfacesMade && !added) {
      added = true;
      sender->RegisterNotifyEvent(late.Event());
    }
  });
  Display().RegisterNotifyEvent(adder);
  Display().Initialize();
  // Registered during 3 of a display that is already initialised: its replay, nothing more
  // of the send of 3 that was running, then the 6 that every registered handler hears.
  EXPECT_EQ(late.Take(), (Kinds{7, 2, 3, 6, 6}));
  Display().Finalize();
  EXPECT_EQ(late.Take(), (Kinds{5, 4}));
  DestroyDisplay();  // while the handlers above still exist
}

TEST_F(DisplayNotifyTest, TwoMethodsOfOneReceiverAreTwoHandlers) {
  struct Receiver {
    Kinds a;
    Kinds b;
    void A(TCustomDXDraw*, TDXDrawNotifyType kind) { a.push_back(kind); }
    void B(TCustomDXDraw*, TDXDrawNotifyType kind) { b.push_back(kind); }
  } receiver;
  Display().RegisterNotifyEvent(DXDrawNotifyEvent(&receiver, &Receiver::A));
  Display().RegisterNotifyEvent(DXDrawNotifyEvent(&receiver, &Receiver::B));
  EXPECT_EQ(Display().NotifyEventCount(), 2);
  Display().UnRegisterNotifyEvent(DXDrawNotifyEvent(&receiver, &Receiver::A));
  Display().Initialize();
  EXPECT_EQ(receiver.a, (Kinds{7}));
  EXPECT_EQ(receiver.b, (Kinds{7, 1, 7, 2, 3, 6}));
  DestroyDisplay();  // while the handlers above still exist
}

TEST_F(DisplayNotifyTest, ARefusedModeLeavesTheDisplayFinalised) {
  NotifyRecorder rec;
  Display().Initialize();
  Display().RegisterNotifyEvent(rec.Event());
  rec.Take();
  Display().Options().Include(doFullScreen);
  Display().Display().Width = 640;
  Display().Display().Height = 480;
  EXPECT_THROW(Display().Initialize(), EGraphicsError);
  EXPECT_EQ(rec.Take(), (Kinds{5, 4, 1}));
  EXPECT_FALSE(Display().Initialized());
  EXPECT_FALSE(Display().CanDraw());
  EXPECT_FALSE(Backend().DisplayOpen());
  DestroyDisplay();  // while the handlers above still exist
}

}  // namespace
}  // namespace tarvel
