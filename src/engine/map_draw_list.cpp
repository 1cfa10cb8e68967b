#include "engine/map_draw_list.h"

#include <algorithm>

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

void TMapDrawList::Add(const TPictureCollectionItem& picture, int x, int y, int pattern) {
  const TRect cell = picture.PatternRect(pattern);
  items_.push_back(Item{LookOf(picture), cell.Right - cell.Left, cell.Bottom - cell.Top, x, y, pattern});
}

bool TMapDrawList::DifferingParts(const TDirectDrawSurface& target) {
  drawn_parts_.clear();
  size_t start = 0;
  while (start < items_.size() && start < drawn_.size() && items_[start] == drawn_[start]) ++start;
  size_t end = 0;
  while (end < items_.size() - start && end < drawn_.size() - start &&
         items_[items_.size() - 1 - end] == drawn_[drawn_.size() - 1 - end]) {
    ++end;
  }
  // More than this share of the target is drawn whole: the parts would cost about as much.
  const int64_t limit = static_cast<int64_t>(target.Width()) * target.Height() / 4;
  int64_t area = 0;
  for (const std::vector<Item>* list : {&drawn_, &items_}) {
    for (size_t i = start; i + end < list->size(); ++i) {
      const Item& item = (*list)[i];
      const TRect r{item.x, item.y, item.x + item.cell_width, item.y + item.cell_height};
      if (std::find(drawn_parts_.begin(), drawn_parts_.end(), r) != drawn_parts_.end()) continue;
      drawn_parts_.push_back(r);
      area += static_cast<int64_t>(item.cell_width) * item.cell_height;
      if (area > limit) return false;
    }
  }
  for (const TRect& r : written_over_) {
    drawn_parts_.push_back(r);
    area += static_cast<int64_t>(r.Right - r.Left) * (r.Bottom - r.Top);
    if (area > limit) return false;
  }
  return true;
}

void TMapDrawList::WrittenOver(const TDirectDrawSurface& target, const std::vector<TRect>& parts,
                               uint64_t listedRevision) {
  if (parts.empty() || target.Identity() != target_identity_ || listedRevision != target_revision_) return;
  const TRect bounds{0, 0, target.Width(), target.Height()};
  for (TRect r : parts) {
    r = TRect{std::max(r.Left, bounds.Left), std::max(r.Top, bounds.Top), std::min(r.Right, bounds.Right),
              std::min(r.Bottom, bounds.Bottom)};
    if (r.Left < r.Right && r.Top < r.Bottom) written_over_.push_back(r);
  }
  target_revision_ = target.Revision();
}

bool TMapDrawList::Finish(TDirectDrawSurface* target) {
  listing_ = false;
  if (target == nullptr) return false;
  const bool shown = target->Identity() == target_identity_ && target->Revision() == target_revision_;
  if (items_ == drawn_ && shown && written_over_.empty()) {
    drawn_parts_.clear();
    return false;
  }
  if (shown && DifferingParts(*target)) {
    // The parts alone: every item on them, in order, clipped to them.
    const std::vector<TRect> clip = target->ClipRects();
    target->SetClipRects(drawn_parts_);
    for (const Item& item : items_) {
      const TRect r{item.x, item.y, item.x + item.cell_width, item.y + item.cell_height};
      for (const TRect& part : drawn_parts_) {
        if (r.Left < part.Right && part.Left < r.Right && r.Top < part.Bottom && part.Top < r.Bottom) {
          item.look.picture->Draw(target, item.x, item.y, item.pattern);
          break;
        }
      }
    }
    if (clip.empty()) {
      target->ClearClipper();
    } else {
      target->SetClipRects(clip);
    }
  } else {
    drawn_parts_.clear();
    for (const Item& item : items_) item.look.picture->Draw(target, item.x, item.y, item.pattern);
  }
  written_over_.clear();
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
  drawn_parts_.clear();
  written_over_.clear();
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
