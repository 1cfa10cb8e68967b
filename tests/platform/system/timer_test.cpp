// The frame timer: ticks from the application's idle passes while the application is active,
// honours its interval, and counts the ticks of the last second.
#include <gtest/gtest.h>

#include "platform/system/timer.h"
#include "support/headless_fixture.h"

namespace tarvel {
namespace {

class TimerTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    timer_ = std::make_unique<TDXTimer>(nullptr);
    timer_->OnTimer = [this](TObject* sender, int lag) {
      EXPECT_EQ(sender, timer_.get());
      lags.push_back(lag);
    };
  }
  void TearDown() override {
    timer_.reset();
    HeadlessTest::TearDown();
  }
  // n passes of the application loop, the clock moving by step before each.
  void Passes(int n, uint32_t step = 0) {
    for (int i = 0; i < n; ++i) {
      Backend().AdvanceClock(step);
      Application.RunOnePass();
    }
  }
  TDXTimer& Timer() { return *timer_; }

  std::vector<int> lags;

 private:
  std::unique_ptr<TDXTimer> timer_;
};

TEST_F(TimerTest, StartsAsTheMainWindowHasIt) {
  EXPECT_TRUE(Timer().ActiveOnly());
  EXPECT_TRUE(Timer().Enabled());
  EXPECT_EQ(Timer().Interval(), 0);
  EXPECT_EQ(Timer().FrameRate(), 0);
}

TEST_F(TimerTest, TicksOnEveryIdlePassOnlyWhileActive) {
  Passes(3);
  EXPECT_EQ(lags, (std::vector<int>{1, 1, 1}));

  Backend().SetFocus(false);
  Passes(5);
  EXPECT_EQ(lags.size(), 3u);

  Backend().SetFocus(true);
  Passes(2);
  EXPECT_EQ(lags.size(), 5u);

  // Not ActiveOnly: ticks whatever has the focus.
  Timer().SetActiveOnly(false);
  Backend().SetFocus(false);
  Passes(2);
  EXPECT_EQ(lags.size(), 7u);
}

TEST_F(TimerTest, DisabledTimerDoesNotTick) {
  Timer().SetEnabled(false);
  Passes(4);
  EXPECT_TRUE(lags.empty());
  Timer().SetEnabled(true);
  Passes(1);
  EXPECT_EQ(lags.size(), 1u);
}

TEST_F(TimerTest, IntervalSpacesTheTicksAndReportsTheLag) {
  Timer().SetInterval(50);
  Passes(1);       // t = 0: the first pass ticks at once
  Passes(2, 20);   // t = 20, 40: too early
  Passes(1, 20);   // t = 60
  Passes(1, 130);  // t = 190: two whole intervals since
  EXPECT_EQ(lags, (std::vector<int>{1, 1, 2}));
}

TEST_F(TimerTest, FrameRateCountsTheTicksOfTheLastSecond) {
  // 100 ticks, 10 ms apart, then the window closes.
  Passes(100, 10);
  EXPECT_EQ(Timer().FrameRate(), 0);
  Passes(1, 10);
  EXPECT_EQ(Timer().FrameRate(), 100);
  // The next second at 40 ticks (25 ms apart).
  Passes(39, 25);
  EXPECT_EQ(Timer().FrameRate(), 100);
  Passes(1, 25);
  EXPECT_EQ(Timer().FrameRate(), 40);
  // Without OnTimer the ticks still count.
  Timer().OnTimer = nullptr;
  Passes(200, 5);
  EXPECT_EQ(Timer().FrameRate(), 200);
}

TEST_F(TimerTest, ADestroyedTimerLeavesTheIdleLoop) {
  {
    TDXTimer other(nullptr);
    int ticks = 0;
    other.OnTimer = [&](TObject*, int) { ++ticks; };
    Passes(2);
    EXPECT_EQ(ticks, 2);
  }
  Passes(2);  // the destroyed timer is not called
  EXPECT_EQ(lags.size(), 4u);
}

TEST_F(TimerTest, ATickThatRestsLetsTheLoopWait) {
  bool rest = false;
  Timer().OnTimer = [&](TObject*, int) {
    lags.push_back(1);
    if (rest) Timer().Rest(30);
  };
  // A tick with something to do asks to be called again at once; one that rests does not.
  EXPECT_FALSE(Application.RunOnePass());
  rest = true;
  EXPECT_TRUE(Application.RunOnePass());
  // Every pass still ticks: the wait is the loop's, not the timer's.
  EXPECT_TRUE(Application.RunOnePass());
  rest = false;
  EXPECT_FALSE(Application.RunOnePass());
  EXPECT_EQ(lags.size(), 4u);
}

// A tick that showed nothing new is followed no sooner than the screen's next refresh (60 a
// second on the headless backend: 17 ms, rounded up), counted from the tick's start; a later
// due time, or none, stands as asked.
TEST_F(TimerTest, ARestWaitsAtLeastUntilTheNextRefresh) {
  struct Case {
    int due;
    uint32_t tickTakes;  // milliseconds the tick itself took
    int wait;
  };
  const Case cases[] = {{0, 0, 17}, {5, 0, 17}, {0, 10, 7}, {0, 17, 0}, {0, 40, 0}, {30, 0, 30}, {-1, 0, -1}};
  for (const Case& c : cases) {
    Timer().OnTimer = [&](TObject*, int) {
      Backend().AdvanceClock(c.tickTakes);
      Timer().Rest(c.due);
    };
    EXPECT_TRUE(Application.RunOnePass());
    EXPECT_EQ(Application.WaitLimit(), c.wait) << "due " << c.due << ", tick of " << c.tickTakes << " ms";
  }
}

}  // namespace
}  // namespace tarvel
