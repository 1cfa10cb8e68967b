#include "platform/system/application.h"

#include <cstdio>
#include <thread>

#include "platform/core/path.h"
#include "platform/core/strings.h"
#include "platform/core/thread.h"
#include "platform/system/form.h"

namespace tarvel {

TApplication Application;

namespace {
constexpr int kMaxWaitMs = 50;
}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
  // Make the synchronisation state and the program folder before this object, so that they
  // outlive it: the forms it frees last may still use them.
  IsMainThread();
  const std::string exe = ExecutablePath();
  const size_t slash = exe.rfind('/');
  std::string name = slash == std::string::npos ? exe : exe.substr(slash + 1);
  // Only the last extension is cut, and a leading dot is kept: "game.1.bin" becomes "game.1",
  // while ".game" stays as it is.
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  title_ = Utf8ToWin1250(name);
  ProgramFolder();
}

TApplication::~TApplication() {
  // Forms go while the backend still exists, since their destruction may still reach it.
  DestroyForms();
  backend_.reset();
}

void TApplication::SetBackend(std::unique_ptr<IBackend> backend) {
  backend_ = std::move(backend);
  // Focus is forgotten with the old backend, so if the new one has it, the next pass raises
  // OnActivate again.
  active_ = false;
  if (main_form_ != nullptr) main_form_->ApplyToBackend();
}

void TApplication::AdoptForm(TForm* form) {
  if (form == nullptr) return;
  InsertComponent(form);
  if (main_form_ == nullptr) {
    main_form_ = form;
    form->ApplyToBackend();
  }
}

void TApplication::DestroyForms() {
  // Components go last first; the main form was adopted first.
  DestroyComponents();
  main_form_ = nullptr;
}

// Clears main_form_ when the main form is removed by any route, so that Dispatch doesn't call into
// a freed form.
void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == TOperation::opRemove && component == main_form_) main_form_ = nullptr;
}

void TApplication::PostMessage(const MSG& msg) { queue_.push_back(msg); }

void TApplication::PostMessage(HWND hwnd, uint32_t message, uint32_t wParam, int32_t lParam) {
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  if (backend_ != nullptr) {
    msg.time = backend_->TickCount();
    msg.pt = backend_->CursorPos();
    msg.keys = backend_->KeyStateNow();
  }
  queue_.push_back(msg);
}

int TApplication::AddIdleHandler(TIdleEvent handler) {
  const int handle = next_idle_handle_++;
  idle_handlers_.push_back(IdleEntry{handle, std::move(handler)});
  return handle;
}

void TApplication::RemoveIdleHandler(int handle) {
  for (auto it = idle_handlers_.begin(); it != idle_handlers_.end(); ++it) {
    if (it->handle == handle) {
      idle_handlers_.erase(it);
      return;
    }
  }
}

bool TApplication::Active() const { return backend_ != nullptr && backend_->HasFocus(); }

void TApplication::UpdateActive() {
  const bool now = Active();
  if (now == active_) return;
  // Stored before the handlers run, so a handler that pumps messages itself doesn't raise the same
  // change again.
  active_ = now;
  if (now && OnActivate) OnActivate(this);
  if (!now && OnDeactivate) OnDeactivate(this);
}

TPoint TApplication::CursorPos() const {
  if (handled_ != nullptr) return handled_->pt;
  return backend_ != nullptr ? backend_->CursorPos() : TPoint{};
}

bool TApplication::KeyDown(int virtualKey) const {
  if (handled_ != nullptr && handled_->keys.Known) return handled_->keys.IsDown(virtualKey);
  return backend_ != nullptr && backend_->IsKeyDown(virtualKey);
}

bool TApplication::KeyToggled(int virtualKey) const {
  if (handled_ != nullptr && handled_->keys.Known) return handled_->keys.IsToggled(virtualKey);
  return backend_ != nullptr && backend_->IsKeyToggled(virtualKey);
}

void TApplication::Dispatch(MSG& msg) {
  // Restored afterwards also when a handler raises: a message handled inside another one
  // (a modal loop) leaves the outer message's cursor in place.
  struct TRestore {
    const MSG*& slot;
    const MSG* saved;
    ~TRestore() { slot = saved; }
  } restore{handled_, handled_};
  handled_ = &msg;
  bool handled = false;
  if (OnPreviewMessage) OnPreviewMessage(msg, handled);
  if (!handled && OnMessage) OnMessage(msg, handled);
  if (!handled && main_form_ != nullptr) main_form_->WndProc(msg);
}

void TApplication::ProcessMessages() {
  if (backend_ != nullptr) {
    std::vector<MSG> events;
    backend_->PumpEvents(events);
    queue_.insert(queue_.end(), events.begin(), events.end());
  }
  UpdateActive();
  // The count is taken once, so a handler that keeps posting can't hold the pass forever. The
  // queue is still checked for being empty, because a handler that calls ProcessMessages may
  // already have drained it.
  size_t count = queue_.size();
  while (count-- > 0 && !queue_.empty() && !terminated_) {
    // Copied and popped before dispatch, as handlers may change the queue.
    MSG msg = queue_.front();
    queue_.pop_front();
    if (msg.message == WM_QUIT) {
      Terminate();
      break;
    }
    Dispatch(msg);
  }
  CheckSynchronize();
}

// True only when every handler that ran reported done; one that leaves its flag alone counts as
// done. Since the loop walks a copy, a handler removed during the pass still gets its call in it.
bool TApplication::Idle() {
  bool allDone = true;
  if (OnIdle) {
    bool done = true;
    OnIdle(done);
    allDone = allDone && done;
  }
  // A copy: a handler may add or remove handlers.
  const std::vector<IdleEntry> handlers = idle_handlers_;
  for (const IdleEntry& entry : handlers) {
    if (terminated_) break;
    bool done = true;
    if (entry.handler) entry.handler(done);
    allDone = allDone && done;
  }
  return allDone;
}

// Keeps the smallest bound of the pass: 30, 10, 20 leaves 10. Negative values are ignored, and
// RunOnePass clears the bound before each pass, so a handler must ask again every time.
void TApplication::LimitWait(int ms) {
  if (ms >= 0 && (wait_limit_ < 0 || ms < wait_limit_)) wait_limit_ = ms;
}

bool TApplication::RunOnePass() {
  wait_limit_ = -1;
  ProcessMessages();
  if (terminated_) return true;
  return Idle();
}

void TApplication::Run() {
  while (!terminated_) {
    const bool done = RunOnePass();
    // Messages posted during the pass are handled at once rather than after a wait.
    if (terminated_ || !queue_.empty()) continue;
    if (backend_ != nullptr && (done || !Active())) {
      // Bounded waits: calls from worker threads (the music's polling) are only run by the
      // loop, so it comes round at least every kMaxWaitMs.
      const int wait = Active() && wait_limit_ >= 0 && wait_limit_ < kMaxWaitMs ? wait_limit_ : kMaxWaitMs;
      backend_->WaitEvents(wait);
    } else if (backend_ == nullptr && done) {
      std::this_thread::yield();
    }
  }
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned) {
  if (backend_ != nullptr) {
    backend_->MessageBox(text, caption);
  } else {
    std::fprintf(stderr, "%s: %s\n", Win1250ToUtf8(caption).c_str(), Win1250ToUtf8(text).c_str());
  }
  return IDOK;
}

void TApplication::ShowException(const std::exception& error) {
  MessageBox(error.what(), title_, MB_OK | MB_ICONERROR);
}

std::string TApplication::ExeName() const { return ExecutablePath(); }

}  // namespace tarvel
