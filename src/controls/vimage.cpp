/*
 * Finds a named picture in the owner control's image library and draws it on the owner's surface.
 * Draw and CoversOpaque go through the same lookup, and the second predicts the first:
 * TVGraphControl reports its client area as opaque on that answer, so a change to how Draw fills
 * its rectangle must be matched there.
 */
#include "controls/vimage.h"

#include "controls/vgraph_control.h"
#include "platform/gfx/surface.h"
#include "platform/media/imagelist.h"
#include "platform/registry/properties.h"

namespace tarvel {

TVImage::TVImage(TVControl* owner) : TVGraphObj(owner) {}

TVImage::~TVImage() = default;

void TVImage::DeclareProperties(TPropertyTable& table) {
  TPropertyBuilder<TVImage> p(table);
  p.Str("Imagename", &TVImage::Imagename, &TVImage::SetImagename);
  p.Bool("Transparent", &TVImage::Transparent, &TVImage::SetTransparent);
  p.Bool("Stretch", &TVImage::Stretch, &TVImage::SetStretch);
  p.Color("TransColor", &TVImage::TransColor, &TVImage::SetTransColor);
}

void TVImage::Draw(const TRect& rect) {
  // Only a TVGraphControl is accepted as the owner here; with any other, nothing is drawn.
  auto* owner = dynamic_cast<TVGraphControl*>(OwnerControl());
  if (owner == nullptr || GetDXDraw() == nullptr || image_name_.empty()) return;
  TCustomDXImageList* library = owner->GetImageLibrary();
  if (library == nullptr) return;
  TPictureCollectionItem* item = picture_.Find(library->Items(), image_name_);
  if (item == nullptr) return;
  // These settings stay on the shared picture.
  item->SetTransparent(transparent_);
  // Set again on every draw, because another TVImage naming the same picture may have left its own
  // values.
  item->SetTransparentColor(trans_color_);
  TDirectDrawSurface* dest = owner->GetSurface();
  if (dest == nullptr) return;
  if (!stretch_) {
    item->Draw(dest, rect.Left, rect.Top, 0);
    return;
  }
  stretched_.Draw(*item, *dest, rect);
}

bool TVImage::CoversOpaque(const TRect& rect) const {
  auto* owner = dynamic_cast<TVGraphControl*>(OwnerControl());
  if (transparent_ || owner == nullptr || GetDXDraw() == nullptr || image_name_.empty()) return false;
  TCustomDXImageList* library = owner->GetImageLibrary();
  const TPictureCollectionItem* item = library != nullptr ? picture_.Find(library->Items(), image_name_) : nullptr;
  if (item == nullptr || item->PatternSurface() == nullptr || item->PatternCount() < 1) return false;
  if (stretch_) return true;
  const TRect pattern = item->PatternRect(0);
  // A pattern of 100 by 50 covers a rectangle of 80 by 50 but not one of 80 by 60.
  return pattern.Width() >= rect.Width() && pattern.Height() >= rect.Height();
}

// Copies the settings without calling Changed, so the owner is not asked to repaint.
void TVImage::Assign(const TPersistent* source) {
  if (auto* other = dynamic_cast<const TVImage*>(source)) {
    image_name_ = other->image_name_;
    transparent_ = other->transparent_;
    stretch_ = other->stretch_;
    trans_color_ = other->trans_color_;
    return;
  }
  TVGraphObj::Assign(source);
}

}  // namespace tarvel
