/*
 * Narrows the plain pointer list to segments and, when the list owns them, frees each one as it is
 * deleted.
 */
#include "music/seg_list.h"

#include "music/segment.h"

namespace tarvel {

int TSegList::Add(TSegment* segment) { return TList::Add(segment); }

TSegment* TSegList::Items(int index) const { return static_cast<TSegment*>(TList::Items(index)); }

void TSegList::Notify(void* item, TListNotification action) {
  if (owns_ && action == TListNotification::lnDeleted) Free(static_cast<TSegment*>(item));
}

}  // namespace tarvel
