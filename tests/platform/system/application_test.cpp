#include "platform/system/application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/core/thread.h"
#include "platform/system/form.h"
#include "platform/system/winapi.h"

namespace tarvel {
namespace {

// A main form that records what reaches its window procedure.
class TRecordingForm : public TForm {
 public:
  TRecordingForm() : TForm(nullptr) {}
  void WndProc(MSG& msg) override {
    // Recorded before the base class acts, so a message that closes the form is noted too.
    received.push_back(msg.message);
    TForm::WndProc(msg);
  }
  std::vector<uint32_t> received;
};

// Gives the global application a fresh headless backend and leaves it clean again.
class ApplicationTest : public testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<THeadlessBackend>();
    // Ownership moves to Application on the next line. The raw pointer is kept for the tests and
    // is good only while this backend stays installed.
    backend_ = backend.get();
    Application.SetBackend(std::move(backend));
    // Created after the backend is in place. As the first form it becomes the main form, which
    // Application frees.
    form_ = Application.CreateForm<TRecordingForm>();
  }
  void TearDown() override {
    // The hooks capture locals of a test body that has already ended, so they must go before
    // ProcessMessages below could call them.
    Application.OnMessage = nullptr;
    Application.OnIdle = nullptr;
    Application.OnActivate = nullptr;
    Application.OnDeactivate = nullptr;
    Application.DestroyForms();
    // Cleared first so that a test that ended terminated does not keep the queue from being
    // emptied. It is cleared again afterwards because a left-over WM_QUIT can set it once more.
    Application.ResetTerminated();
    Application.ProcessMessages();  // drop what is left: no hook and no form any more
    Application.ResetTerminated();
    Application.SetBackend(nullptr);
  }

  THeadlessBackend* backend_ = nullptr;
  TRecordingForm* form_ = nullptr;
};

TEST_F(ApplicationTest, TheFirstFormIsTheMainFormAndIsFreedByTheApplication) {
  EXPECT_EQ(Application.MainForm(), form_);
  auto* second = Application.CreateForm<TRecordingForm>();
  EXPECT_EQ(Application.MainForm(), form_);
  Free(second);  // a form freed elsewhere leaves the application
  // Only the main form is left, so DestroyForms below does not free the second form again.
  EXPECT_EQ(Application.ComponentCount(), 1);
  Application.DestroyForms();
  EXPECT_EQ(Application.MainForm(), nullptr);
}

TEST_F(ApplicationTest, TheHookSeesEveryMessageFirstAndUnhandledOnesReachTheForm) {
  std::vector<uint32_t> hooked;
  Application.OnMessage = [&](MSG& msg, bool& handled) {
    hooked.push_back(msg.message);
    // Only the key press is swallowed: the hook records three messages and the form two.
    handled = msg.message == WM_KEYDOWN;
  };
  Application.PostMessage(1, WM_KEYDOWN, 'A', 0);
  Application.PostMessage(1, WM_MOUSEMOVE, 0, 0);
  // Queued in the backend, it joins the application's queue when the pass pumps it, behind the two
  // messages already posted.
  backend_->PostKey(WM_KEYUP, 'A');  // from the window system, pumped in the pass
  Application.RunOnePass();
  EXPECT_EQ(hooked, (std::vector<uint32_t>{WM_KEYDOWN, WM_MOUSEMOVE, WM_KEYUP}));
  EXPECT_EQ(form_->received, (std::vector<uint32_t>{WM_MOUSEMOVE, WM_KEYUP}));
  EXPECT_EQ(Application.QueuedMessages(), 0u);
}

TEST_F(ApplicationTest, PumpedMouseMessagesCarryTheDisplayWindowAndTheClock) {
  backend_->SetClock(1234);
  backend_->SetCursorClientPos(10, 20);
  backend_->PostMouse(WM_LBUTTONDOWN);
  MSG seen;
  Application.OnMessage = [&](MSG& msg, bool&) { seen = msg; };
  Application.ProcessMessages();
  EXPECT_EQ(seen.message, WM_LBUTTONDOWN);
  EXPECT_EQ(seen.hwnd, 1u);
  EXPECT_EQ(seen.time, 1234u);
  // Only the button's bit is compared, since wParam can carry other key and button flags as well.
  EXPECT_EQ(seen.wParam & MK_LBUTTON, MK_LBUTTON);
}

