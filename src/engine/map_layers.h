// What a game draws on the map beside the engine's objects: marks under the characters
// (colours, lit cells) and over them (paths, targets), and what is no picture of the library
// (numbers that rise over a fight). The engine calls them while it draws its map; the objects'
// and the layers' pictures go to the same draw list, so a map on which nothing changed costs
// no drawing, and while neither the engine's objects nor the layers' Revision changed not even
// the listing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/types.h"

namespace tarvel {

class TDirectDrawSurface;
class TGraphObj;

class IMapLayers {
 public:
  virtual ~IMapLayers() = default;
  // Changes whenever anything the layers draw, or which objects they show, may have changed
  // since it was last read; the engine lists the map again only when it did (or when it sees
  // a change of its own). Read once a frame, so it may look at what it follows (the cursor).
  virtual uint64_t Revision() = 0;
  // Whether the object, a character or a map object, is drawn (a unit the player does not
  // see is not, nor a thing the player's map does not show).
  virtual bool Shows(const TGraphObj& object) const = 0;
  // After the terrain and the map objects, before the characters.
  virtual void DrawBelowCharacters() = 0;
  // After every character.
  virtual void DrawAboveCharacters() = 0;
  // After the list was put on the view (surface is the view's content): draws what is no
  // picture and appends the places it drew on to drawn (nothing when it drew nothing). The
  // next drawing puts the list on those places again, and only there.
  virtual void DrawOverList(TDirectDrawSurface* surface, std::vector<TRect>& drawn) = 0;
};

}  // namespace tarvel
