/*
 * Keeps controls in one ordered vector and marks who may destroy each of them through the
 * control's owning_list_ pointer. Insert into an owning list sets that pointer, Delete frees only
 * a control that still points back at this list, and Extract and Forget let a control go without
 * freeing it. Add, Remove and Clear work through Insert and Delete, so the ownership rule is kept
 * there.
 */
#include "controls/ctrl_list.h"

#include <algorithm>

#include "controls/vcontrol.h"
#include "controls/vwin_control.h"
#include "platform/core/errors.h"

namespace tarvel {

TCtrlList::TCtrlList(bool ownsObjects) : owns_(ownsObjects) {}

TCtrlList::~TCtrlList() { Clear(); }

void TCtrlList::SetOwnsObjects(bool owns) {
  owns_ = owns;
  for (TVControl* control : items_) {
    if (control == nullptr) continue;
    // Turning ownership on claims a control even from another list; turning it off releases only
    // controls that point here.
    if (owns) control->owning_list_ = this;
    else if (control->owning_list_ == this) control->owning_list_ = nullptr;
  }
}

TVControl* TCtrlList::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return items_[static_cast<size_t>(index)];
}

int TCtrlList::IndexOf(const TVControl* control) const {
  auto it = std::find(items_.begin(), items_.end(), control);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TVControl* TCtrlList::Add(TVControl* control) {
  Insert(Count(), control);
  return control;
}

void TCtrlList::Insert(int index, TVControl* control) {
  // An index equal to Count() is valid and appends.
  if (index < 0 || index > Count()) throw EListError(Format("List index out of bounds (%d)", index));
  items_.insert(items_.begin() + index, control);
  if (owns_ && control != nullptr) control->owning_list_ = this;
}

void TCtrlList::Delete(int index) {
  TVControl* control = Items(index);
  items_.erase(items_.begin() + index);
  // A list that does not own its items never touches them: they may be gone already.
  if (!owns_ || control == nullptr || control->owning_list_ != this) return;
  // The entry and the back pointer are both gone before Free, so the list is already consistent
  // while the destructor runs.
  control->owning_list_ = nullptr;
  Free(control);
}

int TCtrlList::Remove(TVControl* control) {
  int index = IndexOf(control);
  if (index >= 0) Delete(index);
  return index;
}

int TCtrlList::Extract(TVControl* control) {
  int index = IndexOf(control);
  if (index < 0) return index;
  items_.erase(items_.begin() + index);
  if (owns_ && control != nullptr && control->owning_list_ == this) control->owning_list_ = nullptr;
  return index;
}

void TCtrlList::Clear() {
  while (!items_.empty()) Delete(Count() - 1);
}

void TCtrlList::Forget(TVControl* control) {
  auto it = std::find(items_.begin(), items_.end(), control);
  if (it != items_.end()) items_.erase(it);
}

TVWinControl* TWinList::Add(TVWinControl* window) {
  TCtrlList::Add(window);
  return window;
}

// The cast is unchecked and relies on the entries being windows, as Add takes them.
TVWinControl* TWinList::Items(int index) const { return static_cast<TVWinControl*>(TCtrlList::Items(index)); }

}  // namespace tarvel
