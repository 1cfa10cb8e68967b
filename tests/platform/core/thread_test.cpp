#include "platform/core/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

#include "platform/core/errors.h"

namespace tarvel {
namespace {

// A thread whose Execute is given as a function of the thread itself.
class TTestThread : public TThread {
 public:
  using TBody = std::function<void(TTestThread&)>;
  TTestThread(bool createSuspended, TBody body) : TThread(createSuspended), body_(std::move(body)) {}

  void Sync(const std::function<void()>& method) { Synchronize(method); }
  void Pause() { WaitWhileSuspended(); }
  void Return(int value) { SetReturnValue(value); }

 protected:
  void Execute() override { body_(*this); }

 private:
  TBody body_;
};

// Runs the main thread's side until done holds: serving the workers' calls. No clock is
// involved; the loop only yields.
void ServeUntil(const std::function<bool()>& done) {
  while (!done()) {
    CheckSynchronize();
    std::this_thread::yield();
  }
}

TEST(Thread, SynchronizedCallsRunOnTheMainThreadInOrder) {
  const std::thread::id mainId = std::this_thread::get_id();
  std::vector<int> calls;  // touched by the main thread only
  bool allOnMain = true;
  auto* t = new TTestThread(false, [&](TTestThread& self) {
    for (int i = 0; i < 5; ++i) {
      self.Sync([&, i] {
        calls.push_back(i);
        allOnMain = allOnMain && std::this_thread::get_id() == mainId;
      });
    }
    self.Return(42);
  });
  t->Start();
  ServeUntil([&] { return t->Finished(); });
  EXPECT_EQ(t->WaitFor(), 42);
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(allOnMain);
  Free(t);
}

TEST(Thread, CreatedSuspendedDoesNotRunUntilResumed) {
  std::atomic<bool> ran{false};
  auto* t = new TTestThread(true, [&](TTestThread&) { ran = true; });
  EXPECT_TRUE(t->Suspended());
  CheckSynchronize();
  EXPECT_FALSE(ran);
  t->Resume();
  t->WaitFor();
  EXPECT_TRUE(ran);
  Free(t);
}

TEST(Thread, SuspendFromInsideACallTakesEffectWhenItReturnsAndResumeIsNotCounted) {
  int calls = 0;                    // main thread only
  std::atomic<int> returned{0};     // worker: Synchronize calls that have returned
  TTestThread* t = nullptr;
  t = new TTestThread(true, [&](TTestThread& self) {
    while (!self.Terminated()) {
      self.Sync([&] {
        ++calls;
        if (calls == 3) {
          t->Suspend();
          t->Suspend();  // twice: one Resume still undoes both
        }
      });
      ++returned;
    }
  });
  t->Resume();
  ServeUntil([&] { return calls == 3; });
  for (int i = 0; i < 100; ++i) {
    CheckSynchronize();
    std::this_thread::yield();
  }
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(returned, 2);  // the third call waits inside Synchronize
  EXPECT_TRUE(t->Suspended());
  t->Resume();
  ServeUntil([&] { return calls >= 6; });
  EXPECT_GE(returned, 3);
  Free(t);
}

TEST(Thread, DestroyedWhileWaitingForTheMainThreadDoesNotDeadlock) {
  std::atomic<int> asked{0};
  int ran = 0;
  auto* t = new TTestThread(false, [&](TTestThread& self) {
    while (!self.Terminated()) {
      ++asked;
      self.Sync([&] { ++ran; });
    }
  });
  t->Start();
  while (asked == 0) std::this_thread::yield();
  Free(t);  // the worker is waiting for a call the main thread never serves
  const int before = ran;
  CheckSynchronize();
  EXPECT_EQ(ran, before);  // the dropped call does not run afterwards
}

TEST(Thread, DestroyedFromInsideItsOwnCall) {
  TTestThread* t = nullptr;
  bool destroyed = false;
  t = new TTestThread(false, [&](TTestThread& self) {
    while (!self.Terminated()) {
      self.Sync([&] {
        if (t != nullptr) {
          TTestThread* doomed = t;
          t = nullptr;
          Free(doomed);  // the player frees its thread from a call the thread asked for
          destroyed = true;
        }
      });
    }
  });
  t->Start();
  ServeUntil([&] { return destroyed; });
  SUCCEED();
}

TEST(Thread, DestroyedWhileSuspendedOrNeverStarted) {
  std::atomic<int> ran{0};
  auto* never = new TTestThread(true, [&](TTestThread&) { ++ran; });
  Free(never);
  auto* paused = new TTestThread(false, [&](TTestThread& self) {
    self.Suspend();  // a worker suspending itself stops at once
    ++ran;
  });
  paused->Start();
  while (!paused->Suspended()) std::this_thread::yield();
  Free(paused);
  EXPECT_EQ(ran, 1);  // only the woken one, after its wait
}

TEST(Thread, TerminatedBeforeAskingRunsNothing) {
  bool ran = false;
  auto* t = new TTestThread(true, [&](TTestThread& self) { self.Sync([&] { ran = true; }); });
  t->Terminate();
  t->Resume();
  t->WaitFor();
  CheckSynchronize();
  EXPECT_FALSE(ran);
  Free(t);
}

TEST(Thread, WaitForOnTheMainThreadServesTheWorkersCalls) {
  int ran = 0;
  auto* t = new TTestThread(false, [&](TTestThread& self) {
    for (int i = 0; i < 3; ++i) self.Sync([&] { ++ran; });
  });
  t->Start();
  t->WaitFor();  // would deadlock if it did not run the calls
  EXPECT_EQ(ran, 3);
  Free(t);
}

TEST(Thread, AnErrorInACallIsRaisedInTheWorker) {
  std::string caught;
  auto* t = new TTestThread(false, [&](TTestThread& self) {
    try {
      self.Sync([] { throw EStreamError("Stream read error"); });
    } catch (const EStreamError& e) {
      caught = e.what();
    }
    self.Sync([] { throw std::runtime_error("escapes"); });
  });
  t->Start();
  t->WaitFor();
  EXPECT_EQ(caught, "Stream read error");
  EXPECT_EQ(t->FatalException(), "escapes");
  Free(t);
}

TEST(Thread, SynchronizeOnTheMainThreadRunsAtOnce) {
  bool ran = false;
  TTestThread t(true, [](TTestThread&) {});
  t.Sync([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(IsMainThread());
  EXPECT_FALSE(CheckSynchronize());
}

}  // namespace
}  // namespace tarvel
