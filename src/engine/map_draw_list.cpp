#include "engine/map_draw_list.h"

#include "platform/gfx/surface.h"
#include "platform/media/imagelist.h"

namespace tarvel {

TMapDrawList::Look TMapDrawList::LookOf(const TPictureCollectionItem& picture) {
  const TDirectDrawSurface* surface = picture.PatternSurface();
  return Look{&picture, surface != nullptr ? surface->Identity() : 0, surface != nullptr ? surface->Revision() : 0,
              picture.Width(), picture.Height(), picture.PatternWidth(), picture.PatternHeight(),
              picture.SkipWidth(), picture.SkipHeight(), picture.Transparent()};
}

void TMapDrawList::Begin() {
  items_.clear();
  listing_ = true;
}

void TMapDrawList::Add(const TPictureCollectionItem& picture, int x, int y) {
  items_.push_back(Item{LookOf(picture), x, y});
}

bool TMapDrawList::Finish(TDirectDrawSurface* target) {
  listing_ = false;
  if (target == nullptr) return false;
  if (items_ == drawn_ && target->Identity() == target_identity_ && target->Revision() == target_revision_) {
    return false;
  }
  for (const Item& item : items_) item.look.picture->Draw(target, item.x, item.y, 0);
  drawn_.swap(items_);
  target_identity_ = target->Identity();
  target_revision_ = target->Revision();
  // A map lists the same few pictures many times over.
  looks_.clear();
  for (const Item& item : drawn_) {
    bool known = false;
    for (const Look& look : looks_) known = known || look.picture == item.look.picture;
    if (!known) looks_.push_back(item.look);
  }
  return true;
}

void TMapDrawList::Abandon() {
  if (!listing_) return;
  listing_ = false;
  items_.clear();
  drawn_.clear();
  looks_.clear();
  target_identity_ = 0;
}

bool TMapDrawList::StillShows(const TDirectDrawSurface* target) const {
  if (target == nullptr || target_identity_ == 0 || target->Identity() != target_identity_ ||
      target->Revision() != target_revision_) {
    return false;
  }
  for (const Look& look : looks_) {
    if (!(LookOf(*look.picture) == look)) return false;
  }
  return true;
}

}  // namespace tarvel
