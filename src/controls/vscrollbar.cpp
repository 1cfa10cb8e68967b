/*
 * Turns clicks and wheel notches into a clamped position and places the slider to match.
 * HandleMessage gets the new value from StepPosition and passes it to SetPosition, which stores it
 * and moves the slider; Layout arranges the parts along the current axis and ends in SetPosition
 * as well. Hover messages go on to the part under the cursor, and the hot child remembers which
 * part is to hear a later leave. AfterLoad rebinds the parts once an image is loaded.
 */
#include "controls/vscrollbar.h"

#include <algorithm>
#include <limits>

#include "platform/registry/properties.h"

namespace tarvel {

void TVScrollBar::DeclareProperties(TPropertyTable& table) {
  using C = TVScrollBar;
  TPropertyBuilder<C> p(table);
  p.Component("UpButton", &C::UpButton, &C::SetUpButton);
  p.Component("DownButton", &C::DownButton, &C::SetDownButton);
  p.Component("Bar", &C::Bar, &C::SetBar);
  p.Component("Slider", &C::Slider, &C::SetSlider);
  p.Enum("Kind", {"sbHorizontal", "sbVertical"}, &C::Kind, &C::SetKind);
  p.Int("Position", &C::Position, &C::SetPosition);
  p.Int("Min", &C::Min, &C::SetMin);
  p.Int("Max", &C::Max, &C::SetMax);
  p.Int("PageSize", &C::PageSize, &C::SetPageSize);
  p.Int("SmallChange", &C::SmallChange, &C::SetSmallChange);
  p.Int("LargeChange", &C::LargeChange, &C::SetLargeChange);
}

namespace {

template <class T>
TOwnedPart<T> NewPart(TComponent* owner, int32_t left, int32_t top, int32_t width, int32_t height) {
  TOwnedPart<T> part = MakePart<T>(owner);
  part->StoreBounds(left, top, width, height);
  return part;
}

int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// The starting bounds already form a vertical bar: up spans 10 to 35, the bar 35 to 80 and down 80
// to 105, with the slider inset by 2 on either side (12 to 38 within 10 to 40).
TVScrollBar::TVScrollBar(TComponent* owner)
    : TVContainer(owner),
      own_up_(NewPart<TVButton>(owner, 10, 10, 30, 25)),
      own_down_(NewPart<TVButton>(owner, 10, 80, 30, 25)),
      own_bar_(NewPart<TVGraphControl>(owner, 10, 35, 30, 45)),
      own_slider_(NewPart<TVGraphControl>(owner, 12, 40, 26, 25)),
      up_(own_up_.get()),
      down_(own_down_.get()),
      bar_(own_bar_.get()),
      slider_(own_slider_.get()) {
  // The order of adding fixes the slots 0 to 3 that AfterLoad reads back, and matches the
  // numbering in Part.
  SubControls().Add(up_);
  SubControls().Add(down_);
  SubControls().Add(bar_);
  SubControls().Add(slider_);
}

TVScrollBar::~TVScrollBar() = default;

void TVScrollBar::SetUpButton(TVButton* button) {
  if (button != nullptr) up_ = button;
}

void TVScrollBar::SetDownButton(TVButton* button) {
  if (button != nullptr) down_ = button;
}

void TVScrollBar::SetBar(TVGraphControl* bar) {
  if (bar != nullptr) bar_ = bar;
}

void TVScrollBar::SetSlider(TVGraphControl* slider) {
  if (slider != nullptr) slider_ = slider;
}

TVControl* TVScrollBar::Part(int index) const {
  switch (index) {
    case 0: return up_;
    case 1: return down_;
    case 2: return bar_;
    default: return slider_;
  }
}

void TVScrollBar::SetPosition(int32_t value) {
  position_ = value;
  // The slider moves in whole steps of the bar's length divided by Max (integer division
  // first), so it falls short of the bar's end when the division leaves a remainder. Max
  // is kept at 1 or more by its setter; a step of 0 is taken should it ever be less.
  if (kind_ == sbHorizontal) {
    const int64_t step = max_ > 0 ? bar_->Width() / max_ : 0;
    slider_->SetLeft(Saturated(int64_t{value} * step + bar_->Left()));
  } else {
    // With the starting height of 45 and Max 20 the step is 2, so position 20 puts the slider 40
    // below the bar's top, 5 short of its end.
    const int64_t step = max_ > 0 ? bar_->Height() / max_ : 0;
    slider_->SetTop(Saturated(int64_t{value} * step + bar_->Top()));
  }
}

void TVScrollBar::SetPageSize(int32_t value) {
  page_size_ = value;
  Layout(false);
}

// Min wins over a smaller argument: with Min 5, a call with 3 stores 5. The position is not
// limited again here.
void TVScrollBar::SetMax(int32_t value) { max_ = std::max({value, min_, int32_t{1}}); }

void TVScrollBar::SetMin(int32_t value) { min_ = std::min(value, max_); }

void TVScrollBar::SetKind(TScrollBarKind value) {
  // The swap turns a bar of 30 by 120 into 120 by 30. It is made while kind_ still holds the old
  // direction, so the full layout has to come after the assignment to size the parts along the new
  // axis.
  if (value != kind_ && Host() != nullptr) SetBounds(Left(), Top(), Height(), Width());
  kind_ = value;
  Layout(true);
}

// The sum is made in 64 bits so that a large delta cannot wrap before the limits apply: from 19
// with Max 20, a delta of 5 gives 20.
int32_t TVScrollBar::StepPosition(int32_t delta) const {
  const int64_t stepped = std::min<int64_t>(int64_t{position_} + delta, max_);
  return static_cast<int32_t>(std::max<int64_t>(stepped, min_));
}

// Buttons are sized before the bar, because the bar's length is what they leave over. A horizontal
// resize to 200 by 30 gives buttons of 30 by 30, a bar 140 long and a slider 13 wide and 26 high;
// the vertical branch mirrors this.
void TVScrollBar::Layout(bool resize) {
  up_->SetLeft(Left());
  up_->SetTop(Top());
  if (kind_ == sbHorizontal) {
    if (resize) {
      up_->SetWidth(Height());
      up_->SetHeight(Height());
      down_->SetWidth(Height());
      down_->SetHeight(Height());
      bar_->SetWidth(Width() - up_->Width() - down_->Width());
      bar_->SetHeight(Height());
      slider_->SetHeight(Height() - 4);
      slider_->SetWidth(slider_->Height() / 2);
    }
    bar_->SetLeft(Left() + up_->Width());
    bar_->SetTop(Top());
    down_->SetLeft(Left() + up_->Width() + bar_->Width());
    down_->SetTop(Top());
    slider_->SetLeft(bar_->Left());
    slider_->SetTop(Top() + 2);
  } else {
    if (resize) {
      up_->SetWidth(Width());
      up_->SetHeight(Width());
      down_->SetWidth(Width());
      down_->SetHeight(Width());
      bar_->SetWidth(Width());
      bar_->SetHeight(Height() - up_->Height() - down_->Height());
      slider_->SetWidth(Width() - 4);
      slider_->SetHeight(slider_->Width() / 2);
    }
    bar_->SetLeft(Left());
    bar_->SetTop(Top() + up_->Height());
    down_->SetLeft(Left());
    down_->SetTop(Top() + up_->Height() + bar_->Height());
    slider_->SetLeft(Left() + 2);
    slider_->SetTop(bar_->Top());
  }
  // The slider stands at the bar's start here; setting the same position again puts it back at its
  // offset.
  SetPosition(position_);
}

void TVScrollBar::SetWindow(TVWinControl* window) {
  TVContainer::SetWindow(window);
  for (int i = 0; i < 4; ++i) Part(i)->SetWindow(window);
}

void TVScrollBar::SetController(TComponent* controller) {
  TVContainer::SetController(controller);
  for (int i = 0; i < 4; ++i) Part(i)->SetController(controller);
}

void TVScrollBar::Paint() {
  if (!Visible()) return;
  // The slider lies on the bar, so it comes last.
  bar_->Paint();
  up_->Paint();
  down_->Paint();
  slider_->Paint();
}

void TVScrollBar::UpdateGraphics() {
  for (int i = 0; i < 4; ++i) Part(i)->UpdateGraphics();
}

void TVScrollBar::AfterLoad() {
  TVContainer::AfterLoad();
  up_ = SubControlAs<TVButton>(*this, 0, up_);
  down_ = SubControlAs<TVButton>(*this, 1, down_);
  bar_ = SubControlAs<TVGraphControl>(*this, 2, bar_);
  slider_ = SubControlAs<TVGraphControl>(*this, 3, slider_);
  // Cleared before an owned part can be dropped, so that the hot child cannot refer to a destroyed
  // control.
  SetHotChild(nullptr);
  DropReplacedPart(own_up_, up_);
  DropReplacedPart(own_down_, down_);
  DropReplacedPart(own_bar_, bar_);
  DropReplacedPart(own_slider_, slider_);
}

void TVScrollBar::TrackHover() {
  for (int i = 0; i < 4; ++i) {
    TVControl* part = Part(i);
    // The slider overlaps the bar, so both may hold the cursor. The bar then gets its enter first,
    // and the slider's turn after it sends the bar a leave and makes the slider the hot child.
    if (!part->ContainsCursor()) continue;
    part->HandleMessage(MakeVMsg(VM_MOUSEENTER));
    for (int j = 0; j < 4; ++j)
      if (j != i) Part(j)->HandleMessage(MakeVMsg(VM_MOUSELEAVE));
    SetHotChild(part);
  }
}

int32_t TVScrollBar::BackStep() const {
  // The lowest 32-bit value has no positive counterpart, so negating it would overflow; the
  // highest value is used instead.
  return small_change_ == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -small_change_;
}

void TVScrollBar::HandleMessage(TVMSG msg) {
  if (Host() == nullptr || Window() == nullptr) return;
  TVContainer::HandleMessage(msg);
  if (!Enabled()) return;
  switch (msg.Code) {
    case VM_RESIZE: Layout(true); break;
    case VM_MOVE: Layout(false); break;
    case VM_MOUSEENTER:
      for (int i = 0; i < 4; ++i) {
        if (!Part(i)->ContainsCursor()) continue;
        Part(i)->HandleMessage(msg);
        SetHotChild(Part(i));
      }
      break;
    case VM_MOUSELEAVE:
      if (HotChild() != nullptr) HotChild()->HandleMessage(msg);
      break;
    case VM_CLICK: {
      const int32_t back = BackStep();
      if (up_->ContainsCursor()) SetPosition(StepPosition(back));
      if (down_->ContainsCursor()) SetPosition(StepPosition(small_change_));
      break;
    }
    case VM_MOUSEWHEEL: {
      // A notch away from the user steps as the up button does, towards the user as the
      // down button; a bar that is not shown does not scroll.
      if (!Visible()) break;
      const int32_t back = BackStep();
      // Counts the notches to zero from either side and limits at every step: two notches away
      // from the user at position 1, with Min 0 and SmallChange 1, give 0 and then 0 again.
      for (int n = WheelNotches(msg); n != 0; n += n > 0 ? -1 : 1) SetPosition(StepPosition(n > 0 ? back : small_change_));
      break;
    }
    case VM_MOUSEMOVE:
      if (MouseIn()) TrackHover();
      break;
    default: break;
  }
}

}  // namespace tarvel
