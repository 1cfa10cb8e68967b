#include "engine/eng_obj.h"

#include "controls/vsurf_drawer.h"
#include "draw/autosurf.h"
#include "engine/tarvel_engine.h"
#include "platform/media/imagelist.h"

namespace tarvel {

TEngObj::TEngObj(TTarvelEngine* engine) : X(0), Y(0), Engine(engine) {}

TEngObj::TEngObj(TTarvelEngine* engine, TPoint pos) : TEngObj(engine) {
  // During construction these calls reach TEngObj's own setters, not an override in a derived
  // class.
  SetX(pos.X);
  SetY(pos.Y);
}

void TEngObj::SetX(int32_t value) {
  X = value;
  if (Engine != nullptr) Engine->MapChanged();
}

void TEngObj::SetY(int32_t value) {
  Y = value;
  if (Engine != nullptr) Engine->MapChanged();
}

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
  return images != nullptr ? picture_.Find(images->Items(), Name) : nullptr;
}

void TGraphObj::DrawPicture() const {
  // TEngObj's test fails without an engine, which lets the lines below use Engine unchecked.
  if (!IsInView()) return;
  TPictureCollectionItem* picture = Picture();
  if (picture == nullptr) return;
  TVSurfDrawer* view = MapView();
  if (view == nullptr || view->Content() == nullptr || view->Content()->Surface() == nullptr) return;
  // Column 12 in a view that starts at column 10 gives (12 - 10) * 48 = 96 pixels.
  const int x = (X - Engine->ViewLeft) * kCellPixels;
  const int y = (Y - Engine->ViewTop) * kCellPixels;
  // While the engine draws its map the pictures go to its list, which draws them when the
  // view does not show them already.
  TMapDrawList& list = Engine->MapDrawList();
  if (list.Listing()) {
    list.Add(*picture, x, y);
  } else {
    picture->Draw(view->Content()->Surface(), x, y, 0);
  }
}

}  // namespace tarvel
