#include "engine/tarvel_engine.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <vector>

#include "controls/vsurf_drawer.h"
#include "draw/autosurf.h"
#include "draw/helpers.h"
#include "engine/character.h"
#include "engine/engine_host.h"
#include "engine/map_layers.h"
#include "engine/terrain.h"
#include "platform/core/errors.h"
#include "platform/core/file_errors.h"
#include "platform/media/imagelist.h"

namespace tarvel {

namespace {

// Removes the given objects from the list without freeing them, keeping the order of the
// rest; one pass, however many there are.
void ExtractAll(TObjectList& list, const std::unordered_set<const TObject*>& doomed) {
  std::vector<void*> kept;
  kept.reserve(list.List().size());
  for (void* item : list.List()) {
    if (doomed.count(static_cast<const TObject*>(item)) == 0) kept.push_back(item);
  }
  const bool owns = list.OwnsObjects();
  // Ownership is off while the list is cleared, so neither the kept nor the doomed objects are
  // freed here.
  list.SetOwnsObjects(false);
  list.Clear();
  for (void* item : kept) list.Add(static_cast<TObject*>(item));
  list.SetOwnsObjects(owns);
}

// Empties the list without freeing what it holds.
void EmptyWithoutFreeing(TObjectList& list) {
  const bool owns = list.OwnsObjects();
  list.SetOwnsObjects(false);
  list.Clear();
  list.SetOwnsObjects(owns);
}

// Rounds up, so a partly visible cell counts: 640 pixels at 48 each give 687 / 48 = 14 cells.
int CeilDiv(int value, int divisor) { return value <= 0 ? 0 : (value + divisor - 1) / divisor; }

bool InGrid(int x, int y) {
  return x >= 0 && x < TTarvelEngine::kGridSize && y >= 0 && y < TTarvelEngine::kGridSize;
}

// Frees an object the engine owns when the engine will not keep it.
struct FreeGuard {
  TObject* object;
  ~FreeGuard() { Free(object); }
};

}  // namespace

// An owner that is not an IEngineHost leaves host_ null, and the engine then has no display, map
// view or updater.
TTarvelEngine::TTarvelEngine(TComponent* owner) : TComponent(owner), host_(dynamic_cast<IEngineHost*>(owner)) {
  if (host_ != nullptr) Display = host_->EngineDisplay();
  if (Display != nullptr) Display->FreeNotification(this);
  // The library belongs to owner, which may free it before the engine goes; the notification then
  // clears the pointer, so the destructor does not free it again.
  ImageList = new TCustomDXImageList(owner);
  ImageList->SetDXDraw(Display);
  ImageList->FreeNotification(this);
  if (host_ != nullptr) MapView = host_->EngineMapView();
  if (MapView != nullptr) {
    MapView->OnDraw = [this](TVSurfDrawer*) { DrawMap(); };
    MapView->FreeNotification(this);
  }
  MapWidth = 100;
  MapHeight = 100;
}

TTarvelEngine::~TTarvelEngine() {
  if (MapView != nullptr) {
    // The drawer outlives the engine in the game's windows: it must not call back here.
    MapView->OnDraw = nullptr;
    MapView->RemoveFreeNotification(this);
    MapView = nullptr;
  }
  if (Display != nullptr) Display->RemoveFreeNotification(this);
  Display = nullptr;
  if (ImageList != nullptr) {
    // Unregistered first, so that freeing the library does not call back into an engine that is
    // being destroyed.
    ImageList->RemoveFreeNotification(this);
    FreeAndNil(ImageList);
  }
  FreeAllObjects();
}

// A player is in Chars, PlayerList and Objects at once. The last two are therefore emptied without
// freeing, and the pointers to the current player and selected unit are dropped with them.
void TTarvelEngine::FreeAllObjects() {
  ClearMap();
  Chars.Clear();
  SpellFXs.Clear();
  MapObjects.Clear();
  NonVisuals.Clear();
  EmptyWithoutFreeing(Objects);
  EmptyWithoutFreeing(PlayerList);
  CurrentPlayer = nullptr;
  Selected = nullptr;
}

void TTarvelEngine::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  if (component == ImageList) ImageList = nullptr;
  if (component == MapView) MapView = nullptr;
  if (component == Display) Display = nullptr;
}

