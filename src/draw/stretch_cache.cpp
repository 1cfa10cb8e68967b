/*
 * Keeps a single stretched copy of a picture's pattern 0 and blits it for as long as its inputs
 * stay the same. Draw asks For for that copy; For compares a key of the inputs with the stored one
 * and rebuilds on a difference. On nullptr, Draw stretches straight from the item. With one slot,
 * alternating between two sizes rebuilds on every call.
 */
#include "draw/stretch_cache.h"

#include "platform/gfx/surface.h"
#include "platform/media/imagelist.h"

namespace tarvel {

TStretchCache::TStretchCache() = default;

TStretchCache::~TStretchCache() = default;

const TDirectDrawSurface* TStretchCache::For(const TPictureCollectionItem& item, const TDirectDrawSurface& dest,
                                             const TRect& rect) {
  const TDirectDrawSurface* source = item.PatternSurface();
  if (source == nullptr || item.PatternCount() < 1 || rect.IsEmpty()) return nullptr;
  const TRect sourceRect = item.PatternRect(0);
  // At the picture's own size a copy is as cheap as a copy of a kept stretch.
  if (sourceRect.Width() == rect.Width() && sourceRect.Height() == rect.Height()) return nullptr;
  const Key key{&item,       source->Identity(), source->Revision(), sourceRect,
                rect.Width(), rect.Height(),      dest.BitCount(),    item.TransparentColor()};
  if (!stretched_ || !(key == key_)) {
    // Built in a local and stored together with its key at the end, so an exception midway leaves
    // the earlier pair matching.
    auto surface = std::make_unique<TDirectDrawSurface>(dest.DDraw());
    surface->SetSize(rect.Width(), rect.Height());
    if (surface->BitCount() != dest.BitCount()) surface->SetBitCount(dest.BitCount());
    surface->StretchDraw(surface->ClientRect(), sourceRect, source, false);
    // Matched only after the depth is settled, since the device value depends on the copy's own
    // pixel layout.
    surface->SetTransparentColor(surface->ColorMatch(item.TransparentColor()));
    stretched_ = std::move(surface);
    key_ = key;
  }
  return stretched_.get();
}

void TStretchCache::Draw(const TPictureCollectionItem& item, TDirectDrawSurface& dest, const TRect& rect) {
  const TDirectDrawSurface* stretched = For(item, dest, rect);
  if (stretched == nullptr) {
    item.StretchDraw(&dest, rect, 0);
    return;
  }
  dest.Draw(rect.Left, rect.Top, stretched->ClientRect(), stretched, item.Transparent());
}

}  // namespace tarvel
