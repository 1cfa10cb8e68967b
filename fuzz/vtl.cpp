// Reads arbitrary bytes as an image library, then puts every picture on a surface and draws
// each of its patterns (and one out of range) onto a small target.
#include <cstddef>
#include <cstdint>

#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/gfx/surface.h"
#include "platform/media/imagelist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvel;
  TDXImageList library(nullptr);
  TBorrowedStream stream(data, static_cast<int64_t>(size));
  try {
    library.LoadFromStream(stream);
  } catch (const Exception&) {
    return 0;
  }
  TDirectDraw ddraw(16);
  TDirectDrawSurface target(&ddraw);
  target.SetSize(64, 48);
  for (int i = 0; i < library.Items().Count(); ++i) {
    TPictureCollectionItem* item = library.Items().Items(i);
    item->Restore(&ddraw);
    int patterns = item->PatternCount();
    for (int p = 0; p < patterns && p < 64; ++p) {
      item->Draw(&target, -3, 5, p);
      item->StretchDraw(&target, Rect(2, 2, 40, 30), p);
    }
    item->Draw(&target, 0, 0, patterns);
  }
  return 0;
}
