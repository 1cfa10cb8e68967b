// What a custom game draws on the map beside the engine's objects: each unit's mark in its
// player's colour under it, the lit reach of the selected unit, the ring round it, the path to
// the cell under the cursor, the enemies it can attack, a shade over units whose moves are
// spent, and for a moment the damage of a fight and a notice. The marks are pictures of the
// engine's library and go to the map's draw list, so a frame where none of it changed puts
// nothing on the view.
#pragma once

#include <array>
#include <string>

#include "engine/map_layers.h"
#include "platform/core/types.h"
#include "platform/media/imagelist.h"

namespace tarvel {

class TCustomGame;

// The overlay's pictures in the engine's library. The colour marks and rings come in one
// picture per entry of the players' colour table: MARK0 to MARK9, RING0 to RING9.
inline constexpr const char* kReachPicture = "REACH";
inline constexpr const char* kTargetPicture = "TARGET";
inline constexpr const char* kPathPicture = "PATH";
inline constexpr const char* kPathEndPicture = "PATHEND";
inline constexpr const char* kSpentPicture = "SPENT";
// Under the fog of war: a cell never seen, and one seen before but not now.
inline constexpr const char* kFogDarkPicture = "FOGDARK";
inline constexpr const char* kFogDimPicture = "FOGDIM";
inline constexpr const char* kMarkPicturePrefix = "MARK";
inline constexpr const char* kRingPicturePrefix = "RING";

class TMapOverlay : public IMapLayers {
 public:
  explicit TMapOverlay(TCustomGame& game) : game_(game) {}

  bool Shows(const TGraphObj& object) const override;
  void DrawBelowCharacters() override;
  void DrawAboveCharacters() override;
  void DrawOverList(TDirectDrawSurface* surface, std::vector<TRect>& drawn) override;

 private:
  // The picture's pattern into the cell's place of the view, when the cell is in view.
  void Put(TPictureLookup& lookup, const std::string& name, int x, int y, int pattern = 0);

  TCustomGame& game_;
  // The fog over the cells in view that the viewer does not see now.
  void DrawFog();

  TPictureLookup reach_, target_, path_, path_end_, spent_, fog_dark_, fog_dim_;
  std::array<TPictureLookup, 10> marks_, rings_;
  std::array<TPictureLookup, 3> effects_;  // by spell
};

}  // namespace tarvel