IStatusUpdater* TTarvelEngine::Updater() const { return host_ != nullptr ? host_->EngineUpdater() : nullptr; }

void TTarvelEngine::Start() {
  Start([this] { BuildMap(); });
}

void TTarvelEngine::Start(const std::function<void()>& build) {
  {
    // The temporary library is freed also when a file cannot be read.
    auto* temporary = new TDXImageList(this);
    FreeGuard guard{temporary};
    for (const char* file : kPictureFiles) {
      const std::string path = ExeDir() + file;
      ReadNamingFile(path, [&] { temporary->LoadFromFile(path); });
      if (ImageList != nullptr) CopyImageList(ImageList, temporary);
    }
  }
  build();
  Loaded = true;
  StatusValid = false;
}

void TTarvelEngine::Unload() {
  // Only the pictures go; the library object stays, so a later Start can fill it again.
  if (ImageList != nullptr) ImageList->Items().Clear();
  ClearMap();
  Chars.Clear();
  SpellFXs.Clear();
  MapObjects.Clear();
  EmptyWithoutFreeing(Objects);
  EmptyWithoutFreeing(PlayerList);
  CurrentPlayer = nullptr;
  Selected = nullptr;
  Loaded = false;
  StatusValid = false;
}

void TTarvelEngine::BuildMap() {
  for (int x = 0; x < MapWidth; ++x) {
    for (int y = 0; y < MapHeight; ++y) {
      const int32_t r = RandomBelow(4);
      // Both 0 and 3 end up as GRASS, which gives it two of the four values.
      const char* name = r == 1 ? "DIRT" : r == 2 ? "ROCKYSAND" : "GRASS";
      AddObject(new TTerrain(this, name, Point(x, y)));
    }
  }

  struct Unit {
    const char* name;
    TPoint cell;
  };
  const auto addPlayer = [this](const char* name, int index, std::initializer_list<Unit> units) {
    AddObject(new TPlayer(this, name, Point(5, 5)));
    // index is the place the new player takes in PlayerList, so that list must be empty when
    // BuildMap begins.
    CurrentPlayer = dynamic_cast<TPlayer*>(PlayerList.Items(index));
    for (const Unit& unit : units) AddObject(new TChar(this, CurrentPlayer, unit.name, unit.cell));
  };
  addPlayer("Red Mage", 0,
            {{"Necromancer", {0, 1}}, {"Druid", {3, 1}}, {"Necromancer", {5, 9}}, {"Druid", {10, 3}},
             {"Necromancer", {7, 7}}});
  addPlayer("Blue Mage", 1,
            {{"Knight", {5, 1}}, {"Knight", {9, 1}}, {"Elf", {5, 2}}, {"Elf", {10, 7}}, {"Knight", {4, 9}}});
  CurrentPlayer = dynamic_cast<TPlayer*>(PlayerList.Items(0));
  // With nothing selected the search starts at the first character, the Red Mage, which owns
  // itself and is taken. The view and the status windows are left alone.
  SelectNextUnit(false);
}