// A message is handled with the keys as they were when it came, also when the messages after
// it in the same pass have changed them since; outside of a message the keys are as now.
TEST_F(ApplicationTest, WhileAMessageIsHandledTheKeysAreThoseItCameWith) {
  backend_->PostKey(WM_KEYDOWN, VK_LSHIFT);
  backend_->PostKey(WM_KEYDOWN, VK_CAPITAL);
  backend_->PostKey(WM_KEYDOWN, 'A');
  backend_->PostKey(WM_KEYUP, VK_LSHIFT);
  backend_->PostKey(WM_KEYDOWN, VK_CAPITAL);
  Application.PostMessage(1, WM_KEYDOWN, 'B', 0);  // posted by code: the keys as they are then
  MSG byHand;
  byHand.hwnd = 1;
  byHand.message = WM_KEYUP;
  byHand.wParam = 'C';
  Application.PostMessage(byHand);  // made without a key state: the keys as they are when handled
  backend_->SetKeyDown(VK_CONTROL, true);
  struct Seen {
    uint32_t key;
    bool shift, caps, control;
    uint8_t shiftByte;
  };
  std::vector<Seen> seen;
  Application.OnMessage = [&seen](MSG& msg, bool&) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) return;
    uint8_t state[256];
    GetKeyboardState(state);
    seen.push_back(Seen{msg.wParam, GetKeyState(VK_SHIFT) < 0, (GetKeyState(VK_CAPITAL) & 1) != 0,
                        GetKeyState(VK_CONTROL) < 0, state[VK_SHIFT]});
  };
  Application.ProcessMessages();
  // The application's own queue first, then what the pass pumped from the window system.
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_FALSE(seen[0].control) << "'B' was posted before Ctrl went down";
  EXPECT_TRUE(seen[1].control) << "'C' carries no key state";
  EXPECT_TRUE(seen[4].shift) << "'A' came with Shift held";
  EXPECT_EQ(seen[4].shiftByte, 0x80);
  EXPECT_TRUE(seen[4].caps);
  EXPECT_FALSE(seen[4].control);
  EXPECT_FALSE(seen[5].shift) << "Shift's release";
  EXPECT_FALSE(seen[6].caps) << "caps lock's second press";
  EXPECT_TRUE(GetKeyState(VK_CONTROL) < 0);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) < 0);
}

TEST_F(ApplicationTest, IdleRunsOncePerPassAfterTheMessages) {
  std::vector<std::string> order;
  Application.OnMessage = [&](MSG&, bool&) { order.push_back("message"); };
  Application.OnIdle = [&](bool& done) {
    order.push_back("idle");
    done = false;
  };
  const int handle = Application.AddIdleHandler([&](bool&) { order.push_back("extra"); });
  Application.PostMessage(1, WM_MOUSEMOVE, 0, 0);
  Application.PostMessage(1, WM_MOUSEMOVE, 0, 0);
  // The result is false because OnIdle cleared done. The extra handler leaves its flag alone and
  // does not change that.
  EXPECT_FALSE(Application.RunOnePass());  // OnIdle wants more
  Application.RemoveIdleHandler(handle);
  Application.OnIdle = nullptr;
  // With no messages and no idle handlers left, this pass adds nothing to order, so the list below
  // comes from the first pass alone.
  EXPECT_TRUE(Application.RunOnePass());
  EXPECT_EQ(order, (std::vector<std::string>{"message", "message", "idle", "extra"}));
}

TEST_F(ApplicationTest, TerminateStopsAfterTheCurrentMessage) {
  int handled = 0;
  Application.OnMessage = [&](MSG&, bool&) {
    ++handled;
    Application.Terminate();
  };
  bool idled = false;
  Application.OnIdle = [&](bool&) { idled = true; };
  Application.PostMessage(1, WM_KEYDOWN, 'A', 0);
  Application.PostMessage(1, WM_KEYDOWN, 'B', 0);
  Application.Run();
  EXPECT_EQ(handled, 1);
  EXPECT_FALSE(idled);
  // The second key press stays queued: termination is checked between messages, and the idle step
  // is skipped as well.
  EXPECT_EQ(Application.QueuedMessages(), 1u);
}

TEST_F(ApplicationTest, RunEndsWhenTheMainFormIsClosedOrOnQuit) {
  Application.PostMessage(1, WM_CLOSE, 0, 0);
  Application.Run();
  EXPECT_TRUE(Application.Terminated());
  // The flag outlives Run. Without this reset the last check would hold even if WM_QUIT did
  // nothing.
  Application.ResetTerminated();
  Application.PostMessage(0, WM_QUIT, 0, 0);
  Application.Run();
  EXPECT_TRUE(Application.Terminated());
}

