// The window controller on an 800 x 600 headless display for the tests that drive it: a
// layout the test wrote read into it with every window shown, and the control events it
// raises recorded by the control's name.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "controller/component_writer.h"
#include "controller/controller.h"
#include "controller/stream_image_io.h"
#include "controls/vform.h"
#include "platform/core/stream.h"
#include "platform/system/form.h"
#include "support/headless_fixture.h"

namespace tarvel {

// A recorded event: the control's name ("global" for the game's global event) and its code.
struct Event {
  std::string who;
  uint32_t code;
  friend bool operator==(const Event&, const Event&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const Event& e) { return os << e.who << ":" << e.code; }

// One window of a layout image: the form, the number of its controls, then each control's
// image and extra data.
inline void WriteWindow(TStream& out, TVForm& form, const std::vector<TVControl*>& controls) {
  WriteComponentImage(out, form);
  const int32_t count = static_cast<int32_t>(controls.size());
  out.WriteBuffer(&count, sizeof count);
  TStreamImageIO io;
  for (TVControl* control : controls) {
    WriteComponentImage(out, *control);
    control->WriteExtra(out, io);
  }
}

class ControllerFixture : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    backend_ = &Backend();
    form_ = new TForm(nullptr);
    form_->SetClientSize(800, 600);
    draw_ = new TDXDraw(form_);
    controller_ = new TController(form_);
    controller_->SetDraw(draw_);
    draw_->Initialize();
    controller_->ControlEvent = [this](TVWinControl*, TVControl* ctrl, const TVMSG& msg) {
      if (Recorded(msg.Code)) events_.push_back({ctrl->Name(), msg.Code});
    };
  }
  void TearDown() override {
    Free(form_);
    HeadlessTest::TearDown();
  }

  // The codes recorded: not the moves, sizes and mouse moves that come with most steps.
  virtual bool Recorded(uint32_t code) const { return code != VM_MOVE && code != VM_RESIZE && code != VM_MOUSEMOVE; }

  // Reads the layout image in into the controller, shows every window and forgets the
  // events so far.
  void ReadAndShow(TStream& in) {
    in.SetPosition(0);
    controller_->ReadLayout(in);
    // Showing brings a window to the front, so the list changes while they are shown.
    std::vector<TVWinControl*> shown;
    for (int i = 0; i < controller_->WindowList()->Count(); ++i) shown.push_back(controller_->WindowList()->Items(i));
    for (TVWinControl* w : shown) w->Show();
    events_.clear();
  }

  THeadlessBackend* backend_ = nullptr;  // the application's
  TForm* form_ = nullptr;
  TDXDraw* draw_ = nullptr;
  TController* controller_ = nullptr;
  std::vector<Event> events_;
};

}  // namespace tarvel
