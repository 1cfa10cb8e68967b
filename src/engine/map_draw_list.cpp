/*
 * Records the pictures of a map drawing with Begin and Add, then lets Finish compare the record
 * with the previous one and paint if needed.
 */
#include "engine/map_draw_list.h"

#include "platform/gfx/surface.h"
#include "platform/media/imagelist.h"

namespace tarvel {

void TMapDrawList::Begin() {
  items_.clear();
  listing_ = true;
}

void TMapDrawList::Add(const TPictureCollectionItem& picture, int x, int y) {
  const TDirectDrawSurface* surface = picture.PatternSurface();
  items_.push_back(Item{&picture, surface != nullptr ? surface->Identity() : 0, surface != nullptr ? surface->Revision() : 0,
                        picture.Width(), picture.Height(), picture.PatternWidth(), picture.PatternHeight(),
                        picture.SkipWidth(), picture.SkipHeight(), picture.Transparent(), x, y});
}

bool TMapDrawList::Finish(TDirectDrawSurface* target) {
  listing_ = false;
  if (target == nullptr) return false;
  if (items_ == drawn_ && target->Identity() == target_identity_ && target->Revision() == target_revision_) {
    return false;
  }
  for (const Item& item : items_) item.picture->Draw(target, item.x, item.y, 0);
  drawn_.swap(items_);
  // Read after the pictures are drawn, because drawing writes to target and an earlier count would
  // look like a change next time.
  target_identity_ = target->Identity();
  target_revision_ = target->Revision();
  return true;
}

void TMapDrawList::Abandon() {
  // After Finish this returns here and keeps drawn_, so calling it on every exit forces no redraw.
  if (!listing_) return;
  listing_ = false;
  items_.clear();
  drawn_.clear();
  target_identity_ = 0;
}

}  // namespace tarvel
