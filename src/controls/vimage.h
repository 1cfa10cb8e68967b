// A reference by name to a picture of the controller's image library, drawn into a
// rectangle (stretched or at its own size).
#pragma once

#include <string>

#include "controls/vgraph_obj.h"
#include "platform/types.h"

namespace tarvel {

class TPropertyTable;

class TVImage : public TVGraphObj {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVImage(TVControl* owner) : TVGraphObj(owner) {}

  // Streamed properties.
  const std::string& Imagename() const { return image_name_; }
  void SetImagename(const std::string& value) { image_name_ = value; }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value) { transparent_ = value; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value) { stretch_ = value; }
  TColor TransColor() const { return trans_color_; }
  void SetTransColor(TColor value) { trans_color_ = value; }

  // Pattern 0 of the named picture, stretched into rect or drawn at rect's top-left, on the
  // owner's surface (its current clip applies). Nothing when the name is empty or unknown.
  void Draw(const TRect& rect);

  void Assign(const TPersistent* source) override;

 private:
  std::string image_name_;
  bool transparent_ = false;
  bool stretch_ = true;
  TColor trans_color_ = 0;  // clBlack
};

}  // namespace tarvel