void TTarvelEngine::AddObject(TEngObj* object) {
  if (object == nullptr) return;
  MapChanged();
  if (auto* terrain = dynamic_cast<TTerrain*>(object)) {
    const int x = terrain->X;
    const int y = terrain->Y;
    if (!InGrid(x, y)) {
      // The grid is fixed: a cell outside it has no place to go.
      Free(object);
      throw EListError(Format("Grid index out of bounds (%d, %d)", x, y));
    }
    Terrains.Add(terrain);
    TTerrain* old = Grid[x][y];
    if (old != nullptr && old != terrain) {
      Objects.Extract(old);
      Terrains.Remove(old);  // frees it
    }
    Grid[x][y] = terrain;
  }
  if (dynamic_cast<TChar*>(object) != nullptr) Chars.Add(object);
  if (dynamic_cast<TMapObject*>(object) != nullptr) MapObjects.Add(object);
  if (dynamic_cast<TNonVis*>(object) != nullptr) NonVisuals.Add(object);
  if (dynamic_cast<TSpellFX*>(object) != nullptr) SpellFXs.Add(object);
  if (dynamic_cast<TPlayer*>(object) != nullptr) PlayerList.Add(object);
  Objects.Add(object);
}

void TTarvelEngine::ClearMap() {
  MapChanged();
  std::vector<TTerrain*> doomed;
  std::unordered_set<const TObject*> doomedSet;
  for (auto& column : Grid) {
    for (TTerrain*& cell : column) {
      if (cell == nullptr) continue;
      if (doomedSet.insert(cell).second) doomed.push_back(cell);
      cell = nullptr;
    }
  }
  // Out of Objects without freeing, then out of Terrains, which frees each once.
  ExtractAll(Objects, doomedSet);
  ExtractAll(Terrains, doomedSet);
  for (TTerrain* terrain : doomed) Free(terrain);
  EmptyWithoutFreeing(Terrains);
}

void TTarvelEngine::RemoveObject(TEngObj* object) {
  if (object == nullptr || Objects.IndexOf(object) < 0) return;
  if (auto* terrain = dynamic_cast<TTerrain*>(object)) {
    if (InGrid(terrain->X, terrain->Y) && Grid[terrain->X][terrain->Y] == terrain) Grid[terrain->X][terrain->Y] = nullptr;
  }
  const std::unordered_set<const TObject*> doomed{object};
  for (TObjectList* list : {&Terrains, &Chars, &SpellFXs, &MapObjects, &PlayerList, &NonVisuals, &Objects}) {
    ExtractAll(*list, doomed);
  }
  if (Selected == object) Selected = nullptr;
  if (CurrentPlayer == object) CurrentPlayer = nullptr;
  StatusValid = false;
  Free(object);
}

TTerrain* TTarvelEngine::TerrainAt(int x, int y) const { return InGrid(x, y) ? Grid[x][y] : nullptr; }

TSize TTarvelEngine::ViewSize() const {
  // While the map is listed every object asks, and nothing resizes the view meanwhile.
  if (map_draw_list_.Listing()) return listed_view_;
  if (MapView == nullptr) return TSize{0, 0};
  int w = MapView->Width();
  int h = MapView->Height();
  // The drawer keeps its content at its own size; before the first paint there is none.
  if (MapView->Content() != nullptr && MapView->Content()->Surface() != nullptr) {
    w = MapView->Content()->Surface()->Width();
    h = MapView->Content()->Surface()->Height();
  }
  return TSize{CeilDiv(w, kCellPixels), CeilDiv(h, kCellPixels)};
}

void TTarvelEngine::CenterOn(TPoint cell) {
  const TSize view = ViewSize();
  ViewLeft = cell.X - view.cx / 2;
  ViewTop = cell.Y - view.cy / 2;
  // On a 100-cell map with a 14-cell view, column 98 gives 98 - 7 = 91, held to 86, and column 5
  // gives -2, raised to 0. The outer max also yields 0 when the map is smaller than the view.
  ViewLeft = std::max(0, std::min(ViewLeft, MapWidth - view.cx));
  ViewTop = std::max(0, std::min(ViewTop, MapHeight - view.cy));
}

void TTarvelEngine::HandleInput(const TVMSG& msg) {
  if (MapView != nullptr && msg.Code == VM_MOUSEDOWN && MapView->MouseIn() && MapView->ContainsCursor()) {
    const TRect screen = MapView->GetScreenRect();
    const int rx = msg.X - screen.Left;
    const int ry = msg.Y - screen.Top;
    // With ViewLeft at 10, a click 100 pixels into the view gives 100 / 48 + 10 = column 12.
    CenterOn(Point(rx / kCellPixels + ViewLeft, ry / kCellPixels + ViewTop));
  }
  // The selected unit gets mouse messages too; TChar's handler ignores all but key presses.
  if (Selected != nullptr) Selected->HandleMessage(msg);
}

