// A rectangle of the display given by its left, top, width and height, as the video player's
// viewport is streamed. The values are kept as they are set; nothing is checked.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/types.h"

namespace tarvel {

class TScreenRect : public TPersistent {
 public:
  TScreenRect() = default;

  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  void SetLeft(int32_t value) { left_ = value; }
  void SetTop(int32_t value) { top_ = value; }
  void SetWidth(int32_t value) { width_ = value; }
  void SetHeight(int32_t value) { height_ = value; }

  // (Left, Top, Left + Width, Top + Height).
  TRect Rect() const { return TRect{left_, top_, left_ + width_, top_ + height_}; }

  // Copies the four values of another TScreenRect; other sources raise as TPersistent does.
  void Assign(const TPersistent* source) override;

 private:
  int32_t left_ = 0;
  int32_t top_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace tarvel
