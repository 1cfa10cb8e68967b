// A painted control with a one-line caption, drawn once into the cache surface and copied
// over the control every frame. The base of buttons and check boxes, and the labels and
// framed areas of the game's windows.
#pragma once

#include <string>

#include "controls/vgraph_control.h"

namespace tarvel {

class TPropertyTable;

class TVPanel : public TVGraphControl {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVPanel(TComponent* owner);

  // Streamed properties; their setters redraw the cache.
  const std::string& Caption() const { return caption_; }
  TAlignment Alignment() const { return alignment_; }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);

  virtual void SetCaption(const std::string& value);
  virtual void SetAlignment(TAlignment value);

  void Paint() override;
  // Its bounds, while the frame lies within them: the frame is drawn there and everything
  // else (background, caption, a button's looks, a check box's box) is clipped to the client.
  bool PaintExtent(TRect& extent) const override;
  void HandleMessage(TVMSG msg) override;
  void ResizeCache() override;
  void RenderCache() override;

 private:
  std::string caption_;
  TAlignment alignment_ = taCenter;
  bool transparent_ = true;
};

}  // namespace tarvel
