// The game engine: the map with its fixed 256 x 256 terrain grid and everything on it, the
// picture libraries of the game objects, the current player and the selected unit, and the
// view of the map that the map view shows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>
#include <functional>

#include "controls/vmsg.h"
#include "engine/map_draw_list.h"
#include "platform/core/classes.h"
#include "platform/core/component.h"
#include "platform/core/types.h"

namespace tarvel {

class IEngineHost;
class IMapLayers;
class IStatusUpdater;
class TChar;
class TCustomDXDraw;
class TCustomDXImageList;
class TEngObj;
class TPlayer;
class TTerrain;
class TVSurfDrawer;

class TTarvelEngine : public TComponent {
 public:
  // The grid's size in cells on both axes; the map uses its top-left corner.
  static constexpr int kGridSize = 256;
  // The picture libraries Start loads, in this order, relative to the program's folder.
  static constexpr const char* kPictureFiles[4] = {"DATA\\TERRAIN.VTL", "DATA\\OBJ.VTL", "DATA\\CHARS.VTL",
                                                   "DATA\\SPELLS.VTL"};

  // The owner is the game: when it is an IEngineHost the engine takes its display and its
  // map view from it (and binds the map view's OnDraw to DrawMap); otherwise the engine has
  // neither and draws nothing. The image library is made owned by the owner.
  explicit TTarvelEngine(TComponent* owner);
  // Frees the image library and every object still held (each once).
  ~TTarvelEngine() override;

  // Loads the picture libraries (the platform's error when one cannot be read; the engine
  // is then not loaded) and builds the demonstration map.
  void Start();
  // The same with another map: build makes the map's objects (AddObject) instead of BuildMap.
  void Start(const std::function<void()>& build);
  // Drops the loaded game: pictures, map, characters; the view origin stays.
  void Unload();
  // A 100 x 100 map of random terrain, two players with five units each; selects the first
  // player's own character.
  void BuildMap();
  // Takes ownership of the object and files it in every list of its classes; a terrain also
  // takes its grid cell, freeing the terrain that held it. A terrain whose cell lies outside
  // the grid is freed and refused with EListError.
  void AddObject(TEngObj* object);
  // Frees every terrain of the grid and empties the cells.
  void ClearMap();
  // Takes the object out of every list it is in and frees it, once; the selection and the
  // current player forget it. Nothing for an object the engine does not hold.
  void RemoveObject(TEngObj* object);

  // The view in cells, partly visible cells counted: (ceil(W / 48), ceil(H / 48)) of the map
  // view's content surface (of the drawer's own size before the content exists).
  TSize ViewSize() const;
  // Moves the view origin so that the cell lies in the view's middle, kept on the map; a
  // view larger than the map is held at 0.
  void CenterOn(TPoint cell);
  // A press on the map view centres the view on the cell under it; the selected unit gets
  // every message (arrow keys move it).
  void HandleInput(const TVMSG& msg);
  // The map view's OnDraw: the visible terrain, the map objects, then every character, then
  // the current player and the selected unit again on top, with the game's Layers between.
  // Fills the status windows when they are out of date. A view that already shows exactly
  // that is left as it is; when nothing the map is drawn from changed since the last drawing
  // (see MapChanged, and the Layers' Revision), the objects are not even listed again.
  void DrawMap();
  // Tells the map view that something it shows changed in a way the engine cannot see:
  // whatever changes what an object draws or where (a field such as X, Y or Name written
  // directly, an animation's step, an overlay or effect of the game's own) calls it, and the
  // next DrawMap lists everything afresh. The engine raises it itself for what it does (objects
  // added, the map cleared or unloaded, SetX and SetY, a unit moved by its keys); the view's
  // origin and size, the selection, the current player, the number of objects in each list
  // and the pictures' own changes are looked at every frame and need no call.
  void MapChanged() { ++map_revision_; }
  // Counts MapChanged calls.
  uint64_t MapRevision() const { return map_revision_; }
  // The pictures the running DrawMap lists (the objects add theirs to it while it lists).
  TMapDrawList& MapDrawList() { return map_draw_list_; }

  // Step the selection through the current player's units, resp. through the players; with
  // center the view moves to the new selection and the status windows show it. Nothing
  // happens while there are no players.
  void SelectNextUnit(bool center);
  void SelectPrevUnit(bool center);
  void SelectNextPlayer(bool center);
  void SelectPrevPlayer(bool center);

  // StatusValid := the updater showed the selected unit and then the current player.
  void UpdateStatus();

  // The grid cell's terrain, or none (also for a cell outside the grid).
  TTerrain* TerrainAt(int x, int y) const;

  // The lists own their objects, yet each object is freed once: an object that leaves a
  // second list leaves it without being freed.
  TObjectList Terrains{true};
  TObjectList Chars{true};       // every character, players included
  TObjectList SpellFXs{true};
  TObjectList MapObjects{true};
  TObjectList PlayerList{true};  // the players in the order they were added
  TObjectList NonVisuals{true};
  // The terrain of each cell, indexed [X][Y]; not owned (Terrains and Objects hold them).
  std::array<std::array<TTerrain*, kGridSize>, kGridSize> Grid{};
  TCustomDXImageList* ImageList = nullptr;  // owned by the game, freed by the engine
  TVSurfDrawer* MapView = nullptr;          // not owned: the game's "SD_SURFACE"
  int32_t ViewLeft = 0;
  int32_t ViewTop = 0;
  int32_t MapWidth = 100;
  int32_t MapHeight = 100;
  TCustomDXDraw* Display = nullptr;         // not owned
  TObjectList Objects{true};                // every object of the engine
  TPlayer* CurrentPlayer = nullptr;         // not owned (in Chars and PlayerList)
  TChar* Selected = nullptr;                // not owned (in Chars)
  bool StatusValid = false;
  bool Loaded = false;
  // What a game draws between and over the objects; none in the demonstration. Not owned.
  IMapLayers* Layers = nullptr;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  IStatusUpdater* Updater() const;
  // Selects the current player's next unit in Chars order from index i on, wrapping; none
  // when it owns none.
  void SelectOwnedUnit(int i, int direction);
  void FreeAllObjects();

  // What a drawing of the map is drawn from beyond the objects' own state, which MapChanged
  // stands for.
  struct TMapSource {
    uint64_t revision = 0;
    int32_t view_left = 0;
    int32_t view_top = 0;
    TSize view{0, 0};
    const TChar* selected = nullptr;
    const TPlayer* current = nullptr;
    uint64_t pictures = 0;  // the image library's revision
    const IMapLayers* layers = nullptr;
    uint64_t layers_revision = 0;
    int counts[4] = {0, 0, 0, 0};  // terrains, characters, map objects, spell effects
    friend bool operator==(const TMapSource&, const TMapSource&) = default;
  };
  TMapSource MapSource(TSize view) const;

  IEngineHost* host_ = nullptr;  // not owned: the owner, seen as the engine's host
  TMapDrawList map_draw_list_;
  TSize listed_view_{0, 0};  // ViewSize while the map is listed
  uint64_t map_revision_ = 0;
  TMapSource drawn_from_;  // what the last finished listing was drawn from
  std::vector<TRect> over_parts_;     // where the layers drew over the list this drawing
  std::vector<TRect> changed_parts_;  // the places of the view this drawing changed
};

}  // namespace tarvel
