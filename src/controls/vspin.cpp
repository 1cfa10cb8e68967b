/*
 * Splits a click between two halves and reports it through OnUp or OnDown, depending on which half
 * holds the cursor. Moves over the halves are passed on to them as enter and leave, and set the
 * hot child that a later leave goes to. Layout stacks the halves, and AfterLoad rebinds them to
 * loaded parts before the constructed ones may go.
 */
#include "controls/vspin.h"

#include "platform/registry/properties.h"

namespace tarvel {

void TVSpin::DeclareProperties(TPropertyTable& table) {
  using C = TVSpin;
  TPropertyBuilder<C> p(table);
  p.Component("UpButton", &C::UpButton, &C::SetUpButton);
  p.Component("DownButton", &C::DownButton, &C::SetDownButton);
}

namespace {

TOwnedPart<TVButton> NewHalf(TComponent* owner) {
  TOwnedPart<TVButton> button = MakePart<TVButton>(owner);
  button->SetBorderWidth(1);
  button->SetBevelWidth(1);
  button->SetAction(baNoMoveClick);
  button->SetColor(clWindow);
  button->SetBevelOuterColor(clActiveBorder);
  return button;
}

}  // namespace

TVSpin::TVSpin(TComponent* owner)
    : TVContainer(owner), own_up_(NewHalf(owner)), own_down_(NewHalf(owner)), up_(own_up_.get()),
      down_(own_down_.get()) {
  StoreBounds(Left(), Top(), 30, 60);
  // AfterLoad reads the halves back from these slots, up at 0 and down at 1.
  SubControls().Add(up_);
  SubControls().Add(down_);
}

TVSpin::~TVSpin() = default;

void TVSpin::SetUpButton(TVButton* button) {
  if (button != nullptr) up_ = button;
}

void TVSpin::SetDownButton(TVButton* button) {
  if (button != nullptr) down_ = button;
}

void TVSpin::Layout(bool resize) {
  up_->SetLeft(Left());
  down_->SetLeft(Left());
  up_->SetTop(Top());
  // Integer halves: a height of 61 puts the lower button 30 down and makes both 30 high, leaving
  // one row uncovered.
  down_->SetTop(Top() + Height() / 2);
  if (resize) {
    up_->SetWidth(Width());
    up_->SetHeight(Height() / 2);
    down_->SetWidth(Width());
    down_->SetHeight(Height() / 2);
  }
}

void TVSpin::SetWindow(TVWinControl* window) {
  TVContainer::SetWindow(window);
  up_->SetWindow(window);
  down_->SetWindow(window);
  Layout(true);
}

void TVSpin::SetController(TComponent* controller) {
  TVContainer::SetController(controller);
  up_->SetController(controller);
  down_->SetController(controller);
}

void TVSpin::Paint() {
  if (!Visible()) return;
  up_->Paint();
  down_->Paint();
}

void TVSpin::UpdateGraphics() {
  // Brings the halves to the spin's present place first; their sizes stay as the last full layout
  // set them.
  Layout(false);
  up_->UpdateGraphics();
  down_->UpdateGraphics();
}

void TVSpin::AfterLoad() {
  TVContainer::AfterLoad();
  up_ = SubControlAs<TVButton>(*this, 0, up_);
  down_ = SubControlAs<TVButton>(*this, 1, down_);
  // Has to come before the drops, as the hot child may be a button about to be destroyed.
  SetHotChild(nullptr);
  DropReplacedPart(own_up_, up_);
  DropReplacedPart(own_down_, down_);
}

void TVSpin::HandleMessage(TVMSG msg) {
  if (Host() == nullptr || Window() == nullptr) return;
  TVContainer::HandleMessage(msg);
  if (!Enabled()) return;
  switch (msg.Code) {
    case VM_RESIZE: Layout(true); break;
    case VM_MOVE: Layout(false); break;
    case VM_MOUSELEAVE:
      if (HotChild() != nullptr) HotChild()->HandleMessage(msg);
      break;
    case VM_CLICK:
      if (up_->ContainsCursor() && OnUp) OnUp(up_);
      if (down_->ContainsCursor() && OnDown) OnDown(down_);
      break;
    case VM_MOUSEMOVE:
      if (!MouseIn()) break;
      if (up_->ContainsCursor()) {
        // The half being left is told before the other is entered. A cursor over neither half
        // sends nothing and keeps the hot child.
        down_->HandleMessage(MakeVMsg(VM_MOUSELEAVE));
        up_->HandleMessage(MakeVMsg(VM_MOUSEENTER));
        SetHotChild(up_);
      } else if (down_->ContainsCursor()) {
        up_->HandleMessage(MakeVMsg(VM_MOUSELEAVE));
        down_->HandleMessage(MakeVMsg(VM_MOUSEENTER));
        SetHotChild(down_);
      }
      break;
    default: break;
  }
}

}  // namespace tarvel
