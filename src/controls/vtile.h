// The title strip of a window: a band along one side with its own background, a caption
// (stacked or turned on vertical strips) and a separator line towards the client area. The
// window can be dragged by it.
#pragma once

#include <memory>
#include <string>

#include "controls/toolkit_types.h"
#include "controls/vgraph_obj.h"
#include "platform/core/types.h"

namespace tarvel {

class TPropertyTable;

class TAutoSurf;
class TVForm;
class TVGradient;
class TVImage;

class TVTile : public TVGraphObj {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVTile(TVForm* window);
  ~TVTile() override;

  // Streamed properties. Width, Caption, Alignment, Align and Rotate redraw the caption.
  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; Changed(); }
  int32_t Width() const { return width_; }
  void SetWidth(int32_t value);
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; Changed(); }
  TBkgType Bkg() const { return bkg_; }
  void SetBkg(TBkgType value) { bkg_ = value; Changed(); }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  TTileAlign Align() const { return align_; }
  void SetAlign(TTileAlign value);
  bool Rotate() const { return rotate_; }
  void SetRotate(bool value);
  bool Movable() const { return movable_; }
  void SetMovable(bool value) { movable_ = value; }

  // The window this strip belongs to (nullptr when its owner is no window).
  TVForm* Form() const;
  // What the strip draws its background with (the window's TileGradient and TileImage).
  TVGradient* GradientRef() const { return gradient_; }
  TVImage* ImageRef() const { return image_; }
  void SetGradientRef(TVGradient* gradient) { gradient_ = gradient; }
  void SetImageRef(TVImage* image) { image_ = image; }

  // The strip in the window's parent coordinates (display coordinates); empty when hidden.
  TRect TileRect() const;
  // TileRect moved by the Left and Top of the window's owner window.
  TRect TileScreenRect() const;
  void Paint();
  // Sizes the caption cache to the strip, then DrawCaption.
  void RebuildCaption();
  // Draws the caption into the cache, whose colour key is black (device value 0).
  void DrawCaption();

  TAutoSurf* CaptionCache() const { return cache_.get(); }

  // Copies the streamed properties.
  void Assign(const TPersistent* source) override;

 private:
  bool visible_ = true;
  int32_t width_ = 25;
  TColor color_ = clNavy;
  TBkgType bkg_ = bkColor;
  std::string caption_;
  TAlignment alignment_ = taLeftJustify;
  TTileAlign align_ = taTop;
  bool rotate_ = false;
  bool movable_ = true;
  TVGradient* gradient_ = nullptr;  // not owned: the window's TileGradient
  TVImage* image_ = nullptr;        // not owned: the window's TileImage
  std::unique_ptr<TAutoSurf> cache_;  // owned; none until the first Paint
};

}  // namespace tarvel
