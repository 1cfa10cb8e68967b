// A window with room for the extended controls, on the headless display of ToolkitTest, with
// the keyboard routed the way the controller routes it (key-down to the focused control) and
// the events of one control picked out of the host's log.
#pragma once

#include <string>
#include <vector>

#include "toolkit_fixture.h"

namespace tarvel {

class ExtendedTest : public ToolkitTest {
 protected:
  void SetUp() override;

  // WIN_T at (100, 100), 500 x 400, default frame and strip: client area from (106, 134).
  int cx() const { return win->ClientScreenRect().Left; }
  int cy() const { return win->ClientScreenRect().Top; }

  // A control of the window, named, placed in the window's client coordinates.
  template <class T>
  T* Add(const std::string& name, int left, int top, int width, int height) {
    T* control = host->AddControl<T>(win, name);
    control->StoreBounds(left, top, width, height);
    return control;
  }

  // A routed VM_KEYDOWN for the virtual key (the key is held while it is handled), with
  // shift held when asked.
  void Key(uint16_t virtualKey, bool shift = false);
  void Keys(const std::vector<uint16_t>& virtualKeys);
  // The codes of the events raised with control as Ctrl, in order.
  std::vector<uint32_t> CodesOf(const TVControl* control) const;
  // How many VM_CHANGE events control raised.
  int Changes(const TVControl* control) const;
  // Cursor at the centre of a rectangle in display coordinates.
  void MoveInto(const TRect& r);
  // Press and release at the centre of the rectangle.
  void ClickInto(const TRect& r);

  TVForm* win = nullptr;
};

}  // namespace tarvel
