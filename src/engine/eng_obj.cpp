#include "engine/eng_obj.h"

#include "controls/vsurf_drawer.h"
#include "draw/autosurf.h"
#include "engine/tarvel_engine.h"
#include "platform/media/imagelist.h"

namespace tarvel {

TEngObj::TEngObj(TTarvelEngine* engine) : X(0), Y(0), Engine(engine) {}

TEngObj::TEngObj(TTarvelEngine* engine, TPoint pos) : TEngObj(engine) {
  SetX(pos.X);
  SetY(pos.Y);
}

void TEngObj::SetX(int32_t value) { X = value; }

void TEngObj::SetY(int32_t value) { Y = value; }

bool TEngObj::IsInView() const {
  if (Engine == nullptr) return false;
  const TSize view = Engine->ViewSize();
  return X >= Engine->ViewLeft && X <= Engine->ViewLeft + view.cx && Y >= Engine->ViewTop &&
         Y <= Engine->ViewTop + view.cy;
}

TCustomDXImageList* TEngObj::ImageList() const { return Engine != nullptr ? Engine->ImageList : nullptr; }

TVSurfDrawer* TEngObj::MapView() const { return Engine != nullptr ? Engine->MapView : nullptr; }

TGraphObj::TGraphObj(TTarvelEngine* engine, const std::string& name, TPoint pos) : TEngObj(engine, pos) {
  Name = name;
}

TPictureCollectionItem* TGraphObj::Picture() const {
  TCustomDXImageList* images = ImageList();
  if (images == nullptr) return nullptr;
  const uint64_t revision = images->Items().Revision();
  if (revision != picture_revision_ || Name != picture_name_) {
    picture_ = images->Find(Name);
    picture_revision_ = revision;
    picture_name_ = Name;
  }
  return picture_;
}

void TGraphObj::DrawPicture() const {
  if (!IsInView()) return;
  TPictureCollectionItem* picture = Picture();
  if (picture == nullptr) return;
  TVSurfDrawer* view = MapView();
  if (view == nullptr || view->Content() == nullptr || view->Content()->Surface() == nullptr) return;
  picture->Draw(view->Content()->Surface(), (X - Engine->ViewLeft) * kCellPixels,
                (Y - Engine->ViewTop) * kCellPixels, 0);
}

}  // namespace tarvel
