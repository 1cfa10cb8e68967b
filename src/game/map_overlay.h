// What a custom game draws on the map beside the engine's objects: each unit's mark in its
// player's colour under it, the lit reach of the selected unit, the ring round it, the path to
// the cell under the cursor, the enemies it can attack, a shade over units whose moves are
// spent, and for a moment the damage of a fight and a notice. Under the fog of war it veils
// what the viewer does not see now, hides the units there and shows the map's things there as
// the viewer last saw them. The marks are pictures of the engine's library and go to the map's
// draw list, so a frame where none of it changed puts nothing on the view.
#pragma once

#include <array>
#include <iterator>
#include <optional>
#include <string>

#include "engine/map_layers.h"
#include "platform/core/types.h"
#include "platform/media/imagelist.h"
#include "rules/game_state.h"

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

  // A unit where the viewer sees it (its own anywhere); a map object where the viewer's map
  // shows it (TCustomGame::ShownThing).
  bool Shows(const TGraphObj& object) const override;
  void DrawBelowCharacters() override;
  void DrawAboveCharacters() override;
  void DrawOverList(TDirectDrawSurface* surface, std::vector<TRect>& drawn) override;
  // The game's ShownRevision, and the cell under the cursor (the path to it).
  uint64_t Revision() override;

 private:
  // The picture's pattern into the cell's place of the view, when the cell is in view.
  void Put(TPictureLookup& lookup, const std::string& name, int x, int y, int pattern = 0);

  // Calls visit(x, y, sight) for each cell of the map in view, row by row (sight as in
  // rules/sight.h); nothing without fog.
  template <typename Visit>
  void ForFoggedCellsInView(Visit visit);
  // The things the viewer remembers in cells it does not see now that are no longer there
  // (the engine's objects are what stands on the map).
  void DrawRemembered();
  // The fog over the cells in view that the viewer does not see now.
  void DrawFog();

  TCustomGame& game_;
  uint64_t revision_ = 0;
  uint64_t game_revision_ = 0;          // the game's ShownRevision when last read
  std::optional<rules::Cell> cursor_;   // the cell under the cursor when last read
  TPictureLookup reach_, target_, path_, path_end_, spent_, fog_dark_, fog_dim_;
  std::array<TPictureLookup, 10> marks_, rings_;
  std::array<TPictureLookup, 3> effects_;  // by spell
  std::array<TPictureLookup, std::size(rules::kThingNames)> things_;  // by rules::Thing
};

}  // namespace tarvel
