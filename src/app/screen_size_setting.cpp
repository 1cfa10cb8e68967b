#include "app/screen_size_setting.h"

namespace tarvel {

namespace {

constexpr int kLeastWidth = 640;
constexpr int kLeastHeight = 480;
constexpr int kMostSide = 16384;  // when the screen's largest size is not known

}  // namespace

std::string CannotShowNote(int width, int height) {
  return "CONFIG.INI: Width=" + std::to_string(width) + " Height=" + std::to_string(height) +
         " cannot be shown; using " + std::to_string(kDefaultScreenWidth) + " \u00D7 " +
         std::to_string(kDefaultScreenHeight);
}

TScreenSizeSetting ScreenSizeSetting(int width, int height, TSize largest) {
  const bool known = largest.cx > 0 && largest.cy > 0;
  const bool fits = width >= kLeastWidth && height >= kLeastHeight && width <= (known ? largest.cx : kMostSide) &&
                    height <= (known ? largest.cy : kMostSide);
  TScreenSizeSetting setting;
  if (fits) {
    setting.Width = width;
    setting.Height = height;
  } else {
    setting.Note = CannotShowNote(width, height);
  }
  return setting;
}

}  // namespace tarvel
