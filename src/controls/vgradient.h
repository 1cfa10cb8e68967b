// A two-colour gradient, drawn once into a display-following cache surface of the size of its
// target and copied from there every frame.
#pragma once

#include <memory>

#include "controls/toolkit_types.h"
#include "controls/vgraph_obj.h"
#include "platform/core/types.h"

namespace tarvel {

class TPropertyTable;

class TAutoSurf;

class TVGradient : public TVGraphObj {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVGradient(TVControl* owner);
  ~TVGradient() override;

  // Streamed properties; a change shows at the next Rebuild.
  TGradType GradType() const { return grad_type_; }
  void SetGradType(TGradType value) { grad_type_ = value; Changed(); }
  TColor StartColor() const { return start_color_; }
  void SetStartColor(TColor value) { start_color_ = value; Changed(); }
  TColor EndColor() const { return end_color_; }
  void SetEndColor(TColor value) { end_color_ = value; Changed(); }

  // Copies the gradient opaquely onto the display's surface at rect's top-left, rebuilding
  // the cache first when its size differs from rect's.
  void Draw(const TRect& rect);
  // Redraws the cache at the stored size: one row (vertical) or column (horizontal) per step.
  void Rebuild();

  TAutoSurf* Cache() const { return cache_.get(); }
  const TRect& CacheSize() const { return cache_size_; }

  void Assign(const TPersistent* source) override;

 private:
  TGradType grad_type_ = grVertical;
  TColor start_color_ = 0xFFFF00;  // clAqua
  TColor end_color_ = 0x800000;    // clNavy
  std::unique_ptr<TAutoSurf> cache_;  // owned; none until the first Draw
  TRect cache_size_{0, 0, 10, 10};    // only its width and height are used
};

}  // namespace tarvel
