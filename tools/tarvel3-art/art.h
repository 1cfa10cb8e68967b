// The picture families the generator makes. Each returns its pictures with the file names
// the manifests in data/images/ use.
#pragma once

#include <string>
#include <vector>

#include "raster.h"

namespace tarvel {

class TTextRenderer;

struct TArtPiece {
  std::string File;
  TRaster Picture;
};

// The size of a map cell; terrain, figures, objects and spell frames are all this square.
inline constexpr int kCell = 48;
// Sprites stand on black, which the game draws as transparent; their darkest colour is this
// outline, bright enough to stay visible after 16-bit rounding.
inline const TRGB kKey{0, 0, 0};
inline const TRGB kInk{44, 30, 26};

std::vector<TArtPiece> TerrainArt();
std::vector<TArtPiece> CharacterArt();
std::vector<TArtPiece> ObjectArt();
std::vector<TArtPiece> SpellArt();
// The marks of a custom game's map: reach, path, targets, players' colours.
std::vector<TArtPiece> OverlayArt();
std::vector<TArtPiece> InterfaceArt(const TTextRenderer& text);
// The program's icon at the sizes a desktop asks for ("icon-48.png", "icon-256.png", ...).
std::vector<TArtPiece> IconArt();

}  // namespace tarvel
