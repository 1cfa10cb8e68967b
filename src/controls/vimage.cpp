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
  auto* owner = dynamic_cast<TVGraphControl*>(OwnerControl());
  if (owner == nullptr || GetDXDraw() == nullptr || image_name_.empty()) return;
  TCustomDXImageList* library = owner->GetImageLibrary();
  if (library == nullptr) return;
  TPictureCollectionItem* item = picture_.Find(library->Items(), image_name_);
  if (item == nullptr) return;
  // These settings stay on the shared picture.
  item->SetTransparent(transparent_);
  item->SetTransparentColor(trans_color_);
  TDirectDrawSurface* dest = owner->GetSurface();
  if (!stretch_) {
    item->Draw(dest, rect.Left, rect.Top, 0);
    return;
  }
  const TDirectDrawSurface* stretched = dest != nullptr ? StretchedPicture(*item, *dest, rect) : nullptr;
  if (stretched == nullptr) {
    item->StretchDraw(dest, rect, 0);
    return;
  }
  dest->Draw(rect.Left, rect.Top, stretched->ClientRect(), stretched, transparent_);
}

bool TVImage::CoversOpaque(const TRect& rect) const {
  auto* owner = dynamic_cast<TVGraphControl*>(OwnerControl());
  if (transparent_ || owner == nullptr || GetDXDraw() == nullptr || image_name_.empty()) return false;
  TCustomDXImageList* library = owner->GetImageLibrary();
  const TPictureCollectionItem* item = library != nullptr ? picture_.Find(library->Items(), image_name_) : nullptr;
  if (item == nullptr || item->PatternSurface() == nullptr || item->PatternCount() < 1) return false;
  if (stretch_) return true;
  const TRect pattern = item->PatternRect(0);
  return pattern.Width() >= rect.Width() && pattern.Height() >= rect.Height();
}

const TDirectDrawSurface* TVImage::StretchedPicture(const TPictureCollectionItem& item, const TDirectDrawSurface& dest,
                                                    const TRect& rect) {
  const TDirectDrawSurface* source = item.PatternSurface();
  if (source == nullptr || item.PatternCount() < 1 || rect.IsEmpty()) return nullptr;
  const TRect sourceRect = item.PatternRect(0);
  // At the picture's own size a copy is as cheap as a copy of a cache.
  if (sourceRect.Width() == rect.Width() && sourceRect.Height() == rect.Height()) return nullptr;
  const CacheKey key{&item, source, rect.Width(), rect.Height(), dest.BitCount(), item.TransparentColor(),
                     item.Transparent()};
  if (!stretched_ || !(key == stretched_key_)) {
    auto surface = std::make_unique<TDirectDrawSurface>(dest.DDraw());
    surface->SetSize(rect.Width(), rect.Height());
    if (surface->BitCount() != dest.BitCount()) surface->SetBitCount(dest.BitCount());
    // Every pixel is stretched as it stands; the picture's transparent colour becomes the
    // cache's colour key, so a keyed copy leaves the same pixels out as a keyed stretch.
    surface->StretchDraw(surface->ClientRect(), sourceRect, source, false);
    surface->SetTransparentColor(surface->ColorMatch(item.TransparentColor()));
    stretched_ = std::move(surface);
    stretched_key_ = key;
  }
  return stretched_.get();
}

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
