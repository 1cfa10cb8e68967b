/*
 * Copies one rectangle into another value by value, and hands a null source or one of another type
 * on to TPersistent.
 */
#include "video/screen_rect.h"

namespace tarvel {

void TScreenRect::Assign(const TPersistent* source) {
  if (const auto* rect = dynamic_cast<const TScreenRect*>(source)) {
    left_ = rect->left_;
    top_ = rect->top_;
    width_ = rect->width_;
    height_ = rect->height_;
    return;
  }
  TPersistent::Assign(source);
}

}  // namespace tarvel
