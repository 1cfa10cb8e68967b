/*
 * Keeps the status windows in step with the engine's selected unit and current player. Full
 * updates draw the picture and then write the labels, while the drawers' OnDraw handlers repeat
 * only the picture part. Both routes end in DrawPicture, which compares a snapshot of its inputs
 * with the one stored for that drawer and redraws only on a difference. Each drawer has its own
 * stored snapshot, so the unit and the player do not disturb each other.
 */
#include "game/updater.h"

#include <string>

#include "controls/vsurf_drawer.h"
#include "draw/autosurf.h"
#include "draw/primitives.h"
#include "engine/character.h"
#include "engine/tarvel_engine.h"
#include "game/control_access.h"
#include "game/win_ctrl.h"
#include "platform/core/errors.h"
#include "platform/media/imagelist.h"

namespace tarvel {

namespace {

// Pair(7, 10) gives "7/10"; the values are not limited to the maximum.
std::string Pair(int32_t value, int32_t maximum) { return Format("%d/%d", value, maximum); }

}  // namespace

// The handlers capture this, so they are valid only while this updater exists. A drawer the layout
// lacks is simply not bound.
TUpdater::TUpdater(TWinCtrl* winCtrl, TTarvelEngine* engine) : WinCtrl(winCtrl), Engine(engine) {
  if (WinCtrl == nullptr) return;
  if (WinCtrl->SdUnit != nullptr) WinCtrl->SdUnit->OnDraw = [this](TVSurfDrawer*) { DrawUnit(); };
  if (WinCtrl->SdPlayer != nullptr) WinCtrl->SdPlayer->OnDraw = [this](TVSurfDrawer*) { DrawPlayer(); };
}

// The early exits leave last untouched. Without an engine or image list there is no picture, and
// the content is just filled with the background.
bool TUpdater::DrawPicture(TVSurfDrawer* drawer, TColor background, const std::string& name, TDrawnPicture& last) {
  if (drawer == nullptr || drawer->Content() == nullptr) return false;
  TDirectDrawSurface* surface = drawer->Content()->Surface();
  if (surface == nullptr) return false;
  TCustomDXImageList* images = Engine != nullptr ? Engine->ImageList : nullptr;
  TPictureCollectionItem* picture = images != nullptr ? last.picture.Find(images->Items(), name) : nullptr;
  // The picture keeps these settings: from now on it is drawn through black everywhere,
  // also on the map (set before the comparison: they change the pattern's colour key).
  if (picture != nullptr) {
    picture->SetTransparent(true);
    picture->SetTransparentColor(clBlack);
  }
  // The handlers run every frame; the content is drawn again only when something it is
  // drawn from, or the content itself, changed since.
  TDrawnFrom now;
  now.surface_identity = surface->Identity();
  now.surface_revision = surface->Revision();
  now.background = background;
  now.name = name;
  now.images_revision = images != nullptr ? images->Items().Revision() : 0;
  now.picture = picture;
  const TDirectDrawSurface* pattern = picture != nullptr ? picture->PatternSurface() : nullptr;
  now.pattern_identity = pattern != nullptr ? pattern->Identity() : 0;
  now.pattern_revision = pattern != nullptr ? pattern->Revision() : 0;
  now.pattern_rect = picture != nullptr ? picture->PatternRect(0) : TRect{};
  // A missing picture is remembered too: the answer stays false without filling the surface again
  // each frame.
  if (now == last.from) return last.drawn;
  surface->Fill(ColorToPixel(surface, background));
  if (picture != nullptr) picture->StretchDraw(surface, surface->ClientRect(), 0);
  // Drawing changes the surface's own revision, so it is read again afterwards. If drawing took it
  // from 7 to 9, keeping 7 would make the next frame see a difference and redraw without end.
  now.surface_revision = surface->Revision();
  last.from = std::move(now);
  last.drawn = picture != nullptr;
  return last.drawn;
}

// Without a unit the drawer keeps what it last showed. A unit without an owner is drawn on black.
bool TUpdater::UpdateUnitPicture(TChar* unit) {
  if (unit == nullptr || WinCtrl == nullptr) return false;
  const TColor background = unit->Owner != nullptr ? unit->Owner->Color : clBlack;
  return DrawPicture(WinCtrl->SdUnit, background, unit->Name, unit_drawn_);
}

// True means there was a unit to show, not that the labels were found.
bool TUpdater::UpdateUnitLabels(TChar* unit) {
  if (unit == nullptr || WinCtrl == nullptr) return false;
  SetCaptionIn(WinCtrl->WinStatus1, "LAB_HP", Pair(unit->HP, unit->MaxHP));
  SetCaptionIn(WinCtrl->WinStatus1, "LAB_MANA", Pair(unit->Mana, unit->MaxMana));
  SetCaptionIn(WinCtrl->WinStatus1, "LAB_MP", Pair(unit->MP, unit->MaxMP));
  return true;
}

bool TUpdater::UpdateUnit(TChar* unit) { return UpdateUnitPicture(unit) && UpdateUnitLabels(unit); }

bool TUpdater::UpdatePlayerPicture(TPlayer* player) {
  if (player == nullptr || WinCtrl == nullptr) return false;
  return DrawPicture(WinCtrl->SdPlayer, player->Color, player->Name, player_drawn_);
}

bool TUpdater::UpdatePlayerLabels(TPlayer* player) {
  if (player == nullptr || WinCtrl == nullptr) return false;
  const int n = player->UnitCount();
  // The count includes the player, so with n = 5 the label reads "4/5".
  SetCaptionIn(WinCtrl->WinStatus2, "LAB_UNITS", Pair(n - 1, n));
  SetCaptionIn(WinCtrl->WinStatus2, "LAB_MANA", Pair(player->Mana, player->MaxMana));
  SetCaptionIn(WinCtrl->WinStatus2, "LAB_HP", Pair(player->HP, player->MaxHP));
  return true;
}

bool TUpdater::UpdatePlayer(TPlayer* player) { return UpdatePlayerPicture(player) && UpdatePlayerLabels(player); }

// Without a selected unit, or when its picture fails, the player window is not refreshed by this
// call.
bool TUpdater::UpdateAll() {
  if (Engine == nullptr) return false;
  return UpdateUnit(Engine->Selected) && UpdatePlayer(Engine->CurrentPlayer);
}

void TUpdater::DrawUnit() {
  if (Engine != nullptr) UpdateUnitPicture(Engine->Selected);
}

void TUpdater::DrawPlayer() {
  if (Engine != nullptr) UpdatePlayerPicture(Engine->CurrentPlayer);
}

}  // namespace tarvel