TTarvelEngine::TMapSource TTarvelEngine::MapSource(TSize view) const {
  TMapSource source;
  source.revision = map_revision_;
  source.view_left = ViewLeft;
  source.view_top = ViewTop;
  source.view = view;
  source.selected = Selected;
  source.current = CurrentPlayer;
  source.pictures = ImageList != nullptr ? ImageList->Items().Revision() : 0;
  source.layers = Layers;
  source.layers_revision = Layers != nullptr ? Layers->Revision() : 0;
  source.counts[0] = Terrains.Count();
  source.counts[1] = Chars.Count();
  source.counts[2] = MapObjects.Count();
  source.counts[3] = SpellFXs.Count();
  return source;
}

void TTarvelEngine::DrawMap() {
  if (!Loaded) return;
  const TSize view = ViewSize();
  TAutoSurf* content = MapView != nullptr ? MapView->Content() : nullptr;
  TDirectDrawSurface* target = content != nullptr ? content->Surface() : nullptr;
  // Called every frame: a map on which nothing changed is not listed again. The pictures
  // the last list holds still exist while the library's revision stands. What the game's
  // layers draw beside the objects, their Revision stands for.
  const TMapSource source = MapSource(view);
  if (source == drawn_from_ && map_draw_list_.StillShows(target)) {
    if (!StatusValid) UpdateStatus();
    return;
  }
  // The visible cells and the one more column and row that IsInView counts; a cell beyond
  // those would draw nothing.
  const int x0 = std::max(ViewLeft, 0);
  const int x1 = std::min(ViewLeft + view.cx, kGridSize - 1);
  const int y0 = std::max(ViewTop, 0);
  const int y1 = std::min(ViewTop + view.cy, kGridSize - 1);
  listed_view_ = view;
  map_draw_list_.Begin();
  // A drawing that is cut short leaves the objects drawing straight onto the view again.
  struct ListEnd {
    TMapDrawList& list;
    ~ListEnd() { list.Abandon(); }
  } listEnd{map_draw_list_};
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) {
      if (TTerrain* terrain = Grid[x][y]) terrain->Draw();
    }
  }
  const auto shown = [this](const TGraphObj* object) {
    return object != nullptr && (Layers == nullptr || Layers->Shows(*object));
  };
  for (int i = 0; i < MapObjects.Count(); ++i) {
    if (auto* thing = MapObjects.ItemAs<TMapObject>(i); shown(thing)) thing->Draw();
  }
  if (Layers != nullptr) Layers->DrawBelowCharacters();
  for (int i = 0; i < Chars.Count(); ++i) {
    if (auto* unit = Chars.ItemAs<TChar>(i); shown(unit)) unit->Draw();
  }
  if (shown(CurrentPlayer)) CurrentPlayer->Draw();
  if (shown(Selected)) Selected->Draw();
  if (Layers != nullptr) Layers->DrawAboveCharacters();
  const uint64_t before = target != nullptr ? target->Revision() : 0;
  const bool drew = map_draw_list_.Finish(target);
  drawn_from_ = source;
  over_parts_.clear();
  if (Layers != nullptr && target != nullptr) {
    const uint64_t listed = target->Revision();
    Layers->DrawOverList(target, over_parts_);
    map_draw_list_.WrittenOver(*target, over_parts_, listed);
  }
  // A drawing of a few places tells the view which: it need not look for them itself.
  if (drew && !map_draw_list_.DrawnParts().empty()) {
    changed_parts_ = map_draw_list_.DrawnParts();
    changed_parts_.insert(changed_parts_.end(), over_parts_.begin(), over_parts_.end());
    MapView->ReportChangedParts(changed_parts_, before);
  } else if (!drew && !over_parts_.empty()) {
    MapView->ReportChangedParts(over_parts_, before);
  }
  if (Loaded && !StatusValid) UpdateStatus();
}

