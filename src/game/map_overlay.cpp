#include "game/map_overlay.h"

#include <algorithm>

#include "engine/character.h"
#include "engine/eng_obj.h"
#include "engine/tarvel_engine.h"
#include "game/custom_game.h"
#include "game/player_colors.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/surface.h"
#include "platform/core/strings.h"
#include "rules/sight.h"

namespace tarvel {

namespace {

// The colour table's entry of the colour, 0 for a colour outside it.
int ColorIndex(TColor color) {
  const auto* found = std::find(kPlayerColors.begin(), kPlayerColors.end(), color);
  return found != kPlayerColors.end() ? static_cast<int>(found - kPlayerColors.begin()) : 0;
}

// Text with a dark edge, readable on any ground.
void OutlinedText(TCanvas& canvas, int x, int y, const std::string& text, TColor color) {
  canvas.Font().Color = RGB(24, 12, 8);
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= 5) canvas.TextOut(x + dx, y + dy, text);
    }
  }
  canvas.Font().Color = color;
  canvas.TextOut(x, y, text);
}

// The place OutlinedText covers, its outline included.
TRect OutlinedTextRect(TCanvas& canvas, int x, int y, int width, const std::string& text) {
  constexpr int kOutline = 2;
  return TRect{x - kOutline, y - kOutline, x + width + kOutline, y + canvas.TextHeight(text) + kOutline};
}

}  // namespace

void TMapOverlay::Put(TPictureLookup& lookup, const std::string& name, int x, int y, int pattern) {
  TTarvelEngine* engine = game_.Engine();
  if (engine == nullptr || engine->ImageList == nullptr || !engine->MapDrawList().Listing()) return;
  const TSize view = engine->ViewSize();
  if (x < engine->ViewLeft || x > engine->ViewLeft + view.cx || y < engine->ViewTop || y > engine->ViewTop + view.cy) {
    return;
  }
  const TPictureCollectionItem* picture = lookup.Find(engine->ImageList->Items(), name);
  if (picture == nullptr) return;
  if (pattern >= picture->PatternCount()) pattern = 0;
  engine->MapDrawList().Add(*picture, (x - engine->ViewLeft) * kCellPixels, (y - engine->ViewTop) * kCellPixels, pattern);
}

uint64_t TMapOverlay::Revision() {
  const std::optional<rules::Cell> cursor = game_.CursorCell();
  if (game_.ShownRevision() != game_revision_ || cursor != cursor_) ++revision_;
  game_revision_ = game_.ShownRevision();
  cursor_ = cursor;
  return revision_;
}

bool TMapOverlay::Shows(const TGraphObj& object) const {
  const rules::GameState& state = game_.State();
  if (!state.fog) return true;
  if (dynamic_cast<const TMapObject*>(&object) != nullptr) {
    return SameText(object.Name, rules::ThingName(game_.ShownThing({object.X, object.Y})));
  }
  const std::optional<int> id = game_.UnitOf(dynamic_cast<const TChar*>(&object));
  const rules::Unit* unit = id ? state.FindUnit(*id) : nullptr;
  // Another player's unit shows where the viewer sees it now.
  return unit == nullptr || unit->player == game_.Viewer() || game_.InSight({object.X, object.Y});
}

template <typename Visit>
void TMapOverlay::ForFoggedCellsInView(Visit visit) {
  const rules::GameState& state = game_.State();
  TTarvelEngine* engine = game_.Engine();
  if (!state.fog || engine == nullptr) return;
  const std::vector<uint8_t>& sight = game_.Sight();
  const TSize view = engine->ViewSize();
  const int x0 = std::max(engine->ViewLeft, 0), x1 = std::min(engine->ViewLeft + view.cx, state.width - 1);
  const int y0 = std::max(engine->ViewTop, 0), y1 = std::min(engine->ViewTop + view.cy, state.height - 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) visit(x, y, sight[static_cast<size_t>(state.Index({x, y}))]);
  }
}

void TMapOverlay::DrawRemembered() {
  const rules::GameState& state = game_.State();
  ForFoggedCellsInView([&](int x, int y, uint8_t seen) {
    if (seen != rules::kSeenBefore) return;
    const rules::Thing thing = game_.ShownThing({x, y});
    if (thing == rules::Thing::None || thing == state.ThingAt({x, y})) return;
    Put(things_[static_cast<size_t>(thing)], rules::ThingName(thing), x, y);
  });
}

void TMapOverlay::DrawFog() {
  ForFoggedCellsInView([&](int x, int y, uint8_t seen) {
    if (seen == rules::kNeverSeen) Put(fog_dark_, kFogDarkPicture, x, y);
    if (seen == rules::kSeenBefore) Put(fog_dim_, kFogDimPicture, x, y);
  });
}

