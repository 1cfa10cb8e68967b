#include "controls/vimage.h"

#include "controls/vgraph_control.h"
#include "platform/imagelist.h"
#include "platform/properties.h"

namespace tarvel {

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
  TPictureCollectionItem* item = library->Find(image_name_);
  if (item == nullptr) return;
  // These settings stay on the shared picture.
  item->SetTransparent(transparent_);
  item->SetTransparentColor(trans_color_);
  if (stretch_) {
    item->StretchDraw(owner->GetSurface(), rect, 0);
  } else {
    item->Draw(owner->GetSurface(), rect.Left, rect.Top, 0);
  }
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
