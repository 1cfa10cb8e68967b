// Worker threads in the manner of the component model. A worker never touches the game's
// state: it asks the main thread to run one call and waits for it (Synchronize); the main
// loop runs those calls on every pass (CheckSynchronize). Suspending is cooperative: a
// suspended worker stops at its next Synchronize (or WaitWhileSuspended) until resumed;
// there is never a real suspension of a thread.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "platform/core/component.h"

namespace tarvel {

enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TThread : public TObject {
 public:
  // A suspended thread starts its Execute with the first Resume. A thread created running
  // starts when the most derived constructor has called Start() (a base class cannot start
  // a virtual call before its derived parts exist); Resume also starts it.
  explicit TThread(bool createSuspended);
  // Terminates, wakes the worker from any wait (a pending Synchronize is dropped, not run)
  // and joins it. Safe on the main thread while the worker waits for it, also from inside
  // a call the worker asked for. Free() does this before the derived parts are destroyed;
  // the destructor does it again for a thread deleted directly.
  void BeforeDestruction() override;
  ~TThread() override;

  // Not counted: one Resume undoes any number of Suspends.
  void Suspend();
  void Resume();
  bool Suspended() const;
  void Start();

  // Asks Execute to end; wakes a suspended worker so that it can see the request.
  void Terminate();
  bool Terminated() const;
  // Waits until Execute has returned; gives ReturnValue. Must not be called by the worker.
  int WaitFor();
  bool Finished() const;

  // Kept for the record; worker threads run at the host's normal priority.
  TThreadPriority Priority() const { return priority_; }
  void SetPriority(TThreadPriority value) { priority_ = value; }

  // An exception that escaped Execute (its message), empty when none.
  std::string FatalException() const;

 protected:
  virtual void Execute() = 0;
  // Runs method on the main thread and waits for it to finish; an exception it raises is
  // raised again here, in the worker. Called from the main thread itself, it runs at once.
  // Returns without running it when the thread is terminated first. Blocks before and after
  // while the thread is suspended (a Suspend from inside the call takes effect when it
  // returns).
  void Synchronize(const std::function<void()>& method);
  // Blocks while the thread is suspended and not terminated.
  void WaitWhileSuspended();
  void SetReturnValue(int value) { return_value_ = value; }

 private:
  void Launch();
  void Run();
  void Shutdown();

  // Every field below is guarded by the one lock of the synchronisation queue.
  std::thread worker_;
  bool launched_ = false;
  bool suspended_;
  bool terminated_ = false;
  bool finished_ = false;
  int return_value_ = 0;
  std::string fatal_;
  TThreadPriority priority_ = TThreadPriority::tpNormal;
};

// Runs the calls that workers had asked for when it was called, in the order asked, on the
// calling (main) thread; true when at least one ran. Does nothing on another thread.
bool CheckSynchronize();

// Marks the calling thread as the main thread (by default the thread that started the
// program).
void SetMainThread();
bool IsMainThread();

}  // namespace tarvel
