// The objects that lie on the game map. Every object knows its map cell and the engine it
// belongs to; a drawable object also knows the name of its picture in the engine's image
// library. The engine, not the objects, owns every object.
//
//   TEngObj
//     TNonVis       non-visual objects (none are made)
//     TGraphObj     drawable objects
//       TSpellFX    spell effects (a custom game's casts)
//       TTerrain    one terrain cell                (terrain.h)
//       TMapObject  objects on the map (trees, boulders, chests of a custom game)
//       TChar       a character, a unit             (character.h)
//         TPlayer   a player's own character
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/types.h"
#include "platform/media/imagelist.h"

namespace tarvel {

class TCustomDXImageList;
class TTarvelEngine;
class TVSurfDrawer;

// A map cell is this many pixels wide and high.
inline constexpr int kCellPixels = 48;

class TEngObj : public TObject {
 public:
  // At (0, 0).
  explicit TEngObj(TTarvelEngine* engine);
  // At pos, through SetX and SetY.
  TEngObj(TTarvelEngine* engine, TPoint pos);

  // Virtual operations, in the order the class tree introduces them.
  virtual void SetX(int32_t value);
  virtual void SetY(int32_t value);
  // The cell lies within the engine's view, one more column and row than it shows in full
  // included (both bounds inclusive). False without an engine.
  virtual bool IsInView() const;

  // The engine's image library and map view; none without an engine.
  TCustomDXImageList* ImageList() const;
  TVSurfDrawer* MapView() const;

  int32_t X = 0;
  int32_t Y = 0;
  TTarvelEngine* Engine = nullptr;  // not owned: the engine owns this object
};

class TNonVis : public TEngObj {
 public:
  using TEngObj::TEngObj;
};

class TGraphObj : public TEngObj {
 public:
  using TEngObj::TEngObj;
  TGraphObj(TTarvelEngine* engine, const std::string& name, TPoint pos);

  // Draws the object into its cell of the map view.
  virtual void Draw() = 0;

  // The name of the object's picture in the engine's image library (found ignoring case).
  std::string Name;

 protected:
  // Pattern 0 of the picture called Name, at the cell's pixel position on the map view's
  // content surface, with the picture's own transparency. Nothing when the object is out of
  // view, the picture is missing or there is nowhere to draw.
  void DrawPicture() const;
  // The picture called Name in the engine's image library, or nullptr; found again only when
  // the name or the library's pictures changed since the last time.
  TPictureCollectionItem* Picture() const;

 private:
  mutable TPictureLookup picture_;
};

class TSpellFX : public TGraphObj {
 public:
  using TGraphObj::TGraphObj;
  // Pattern 0; a game that plays the effect draws its patterns itself.
  void Draw() override { DrawPicture(); }
};

class TMapObject : public TGraphObj {
 public:
  using TGraphObj::TGraphObj;
  void Draw() override { DrawPicture(); }
};

}  // namespace tarvel
