// Fills the two status windows of the game: the selected unit ("WIN_STATUS1") and the
// current player ("WIN_STATUS2"), each a picture in a surface drawer and three value labels.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine_host.h"
#include "platform/core/component.h"
#include "platform/media/imagelist.h"
#include "platform/core/types.h"

namespace tarvel {

class TChar;
class TPlayer;
class TTarvelEngine;
class TVSurfDrawer;
class TWinCtrl;

class TUpdater : public TObject, public IStatusUpdater {
 public:
  // Binds the OnDraw of "SD_UNIT" and "SD_PLAYER" to DrawUnit and DrawPlayer.
  TUpdater(TWinCtrl* winCtrl, TTarvelEngine* engine);

  // The unit's picture on its owner's colour; false without a unit, without the drawer's
  // surface, or when the picture is missing (the surface then stays filled).
  bool UpdateUnitPicture(TChar* unit);
  // "LAB_HP", "LAB_MANA", "LAB_MP" of the unit window; false without a unit.
  bool UpdateUnitLabels(TChar* unit);
  // The picture and, only when that succeeded, the labels.
  bool UpdateUnit(TChar* unit) override;

  bool UpdatePlayerPicture(TPlayer* player);
  // "LAB_UNITS" (the units besides the player, of all of them), "LAB_MANA", "LAB_HP" of the
  // player window; false without a player.
  bool UpdatePlayerLabels(TPlayer* player);
  bool UpdatePlayer(TPlayer* player) override;

  // The selected unit and, only when that succeeded, the current player.
  bool UpdateAll();

  // The OnDraw handlers of the two drawers: the pictures only, not the labels.
  void DrawUnit();
  void DrawPlayer();

  TWinCtrl* WinCtrl;       // not owned: the game's window table
  TTarvelEngine* Engine;   // not owned: the game's engine

 private:
  // What a drawer's content was last drawn from, and the content surface as it was left:
  // while all of it is the same, drawing again would give the same pixels.
  struct TDrawnFrom {
    uint64_t surface_identity = 0;  // 0: nothing drawn yet
    uint64_t surface_revision = 0;
    TColor background = 0;
    std::string name;
    uint64_t images_revision = 0;
    const void* picture = nullptr;
    uint64_t pattern_identity = 0;
    uint64_t pattern_revision = 0;
    TRect pattern_rect{};
    friend bool operator==(const TDrawnFrom&, const TDrawnFrom&) = default;
  };
  struct TDrawnPicture {
    TDrawnFrom from;
    bool drawn = false;        // what DrawPicture answered
    TPictureLookup picture;    // the named picture in the engine's library
  };

  // Fills the drawer's content with the colour and stretches the named picture over it;
  // left as it is when that is what it already shows.
  bool DrawPicture(TVSurfDrawer* drawer, TColor background, const std::string& name, TDrawnPicture& last);

  TDrawnPicture unit_drawn_;
  TDrawnPicture player_drawn_;
};

}  // namespace tarvel