TEST_F(ApplicationTest, RunKeepsPassingUntilAnIdleHandlerTerminates) {
  int passes = 0;
  Application.OnIdle = [&](bool& done) {
    // Asks for another pass at once, since no message will arrive to start one. The count must end
    // at exactly 50, so no idle call follows Terminate.
    done = false;
    if (++passes == 50) Application.Terminate();
  };
  Application.Run();
  EXPECT_EQ(passes, 50);
}

TEST_F(ApplicationTest, ActivationFollowsTheBackendsFocus) {
  std::vector<std::string> events;
  Application.OnActivate = [&](TObject*) { events.push_back("activate"); };
  Application.OnDeactivate = [&](TObject*) { events.push_back("deactivate"); };
  // The backend has the focus from the start, so the first pass already reports an activation.
  Application.RunOnePass();
  EXPECT_TRUE(Application.Active());
  backend_->SetFocus(false);
  // Active follows the focus at once, while the event waits for the next pass. The second pass
  // below sees no change and adds no event.
  EXPECT_FALSE(Application.Active());
  Application.RunOnePass();
  Application.RunOnePass();
  backend_->SetFocus(true);
  Application.RunOnePass();
  EXPECT_EQ(events, (std::vector<std::string>{"activate", "deactivate", "activate"}));
}

TEST_F(ApplicationTest, APassRunsTheCallsWorkerThreadsWaitFor) {
  class TAsker : public TThread {
   public:
    TAsker() : TThread(false) {}
    std::atomic<bool> asked{false};
    // A plain int is enough because the synchronised call runs inside RunOnePass on the test's own
    // thread, which also reads it. The flag asked is set on the worker and has to be atomic.
    int ran = 0;

   protected:
    void Execute() override {
      asked = true;
      // Blocks the worker until a pass on the main thread has run the call.
      Synchronize([this] { ++ran; });
    }
  };
  auto* asker = new TAsker;
  asker->Start();
  while (!asker->asked) std::this_thread::yield();
  while (asker->ran == 0) Application.RunOnePass();
  // Waiting must come after the passes. Before them, the worker would wait for its call to run and
  // this thread for the worker.
  asker->WaitFor();
  EXPECT_EQ(asker->ran, 1);
  Free(asker);
}

TEST_F(ApplicationTest, FormSettingsReachTheBackend) {
  form_->SetCaption("TARVEL 3");
  form_->SetClientSize(800, 585);
  form_->SetBorderStyle(TFormBorderStyle::bsNone);
  EXPECT_EQ(backend_->Caption(), "TARVEL 3");
  EXPECT_EQ(backend_->ClientSize(), (TSize{800, 585}));
  EXPECT_TRUE(backend_->Borderless());
  // Changing the width alone keeps the height of 585.
  form_->SetClientWidth(1024);
  EXPECT_EQ(form_->ClientWidth(), 1024);
  EXPECT_EQ(backend_->ClientSize(), (TSize{1024, 585}));

  // A new backend gets the main form's settings.
  auto fresh = std::make_unique<THeadlessBackend>();
  THeadlessBackend* second = fresh.get();
  // This replaces the fixture's backend, so from here on the checks use second and not backend_.
  Application.SetBackend(std::move(fresh));
  EXPECT_EQ(second->Caption(), "TARVEL 3");
  EXPECT_EQ(second->ClientSize(), (TSize{1024, 585}));
  EXPECT_TRUE(second->Borderless());
}

TEST_F(ApplicationTest, MessageBoxGoesThroughTheBackend) {
  EXPECT_EQ(Application.MessageBox("Cannot open file DATA\\TARVEL3.VWP", "Message"), IDOK);
  ASSERT_EQ(backend_->MessageBoxes().size(), 1u);
  // The headless backend answers IDOK without waiting and records the box as caption, colon, text,
  // the reverse of the argument order.
  EXPECT_EQ(backend_->MessageBoxes()[0], "Message: Cannot open file DATA\\TARVEL3.VWP");
}

TEST_F(ApplicationTest, ExeNameIsTheRunningProgram) {
  // Tied to the name of the test executable, so renaming that target breaks this test. The path
  // around the name may vary, hence find; Title must be the bare name.
  EXPECT_NE(Application.ExeName().find("test_platform_system"), std::string::npos);
  EXPECT_EQ(Application.Title(), "test_platform_system");
}

TEST(ApplicationWithoutBackend, IsInactiveAndWritesMessagesToStandardError) {
  // A precondition: with a backend installed, the message would go there and not to standard
  // error.
  ASSERT_EQ(Application.Backend(), nullptr);
  EXPECT_FALSE(Application.Active());
  testing::internal::CaptureStderr();
  Application.MessageBox("text", "caption");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "caption: text\n");
}

}  // namespace
}  // namespace tarvel