void TTarvelEngine::SelectOwnedUnit(int i, int direction) {
  const int count = Chars.Count();
  // A player owns itself, so the search ends once it reaches the player; it is bounded all
  // the same, so that a current player missing from Chars cannot hang it.
  for (int tries = 0; tries < count; ++tries) {
    // Wraps at both ends. With the twelve characters of BuildMap and the first player current,
    // going forward from index 5 passes the second player's 6 to 11, then 12 becomes 0, the first
    // player itself.
    if (i > count - 1) i = 0;
    if (i < 0) i = count - 1;
    Selected = Chars.ItemAs<TChar>(i);
    i += direction;
    if (Selected != nullptr && Selected->Owner == CurrentPlayer) return;
  }
  Selected = nullptr;
}

void TTarvelEngine::SelectNextUnit(bool center) {
  if (PlayerList.Count() == 0) return;
  // SelectNextPlayer calls back into this method, but CurrentPlayer is set by then, so the
  // recursion stops there.
  if (CurrentPlayer == nullptr) SelectNextPlayer(true);
  SelectOwnedUnit(Selected != nullptr ? Chars.IndexOf(Selected) + 1 : 0, +1);
  if (center && Selected != nullptr) {
    CenterOn(Point(Selected->X, Selected->Y));
    if (IStatusUpdater* updater = Updater()) updater->UpdateUnit(Selected);
  }
}

void TTarvelEngine::SelectPrevUnit(bool center) {
  if (PlayerList.Count() == 0) return;
  if (CurrentPlayer == nullptr) SelectPrevPlayer(true);
  // With nothing selected, the backward search starts at the last character.
  SelectOwnedUnit(Selected != nullptr ? Chars.IndexOf(Selected) - 1 : Chars.Count() - 1, -1);
  if (center && Selected != nullptr) {
    CenterOn(Point(Selected->X, Selected->Y));
    if (IStatusUpdater* updater = Updater()) updater->UpdateUnit(Selected);
  }
}

void TTarvelEngine::SelectNextPlayer(bool center) {
  const int count = PlayerList.Count();
  if (count == 0) return;
  int i = CurrentPlayer != nullptr ? PlayerList.IndexOf(CurrentPlayer) + 1 : 0;
  if (i > count - 1) i = 0;
  CurrentPlayer = PlayerList.ItemAs<TPlayer>(i);
  // Cleared so that the search starts at index 0 and not after the previous player's unit.
  Selected = nullptr;
  SelectNextUnit(center);
  if (center) {
    if (IStatusUpdater* updater = Updater()) updater->UpdatePlayer(CurrentPlayer);
  }
}

void TTarvelEngine::SelectPrevPlayer(bool center) {
  const int count = PlayerList.Count();
  if (count == 0) return;
  int i = CurrentPlayer != nullptr ? PlayerList.IndexOf(CurrentPlayer) - 1 : count - 1;
  if (i < 0) i = count - 1;
  CurrentPlayer = PlayerList.ItemAs<TPlayer>(i);
  Selected = nullptr;
  // Searches forward even when stepping back through players, so the new player's first unit in
  // Chars is selected, which after BuildMap is the player itself.
  SelectNextUnit(center);
  if (center) {
    if (IStatusUpdater* updater = Updater()) updater->UpdatePlayer(CurrentPlayer);
  }
}

void TTarvelEngine::UpdateStatus() {
  IStatusUpdater* updater = Updater();
  // A failed unit update skips the player update and leaves StatusValid false, so the next DrawMap
  // tries both again.
  StatusValid = updater != nullptr && updater->UpdateUnit(Selected) && updater->UpdatePlayer(CurrentPlayer);
}

}  // namespace tarvel
