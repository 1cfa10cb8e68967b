// What the engine takes from the game that owns it. The game lives in a layer above the
// engine and implements these interfaces; the engine finds them through its owner component
// (a component that also is an IEngineHost), so it never depends on the game itself.
#pragma once

namespace tarvel {

class TChar;
class TCustomDXDraw;
class TPlayer;
class TVSurfDrawer;

// The status windows as the engine updates them (the game's updater).
class IStatusUpdater {
 public:
  virtual ~IStatusUpdater() = default;
  // Shows the unit's picture and values; false when it could not (no unit, no picture,
  // no surface yet).
  virtual bool UpdateUnit(TChar* unit) = 0;
  // Shows the player's picture and values; false when it could not.
  virtual bool UpdatePlayer(TPlayer* player) = 0;
};

class IEngineHost {
 public:
  virtual ~IEngineHost() = default;
  // The game's display, or nullptr.
  virtual TCustomDXDraw* EngineDisplay() const = 0;
  // The surface drawer the map is drawn into ("SD_SURFACE"), or nullptr. The game must have
  // looked its windows up before it makes the engine.
  virtual TVSurfDrawer* EngineMapView() const = 0;
  // The game's status updater, or nullptr while there is none. Asked each time it is
  // needed: the game makes its updater after its engine.
  virtual IStatusUpdater* EngineUpdater() const = 0;
};

}  // namespace tarvel