void TMapOverlay::DrawBelowCharacters() {
  const rules::GameState& state = game_.State();
  // Drawn where the engine's own objects were, before anything else of the layers.
  DrawRemembered();
  if (!game_.Walking()) {
    for (const rules::ReachCell& c : game_.SelectedReach().Cells()) Put(reach_, kReachPicture, c.cell.x, c.cell.y);
  }
  for (const rules::Unit& unit : state.units) {
    const TChar* shown = game_.ShownUnit(unit.id);
    if (shown == nullptr || !Shows(*shown)) continue;
    const int colour = ColorIndex(state.players[static_cast<size_t>(unit.player)].color);
    Put(marks_[static_cast<size_t>(colour)], kMarkPicturePrefix + std::to_string(colour), shown->X, shown->Y);
  }
}

void TMapOverlay::DrawAboveCharacters() {
  const rules::GameState& state = game_.State();
  DrawFog();
  if (state.Over()) return;
  for (const rules::Unit& unit : state.units) {
    // The shown moves: a walking unit has spent its moves in the rules before it arrives.
    const TChar* shown = unit.player == state.turn ? game_.ShownUnit(unit.id) : nullptr;
    if (shown != nullptr && shown->MP <= 0) Put(spent_, kSpentPicture, shown->X, shown->Y);
  }
  if (const std::optional<int> selected = game_.SelectedId()) {
    const rules::Unit* unit = state.FindUnit(*selected);
    const TChar* shown = game_.ShownUnit(*selected);
    if (unit != nullptr && shown != nullptr) {
      const int colour = ColorIndex(state.players[static_cast<size_t>(unit->player)].color);
      Put(rings_[static_cast<size_t>(colour)], kRingPicturePrefix + std::to_string(colour), shown->X, shown->Y);
    }
  }
  for (const TCustomGame::TEffect& effect : game_.Effects()) {
    size_t slot = 0;  // each spell's picture has its lookup
    for (size_t i = 0; i < effects_.size(); ++i) {
      if (SameText(effect.shown->Name, rules::Numbers(static_cast<rules::Spell>(i)).picture)) slot = i;
    }
    Put(effects_[slot], effect.shown->Name, effect.shown->X, effect.shown->Y, effect.pattern);
  }
  if (game_.Walking()) return;
  if (game_.ChosenSpell()) {
    for (int id : game_.SpellTargets()) {
      if (const rules::Unit* target = state.FindUnit(id)) Put(target_, kTargetPicture, target->cell.x, target->cell.y);
    }
    return;
  }
  for (int id : game_.SelectedTargets()) {
    if (const rules::Unit* target = state.FindUnit(id)) Put(target_, kTargetPicture, target->cell.x, target->cell.y);
  }
  if (const std::optional<rules::Cell> cursor = game_.CursorCell()) {
    const std::vector<rules::Cell> path = game_.SelectedReach().PathTo(*cursor);
    for (size_t i = 0; i < path.size(); ++i) {
      if (i + 1 < path.size()) {
        Put(path_, kPathPicture, path[i].x, path[i].y);
      } else {
        Put(path_end_, kPathEndPicture, path[i].x, path[i].y);
      }
    }
  }
}

void TMapOverlay::DrawOverList(TDirectDrawSurface* surface, std::vector<TRect>& drawn) {
  TTarvelEngine* engine = game_.Engine();
  if (surface == nullptr || engine == nullptr || (game_.Floats().empty() && game_.Notice().empty())) return;
  TCanvas& canvas = surface->Canvas();
  canvas.Font().Name = "Liberation Serif";
  canvas.Font().Height = -26;
  canvas.Font().Style = fsBold;
  canvas.Brush().Style = TBrushStyle::bsClear;
  canvas.SetBkMode(TRANSPARENT);
  const std::vector<TCustomGame::TFloat>& floats = game_.Floats();
  for (size_t i = 0; i < floats.size(); ++i) {
    const TCustomGame::TFloat& f = floats[i];
    // Numbers over the same cell (a blow and the healing it gave) stand one above the other.
    int above = 0;
    for (size_t j = 0; j < i; ++j) above += floats[j].cell == f.cell ? 1 : 0;
    const int width = canvas.TextWidth(f.text);
    const int x = (f.cell.x - engine->ViewLeft) * kCellPixels + (kCellPixels - width) / 2;
    const int y = (f.cell.y - engine->ViewTop) * kCellPixels - 10 - above * 24;
    OutlinedText(canvas, x, y, f.text, f.color);
    drawn.push_back(OutlinedTextRect(canvas, x, y, width, f.text));
  }
  if (!game_.Notice().empty()) {
    canvas.Font().Height = -18;
    const int width = canvas.TextWidth(game_.Notice());
    const int x = std::max(4, (surface->Width() - width) / 2);
    OutlinedText(canvas, x, surface->Height() - 34, game_.Notice(), RGB(250, 220, 140));
    drawn.push_back(OutlinedTextRect(canvas, x, surface->Height() - 34, width, game_.Notice()));
  }
  canvas.Release();
}

}  // namespace tarvel
