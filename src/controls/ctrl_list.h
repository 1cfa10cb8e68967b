// Lists of controls in stacking order (index 0 at the bottom). An owning list destroys a
// control when its entry is deleted or the list is cleared or destroyed; a non-owning list
// (a control's parts) never frees anything.
#pragma once

#include <vector>

namespace tarvel {

class TVControl;
class TVWinControl;

class TCtrlList {
 public:
  explicit TCtrlList(bool ownsObjects);
  TCtrlList(const TCtrlList&) = delete;
  TCtrlList& operator=(const TCtrlList&) = delete;
  virtual ~TCtrlList();

  bool OwnsObjects() const { return owns_; }
  void SetOwnsObjects(bool owns);

  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EListError "List index out of bounds (%d)" for a bad index.
  TVControl* Items(int index) const;
  TVControl* operator[](int index) const { return Items(index); }
  TVControl* Last() const { return items_.empty() ? nullptr : items_.back(); }
  int IndexOf(const TVControl* control) const;
  const std::vector<TVControl*>& List() const { return items_; }

  // Appends and returns the control.
  TVControl* Add(TVControl* control);
  void Insert(int index, TVControl* control);
  // Removes the entry; destroys the control when the list owns its items.
  void Delete(int index);
  // Delete of the control's entry; returns its index, or -1 when it is not in the list.
  int Remove(TVControl* control);
  // Takes the control out without destroying it; -1 when it is not in the list.
  int Extract(TVControl* control);
  // Deletes every entry, last first.
  void Clear();

 private:
  friend class TVControl;
  // A control in an owning list that is destroyed by someone else leaves the list.
  void Forget(TVControl* control);

  std::vector<TVControl*> items_;  // owned when owns_
  bool owns_;
};

// The controller's windows. It owns them from creation.
class TWinList : public TCtrlList {
 public:
  TWinList() : TCtrlList(true) {}
  TVWinControl* Add(TVWinControl* window);
  TVWinControl* Items(int index) const;
  TVWinControl* operator[](int index) const { return Items(index); }
};

}  // namespace tarvel
