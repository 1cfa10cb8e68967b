// A picture's pattern 0 stretched once to a size and kept, so that a picture shown stretched
// every frame is copied rather than stretched again. The kept copy gives the same pixels as a
// stretch each time would: every pixel is stretched as it stands, and the picture's
// transparent colour becomes the copy's colour key.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/types.h"

namespace tarvel {

class TDirectDrawSurface;
class TPictureCollectionItem;

class TStretchCache {
 public:
  TStretchCache();
  ~TStretchCache();

  // Pattern 0 of item stretched into rect of dest (its clip applies), with the picture's
  // transparency: copied from the kept stretch, which is made anew whenever anything it is
  // made from changed. At the picture's own size it is drawn as it is.
  void Draw(const TPictureCollectionItem& item, TDirectDrawSurface& dest, const TRect& rect);

 private:
  // The stretch for rect's size at dest's depth, or nullptr where there is nothing to keep
  // (no surface or pattern, an empty rect, the picture's own size).
  const TDirectDrawSurface* For(const TPictureCollectionItem& item, const TDirectDrawSurface& dest, const TRect& rect);

  // What the kept stretch was made from; any difference makes it anew.
  struct Key {
    const TPictureCollectionItem* item = nullptr;
    uint64_t source_identity = 0;  // the picture's surface and its pixels
    uint64_t source_revision = 0;
    TRect source_rect{};
    int width = 0;
    int height = 0;
    int bits = 0;
    TColor trans_color = 0;  // the picture's transparent colour: the copy's colour key
    friend bool operator==(const Key&, const Key&) = default;
  };
  std::unique_ptr<TDirectDrawSurface> stretched_;
  Key key_;
};

}  // namespace tarvel
