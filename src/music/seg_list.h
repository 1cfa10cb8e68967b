// The player's list of the segments made for play lists. While it owns its entries, an
// entry removed from it (one by one, by clearing or by freeing the list) is freed.
#pragma once

#include "platform/core/classes.h"

namespace tarvel {

class TSegment;

class TSegList : public TList {
 public:
  explicit TSegList(bool ownsSegments) : owns_(ownsSegments) {}
  ~TSegList() override { Clear(); }

  int Add(TSegment* segment);
  TSegment* Items(int index) const;
  bool OwnsObjects() const { return owns_; }

 protected:
  void Notify(void* item, TListNotification action) override;

 private:
  bool owns_;
};

}  // namespace tarvel
