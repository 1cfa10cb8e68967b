#include "platform/core/thread.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace tarvel {

namespace {

// One call a worker waits for.
struct TSyncRequest {
  std::function<void()> method;  // a copy: the worker may be gone before the call returns
  const TThread* thread = nullptr;
  bool done = false;
  bool cancelled = false;  // the thread was destroyed: nobody waits any more
  std::exception_ptr error;
};
using TSyncRequestPtr = std::shared_ptr<TSyncRequest>;

// The process's one synchronisation state: calls waiting for the main thread, calls the main
// thread is running, and the lock and signal that guard every thread's state as well.
struct TSyncState {
  std::mutex mutex;
  std::condition_variable changed;  // any state change; waiters test their own condition
  std::deque<TSyncRequestPtr> pending;
  std::vector<TSyncRequestPtr> running;
  std::thread::id main_thread = std::this_thread::get_id();
};

TSyncState& Sync() {
  static TSyncState state;
  return state;
}

// The program's starting thread makes the state during static initialisation, so that it
// is known as the main thread.
[[maybe_unused]] const bool kMainThreadKnown = (Sync(), true);

}  // namespace

void SetMainThread() {
  std::lock_guard lock(Sync().mutex);
  Sync().main_thread = std::this_thread::get_id();
}

bool IsMainThread() {
  std::lock_guard lock(Sync().mutex);
  return Sync().main_thread == std::this_thread::get_id();
}

TThread::TThread(bool createSuspended) : suspended_(createSuspended) {}

TThread::~TThread() { Shutdown(); }

void TThread::BeforeDestruction() {
  Shutdown();
  TObject::BeforeDestruction();
}

void TThread::Shutdown() {
  TSyncState& s = Sync();
  {
    std::lock_guard lock(s.mutex);
    terminated_ = true;
    suspended_ = false;
    auto mine = [this](const TSyncRequestPtr& r) { return r->thread == this; };
    for (auto& r : s.pending) {
      if (mine(r)) r->cancelled = true;
    }
    s.pending.erase(std::remove_if(s.pending.begin(), s.pending.end(), mine), s.pending.end());
    for (auto& r : s.running) {
      if (mine(r)) r->cancelled = true;
    }
    s.changed.notify_all();
  }
  if (worker_.joinable()) {
    if (worker_.get_id() == std::this_thread::get_id()) {
      worker_.detach();  // destroyed from its own Execute: it ends when that returns
    } else {
      worker_.join();
    }
  }
}

void TThread::Launch() {
  // Called with the lock held.
  if (launched_) return;
  launched_ = true;
  worker_ = std::thread(&TThread::Run, this);
}

void TThread::Run() {
  TSyncState& s = Sync();
  {
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [this] { return !suspended_ || terminated_; });
    if (terminated_) {
      finished_ = true;
      s.changed.notify_all();
      return;
    }
  }
  std::string fatal;
  try {
    Execute();
  } catch (const std::exception& e) {
    fatal = e.what();
  } catch (...) {
    fatal = "Unknown exception in a worker thread";
  }
  std::lock_guard lock(s.mutex);
  fatal_ = fatal;
  finished_ = true;
  s.changed.notify_all();
}

void TThread::Suspend() {
  bool self = false;
  {
    std::lock_guard lock(Sync().mutex);
    if (terminated_) return;
    suspended_ = true;
    self = launched_ && worker_.get_id() == std::this_thread::get_id();
  }
  if (self) WaitWhileSuspended();
}

void TThread::Resume() {
  std::lock_guard lock(Sync().mutex);
  suspended_ = false;
  Launch();
  Sync().changed.notify_all();
}

void TThread::Start() { Resume(); }

bool TThread::Suspended() const {
  std::lock_guard lock(Sync().mutex);
  return suspended_;
}

void TThread::Terminate() {
  std::lock_guard lock(Sync().mutex);
  terminated_ = true;
  Sync().changed.notify_all();
}

bool TThread::Terminated() const {
  std::lock_guard lock(Sync().mutex);
  return terminated_;
}

bool TThread::Finished() const {
  std::lock_guard lock(Sync().mutex);
  return finished_;
}

std::string TThread::FatalException() const {
  std::lock_guard lock(Sync().mutex);
  return fatal_;
}

int TThread::WaitFor() {
  TSyncState& s = Sync();
  const bool onMain = IsMainThread();
  {
    std::unique_lock lock(s.mutex);
    if (!launched_ || worker_.get_id() == std::this_thread::get_id()) return return_value_;
    for (;;) {
      // The main thread keeps serving the worker's calls, or a worker waiting for one
      // would never finish.
      s.changed.wait(lock, [&] { return finished_ || (onMain && !s.pending.empty()); });
      if (finished_) break;
      lock.unlock();
      CheckSynchronize();
      lock.lock();
    }
  }
  if (worker_.joinable()) worker_.join();
  return return_value_;
}

void TThread::WaitWhileSuspended() {
  std::unique_lock lock(Sync().mutex);
  Sync().changed.wait(lock, [this] { return !suspended_ || terminated_; });
}

void TThread::Synchronize(const std::function<void()>& method) {
  if (!method) return;
  if (IsMainThread()) {
    method();
    return;
  }
  TSyncState& s = Sync();
  auto request = std::make_shared<TSyncRequest>();
  request->method = method;
  request->thread = this;
  std::unique_lock lock(s.mutex);
  s.changed.wait(lock, [this] { return !suspended_ || terminated_; });
  if (terminated_) return;
  s.pending.push_back(request);
  s.changed.notify_all();
  s.changed.wait(lock, [&] { return request->done || request->cancelled; });
  if (request->cancelled) return;
  s.changed.wait(lock, [this] { return !suspended_ || terminated_; });
  if (request->error) {
    std::exception_ptr error = request->error;
    lock.unlock();
    std::rethrow_exception(error);
  }
}

bool CheckSynchronize() {
  TSyncState& s = Sync();
  std::vector<TSyncRequestPtr> batch;
  {
    std::lock_guard lock(s.mutex);
    if (s.main_thread != std::this_thread::get_id() || s.pending.empty()) return false;
    // Only the calls asked for so far: a worker that asks again at once waits for the next
    // pass instead of holding the main thread here. They count as running from now on, so
    // that a thread destroyed by one of them cancels its own.
    batch.assign(s.pending.begin(), s.pending.end());
    s.pending.clear();
    s.running.insert(s.running.end(), batch.begin(), batch.end());
  }
  for (const TSyncRequestPtr& request : batch) {
    {
      std::lock_guard lock(s.mutex);
      if (request->cancelled) {
        s.running.erase(std::remove(s.running.begin(), s.running.end(), request), s.running.end());
        continue;
      }
    }
    std::exception_ptr error;
    try {
      request->method();
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(s.mutex);
    s.running.erase(std::remove(s.running.begin(), s.running.end(), request), s.running.end());
    request->error = error;
    request->done = true;
    s.changed.notify_all();
  }
  return true;
}

}  // namespace tarvel
