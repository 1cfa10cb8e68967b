// The application object: it owns the window-system backend and the message queue, runs the
// message loop with its idle processing, and knows the main form. There is one, the global
// `Application`.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/messages.h"
#include "platform/core/component.h"

namespace tarvel {

class TForm;

// Message box flags; only the OK button exists here.
inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_ICONERROR = 0x0010;
inline constexpr int IDOK = 1;

// The hook that sees every message first; handled = true keeps it from the main form.
using TMessageEvent = std::function<void(MSG& msg, bool& handled)>;
// Idle processing: done = false asks to be called again at once, without waiting for events.
using TIdleEvent = std::function<void(bool& done)>;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  void Initialize() {}

  // The window system. Replacing it destroys the old one; the main form's settings are
  // given to the new one.
  void SetBackend(std::unique_ptr<IBackend> backend);
  IBackend* Backend() const { return backend_.get(); }  // nullptr when none is set

  // Creates a form owned by the application; the first one becomes the main form.
  template <class T, class... Args>
  T* CreateForm(Args&&... args) {
    T* form = new T(std::forward<Args>(args)...);
    AdoptForm(form);
    return form;
  }
  // Takes ownership of a form made elsewhere (it becomes one of the application's
  // components); the first one becomes the main form and gets the backend.
  void AdoptForm(TForm* form);
  TForm* MainForm() const { return main_form_; }
  // Frees every form the application owns, the main form last. The program calls it before
  // it ends, while everything the forms use still exists.
  void DestroyForms();

  // Appends a message to the queue (main thread only).
  void PostMessage(const MSG& msg);
  void PostMessage(HWND hwnd, uint32_t message, uint32_t wParam, int32_t lParam);
  size_t QueuedMessages() const { return queue_.size(); }

  TMessageEvent OnMessage;
  // Sees every message before OnMessage: the main window's own keys, which no control gets.
  TMessageEvent OnPreviewMessage;
  TIdleEvent OnIdle;
  // Further idle handlers, run after OnIdle in the order added; the handle removes one.
  int AddIdleHandler(TIdleEvent handler);
  void RemoveIdleHandler(int handle);
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;

  // Pumps the backend's events into the queue, dispatches every queued message (the hook
  // first; unhandled ones to the main form's window procedure) and runs the calls worker
  // threads wait for. WM_QUIT terminates.
  void ProcessMessages();
  // One pass of the loop: ProcessMessages, then idle processing once. Returns the idle
  // handlers' verdict: true when all of them are done. Dispatching stops at a Terminate
  // (the rest stays queued), and messages posted while dispatching wait for the next pass.
  bool RunOnePass();
  // Passes until Terminated. While inactive, or when every idle handler is done, it waits
  // for events (briefly, so that worker threads' calls still run).
  void Run();

  // An idle handler that is done may bound how long Run waits for events before the next
  // pass (ms >= 0): the earliest bound of a pass counts.
  void LimitWait(int ms);
  // This pass's bound on the wait (negative for none).
  int WaitLimit() const { return wait_limit_; }

  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Clears the request to terminate (a new run, mostly in tests).
  void ResetTerminated() { terminated_ = false; }

  // The cursor in screen coordinates as the game sees it: while a message is handled, where
  // the message says the cursor was (its pt), since the window system may have moved it on
  // since; otherwise where the backend's cursor is now. The origin without a backend.
  TPoint CursorPos() const;
  // The keys likewise: while a message is handled, the key state that came with it (made by
  // hand without one: the backend's now); otherwise the backend's now. Nothing is down
  // without a backend.
  bool KeyDown(int virtualKey) const;
  bool KeyToggled(int virtualKey) const;

  // The backend has the input focus; false without a backend. OnActivate and OnDeactivate
  // run when a pass of the loop sees it change.
  bool Active() const;

  // A modal message box through the backend (standard error without one); IDOK.
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags = MB_OK);
  // Shows an error's text in a message box with the application's title as caption.
  void ShowException(const std::exception& error);

  // The executable's full path, and the title (the executable's name without folder).
  std::string ExeName() const;
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void Dispatch(MSG& msg);
  void UpdateActive();
  bool Idle();

  std::unique_ptr<IBackend> backend_;
  std::deque<MSG> queue_;
  TForm* main_form_ = nullptr;  // owned as a component, like every adopted form
  struct IdleEntry {
    int handle;
    TIdleEvent handler;
  };
  std::vector<IdleEntry> idle_handlers_;
  int next_idle_handle_ = 1;
  bool terminated_ = false;
  bool active_ = false;
  const MSG* handled_ = nullptr;  // not owned: the message being dispatched, if any
  int wait_limit_ = -1;  // this pass's bound on the wait, negative for none
  std::string title_;
};

// The one application object of the program.
extern TApplication Application;

}  // namespace tarvel
