#include "controls/vspin_edit.h"

#include <cstdint>
#include <limits>

#include "controls/control_host.h"
#include "platform/backend/messages.h"
#include "platform/core/strings.h"
#include "platform/registry/properties.h"

namespace tarvel {

void TVSpinEdit::DeclareProperties(TPropertyTable& table) {
  using C = TVSpinEdit;
  TPropertyBuilder<C> p(table);
  p.Component("Spin", &C::Spin, &C::SetSpin);
  p.Component("Edit", &C::Edit, &C::SetEdit);
  p.Int("Value", &C::Value, &C::SetValue);
  p.Int("Increment", &C::Increment, &C::SetIncrement);
  p.Int("MinValue", &C::MinValue, &C::SetMinValue);
  p.Int("MaxValue", &C::MaxValue, &C::SetMaxValue);
  p.Int("SpinWidth", &C::SpinWidth, &C::SetSpinWidth);
  p.Bool("ReadOnly", &C::ReadOnly, &C::SetReadOnly);
  p.Bool("CanEdit", &C::CanEdit, &C::SetCanEdit);
}

namespace {

// The decimal separator of the system's locale (United States).
constexpr uint16_t kDecimalSeparator = '.';

// A step that would leave the 32-bit range stops at its end.
int32_t Saturated(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

TVSpinEdit::TVSpinEdit(TComponent* owner)
    : TVContainer(owner), own_spin_(MakePart<TVSpin>(owner)), own_edit_(MakePart<TVEdit>(owner)),
      spin_(own_spin_.get()), edit_(own_edit_.get()) {
  StoreBounds(Left(), Top(), 120, 30);
  SubControls().Add(spin_);
  SubControls().Add(edit_);
  HookSpin();
}

TVSpinEdit::~TVSpinEdit() = default;

// Hooks whichever spin spin_ refers to now, so it has to run again after spin_ is rebound, as
// AfterLoad does. The handlers capture this and must not be called once the spin edit is gone.
void TVSpinEdit::HookSpin() {
  spin_->OnUp = [this](TObject* sender) { SpinUp(sender); };
  spin_->OnDown = [this](TObject* sender) { SpinDown(sender); };
}

void TVSpinEdit::SetSpin(TVSpin* spin) {
  if (spin != nullptr) spin_ = spin;
}

void TVSpinEdit::SetEdit(TVEdit* edit) {
  if (edit != nullptr) edit_ = edit;
}

int32_t TVSpinEdit::Value() const {
  int32_t value = 0;
  return TryStrToInt(edit_->Text(), value) ? value : min_value_;
}

int32_t TVSpinEdit::ClampValue(int32_t value) const {
  // Equal limits switch clamping off: with both at 0, 500 stays 500, while limits of 0 and 10 turn
  // it into 10.
  if (min_value_ == max_value_) return value;
  if (value < min_value_) return min_value_;
  if (value > max_value_) return max_value_;
  return value;
}

void TVSpinEdit::SetValue(int32_t value) {
  // The text is set before the message goes out, so a handler that calls Value reads the new
  // number.
  edit_->SetText(IntToStr(ClampValue(value)));
  SendMessage(VM_CHANGE);
}

void TVSpinEdit::SetSpinWidth(int32_t value) {
  spin_width_ = value;
  Layout(true);
  UpdateGraphics();
}

void TVSpinEdit::SetReadOnly(bool value) {
  read_only_ = value;
  edit_->SetReadOnly(value);
}

bool TVSpinEdit::KeyAllowed(uint16_t key) {
  switch (key) {
    case VK_BACK:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_DELETE:
    case VK_ADD:
    case VK_SUBTRACT: return true;
    default: break;
  }
  if (key >= '0' && key <= '9') return true;
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return true;
  return key == kDecimalSeparator;
}

void TVSpinEdit::SpinUp(TObject*) {
  // Text that is no integer counts as MinValue, so with MinValue 5 and Increment 2 the first step
  // up asks for 7. Adding in 64 bits lets a step past the 32-bit range stop at its end, before
  // SetValue applies the limits.
  if (!read_only_) SetValue(Saturated(int64_t{Value()} + increment_));
}

void TVSpinEdit::SpinDown(TObject*) {
  if (!read_only_) SetValue(Saturated(int64_t{Value()} - increment_));
}

void TVSpinEdit::Layout(bool resize) {
  edit_->SetLeft(Left());
  edit_->SetTop(Top());
  spin_->SetTop(Top());
  if (resize) {
    edit_->SetHeight(Height());
    spin_->SetHeight(Height());
    // The spin's width comes first because the edit box takes what it leaves: 120 wide with a spin
    // of 20 gives an edit box of 100, and the spin then starts at Left + 100.
    spin_->SetWidth(spin_width_);
    edit_->SetWidth(Width() - spin_->Width());
  }
  spin_->SetLeft(edit_->Left() + edit_->Width());
}

void TVSpinEdit::SetWindow(TVWinControl* window) {
  TVContainer::SetWindow(window);
  spin_->SetWindow(window);
  edit_->SetWindow(window);
  Layout(true);
}

void TVSpinEdit::SetController(TComponent* controller) {
  TVContainer::SetController(controller);
  spin_->SetController(controller);
  edit_->SetController(controller);
  Layout(true);
}

void TVSpinEdit::Paint() {
  if (!Visible()) return;
  edit_->Paint();
  spin_->Paint();
}

void TVSpinEdit::UpdateGraphics() {
  Layout(true);
  edit_->UpdateGraphics();
  spin_->UpdateGraphics();
}

void TVSpinEdit::AfterLoad() {
  spin_ = SubControlAs<TVSpin>(*this, 0, spin_);
  edit_ = SubControlAs<TVEdit>(*this, 1, edit_);
  // The hot child may be one of the constructed parts, so it is cleared before they can be
  // dropped.
  SetHotChild(nullptr);
  HookSpin();
  DropReplacedPart(own_spin_, spin_);
  DropReplacedPart(own_edit_, edit_);
}

void TVSpinEdit::HandleMessage(TVMSG msg) {
  TVContainer::HandleMessage(msg);
  if (!Enabled()) return;
  switch (msg.Code) {
    case VM_KEYDOWN: {
      const uint16_t key = msg.Key;
      if (key == VK_UP) SpinUp(this);
      if (key == VK_DOWN) SpinDown(this);
      if (KeyAllowed(key)) edit_->HandleKey(key, KeyTypesAsText(msg));
      if (key == VK_RETURN) {
        edit_->SetFocused(false);
        int32_t typed = 0;
        SetValue(TryStrToInt(edit_->Text(), typed) ? typed : 0);
      }
      break;
    }
    // Typed text gives the number its digits only.
    case VM_CHAR:
      if (msg.Key >= '0' && msg.Key <= '9' && (msg.Shift & ssAlt) == 0) edit_->TypeCharacter(static_cast<uint8_t>(msg.Key));
      break;
    // Each notch steps as a click on the spin's button would.
    case VM_MOUSEWHEEL:
      for (int n = WheelNotches(msg); n != 0; n += n > 0 ? -1 : 1) {
        if (n > 0) SpinUp(this);
        else SpinDown(this);
      }
      break;
    // The keys go to the number's end, as in an edit box tabbed into.
    case VM_SETFOCUS:
      if (Host() != nullptr && Host()->FocusMovesByKeyboard()) edit_->MoveCaretToEnd();
      break;
    case VM_KILLFOCUS: edit_->SetFocused(false); break;
    case VM_RESIZE: Layout(true); break;
    case VM_MOVE: Layout(false); break;
    case VM_MOUSELEAVE:
      if (HotChild() != nullptr) HotChild()->HandleMessage(msg);
      break;
    case VM_CLICK:
      if (spin_->ContainsCursor()) {
        edit_->SetFocused(false);
        spin_->HandleMessage(msg);
        SetHotChild(spin_);
      }
      if (edit_->ContainsCursor()) {
        if (can_edit_) edit_->SetFocused(true);
        SetHotChild(edit_);
      }
      break;
    case VM_MOUSEMOVE:
      if (!IsUnderCursor()) break;
      spin_->HandleMessage(msg);
      edit_->HandleMessage(msg);
      if (spin_->ContainsCursor()) {
        edit_->HandleMessage(MakeVMsg(VM_MOUSELEAVE));
        spin_->HandleMessage(MakeVMsg(VM_MOUSEENTER));
        SetHotChild(spin_);
      } else if (edit_->ContainsCursor()) {
        edit_->HandleMessage(MakeVMsg(VM_MOUSEENTER));
        spin_->HandleMessage(MakeVMsg(VM_MOUSELEAVE));
        SetHotChild(edit_);
      }
      break;
    default: break;
  }
}

}  // namespace tarvel
