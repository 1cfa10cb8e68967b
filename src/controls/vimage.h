// A reference by name to a picture of the controller's image library, drawn into a
// rectangle (stretched or at its own size).
#pragma once

#include <memory>
#include <string>

#include "controls/vgraph_obj.h"
#include "draw/stretch_cache.h"
#include "platform/core/types.h"
#include "platform/media/imagelist.h"

namespace tarvel {

class TDirectDrawSurface;
class TPictureCollectionItem;
class TPropertyTable;

class TVImage : public TVGraphObj {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVImage(TVControl* owner);
  ~TVImage() override;

  // Streamed properties.
  const std::string& Imagename() const { return image_name_; }
  void SetImagename(const std::string& value) { image_name_ = value; Changed(); }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value) { transparent_ = value; Changed(); }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value) { stretch_ = value; Changed(); }
  TColor TransColor() const { return trans_color_; }
  void SetTransColor(TColor value) { trans_color_ = value; Changed(); }

  // Pattern 0 of the named picture, stretched into rect or drawn at rect's top-left, on the
  // owner's surface (its current clip applies). Nothing when the name is empty or unknown.
  // A stretched picture is stretched once into a surface of rect's size and copied from there
  // on every frame, with the same pixels as a stretch each frame would give.
  void Draw(const TRect& rect);
  // Draw(rect) sets every pixel of rect: the picture is there, is not drawn through a colour
  // key, and is stretched or at least as large as rect.
  bool CoversOpaque(const TRect& rect) const;

  void Assign(const TPersistent* source) override;

 private:
  std::string image_name_;
  bool transparent_ = false;
  bool stretch_ = true;
  TColor trans_color_ = 0;  // clBlack
  mutable TPictureLookup picture_;  // the named picture in the owner's library

  TStretchCache stretched_;  // the picture at the last stretched rect's size
};

}  // namespace tarvel
