// A window: a control container with a title strip.
#pragma once

#include <memory>

#include "controls/vgradient.h"
#include "controls/vimage.h"
#include "controls/vtile.h"
#include "controls/vwin_control.h"

namespace tarvel {

class TPropertyTable;

class TVForm : public TVWinControl {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVForm(TComponent* owner);
  ~TVForm() override;

  // Streamed (owned) objects.
  TVTile* Tile() const { return tile_.get(); }
  TVGradient* TileGradient() const { return tile_gradient_.get(); }
  TVImage* TileImage() const { return tile_image_.get(); }
  // Each takes ownership of the given object and frees the one it replaces (nullptr is
  // ignored); the strip is told of a new gradient or image. Tile and TileGradient then
  // UpdateGraphics.
  virtual void SetTile(TVTile* value);
  virtual void SetTileGradient(TVGradient* value);
  virtual void SetTileImage(TVImage* value);

  void Paint() override;
  void UpdateGraphics() override;
  // The painted-control client area less the strip and its separator line.
  void GetClientRect(TRect& rect) const override;
  void RenderCache() override;

 private:
  struct FreeObject {
    void operator()(TObject* object) const { Free(object); }
  };
  std::unique_ptr<TVTile, FreeObject> tile_;               // owned
  std::unique_ptr<TVGradient, FreeObject> tile_gradient_;  // owned
  std::unique_ptr<TVImage, FreeObject> tile_image_;        // owned
};

}  // namespace tarvel
