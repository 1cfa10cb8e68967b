#include "game/custom_game.h"

#include <utility>

#include "controls/control_host.h"
#include "controls/vsurf_drawer.h"
#include "engine/character.h"
#include "engine/tarvel_engine.h"
#include "engine/eng_obj.h"
#include "engine/terrain.h"
#include "platform/system/application.h"
#include "platform/system/winapi.h"
#include "platform/core/strings.h"
#include "rules/sight.h"
#include "rules/spells.h"

namespace tarvel {

namespace {

const char* TerrainPicture(rules::Terrain terrain) {
  switch (terrain) {
    case rules::Terrain::Dirt: return "DIRT";
    case rules::Terrain::RockySand: return "ROCKYSAND";
    case rules::Terrain::Grass: break;
  }
  return "GRASS";
}

// How long the damage of a fight and a notice stay over the map.
constexpr uint32_t kFloatMs = 900;
constexpr uint32_t kNoticeMs = 1800;
// A spell's effect shows each of its picture's patterns this long.
constexpr uint32_t kEffectPatternMs = 100;
constexpr int kEffectPatterns = 4;

}  // namespace

TCustomGame::TCustomGame(TTarvelEngine* engine) : engine_(engine), overlay_(*this) {}

TCustomGame::~TCustomGame() {
  if (engine_ != nullptr && engine_->Layers == &overlay_) engine_->Layers = nullptr;
}

uint32_t TCustomGame::Now() const { return GetTickCount(); }

void TCustomGame::Begin(const rules::GameSetup& setup) {
  End();
  state_ = rules::NewGame(setup);
  Load(std::move(state_), std::nullopt, std::nullopt);
}

void TCustomGame::Load(rules::GameState state, std::optional<int> selectedId, std::optional<TPoint> view) {
  End();
  state_ = std::move(state);
  viewer_ = 0;
  for (size_t seat = state_.players.size(); seat-- > 0;) {
    if (state_.players[seat].human) viewer_ = static_cast<int>(seat);
  }
  if (static_cast<size_t>(state_.turn) < state_.players.size() && state_.players[static_cast<size_t>(state_.turn)].human) {
    viewer_ = state_.turn;
  }
  if (engine_ == nullptr) return;
  if (engine_->Loaded) engine_->Unload();
  active_ = true;
  engine_->Layers = &overlay_;
  try {
    engine_->Start([this] { BuildShown(); });
  } catch (...) {
    End();
    throw;
  }
  const rules::Unit* hero = state_.players.empty() ? nullptr : state_.Hero(state_.turn);
  const rules::Unit* chosen = selectedId ? state_.FindUnit(*selectedId) : nullptr;
  if (chosen == nullptr) chosen = hero;
  if (chosen != nullptr) Select(chosen->id, !view.has_value());
  if (view) {
    engine_->ViewLeft = view->X;
    engine_->ViewTop = view->Y;
  }
  Sync();
}

void TCustomGame::End() {
  walk_ = TWalkAnimation();
  floats_.clear();
  effects_.clear();  // their objects go with the engine's map
  spell_.reset();
  notice_.clear();
  shown_.clear();
  ids_.clear();
  players_.clear();
  if (engine_ != nullptr && engine_->Layers == &overlay_) engine_->Layers = nullptr;
  // The demonstration builds its map of the engine's own size.
  if (engine_ != nullptr && size_taken_) {
    engine_->MapWidth = shown_over_size_.cx;
    engine_->MapHeight = shown_over_size_.cy;
  }
  size_taken_ = false;
  active_ = false;
  Changed();
}

void TCustomGame::AnnounceTurn() {
  if (!active_ || state_.Over()) return;
  if (HumanTurn()) viewer_ = state_.turn;
  Changed();
  if (OnTurnBegins) OnTurnBegins(state_.turn);
}

const std::vector<uint8_t>& TCustomGame::Sight() const {
  if (sight_revision_ != revision_ || sight_viewer_ != viewer_ || sight_.size() != state_.terrain.size()) {
    sight_ = static_cast<size_t>(viewer_) < state_.players.size() ? rules::SightOf(state_, viewer_)
                                                                   : std::vector<uint8_t>(state_.terrain.size(), rules::kInSight);
    sight_revision_ = revision_;
    sight_viewer_ = viewer_;
  }
  return sight_;
}

bool TCustomGame::InSight(rules::Cell cell) const {
  if (!state_.fog) return true;
  if (!state_.InMap(cell)) return false;
  return Sight()[static_cast<size_t>(state_.Index(cell))] == rules::kInSight;
}

rules::Thing TCustomGame::ShownThing(rules::Cell cell) const {
  if (!state_.InMap(cell)) return rules::Thing::None;
  const size_t i = static_cast<size_t>(state_.Index(cell));
  if (!state_.fog || static_cast<size_t>(viewer_) >= state_.players.size() || InSight(cell)) return state_.things[i];
  const std::vector<rules::Thing>& remembered = state_.players[static_cast<size_t>(viewer_)].remembered;
  return i < remembered.size() ? remembered[i] : rules::Thing::None;
}

void TCustomGame::BuildShown() {
  if (!size_taken_) shown_over_size_ = TSize{engine_->MapWidth, engine_->MapHeight};
  size_taken_ = true;
  engine_->MapWidth = state_.width;
  engine_->MapHeight = state_.height;
  for (int y = 0; y < state_.height; ++y) {
    for (int x = 0; x < state_.width; ++x) {
      const rules::Cell cell{x, y};
      engine_->AddObject(new TTerrain(engine_, TerrainPicture(state_.TerrainAt(cell)), Point(x, y)));
      const rules::Thing thing = state_.ThingAt(cell);
      if (thing != rules::Thing::None) engine_->AddObject(new TMapObject(engine_, rules::ThingName(thing), Point(x, y)));
    }
  }
  // The heroes first, in seat order, so that the engine's players are the seats.
  players_.assign(state_.players.size(), nullptr);
  for (size_t seat = 0; seat < state_.players.size(); ++seat) {
    const rules::Unit* hero = state_.Hero(static_cast<int>(seat));
    if (hero == nullptr) continue;
    auto* player = new TPlayer(engine_, rules::UnitPicture(*hero), Point(hero->cell.x, hero->cell.y));
    player->Color = state_.players[seat].color;
    engine_->AddObject(player);
    players_[seat] = player;
    shown_[hero->id] = player;
    ids_[player] = hero->id;
  }
  for (const rules::Unit& unit : state_.units) {
    if (shown_.count(unit.id) != 0) continue;
    TPlayer* owner = static_cast<size_t>(unit.player) < players_.size() ? players_[static_cast<size_t>(unit.player)] : nullptr;
    auto* shown = new TChar(engine_, owner, rules::UnitPicture(unit), Point(unit.cell.x, unit.cell.y));
    engine_->AddObject(shown);
    shown_[unit.id] = shown;
    ids_[shown] = unit.id;
  }
  engine_->CurrentPlayer = ShownPlayer(state_.turn);
  engine_->Selected = engine_->CurrentPlayer;
  Sync();
}

void TCustomGame::Sync() {
  if (engine_ == nullptr || !active_) return;
  const bool walking = walk_.Walking();
  for (auto it = shown_.begin(); it != shown_.end();) {
    const rules::Unit* unit = state_.FindUnit(it->first);
    TChar* shown = it->second;
    if (unit == nullptr) {
      // Gone from the map: killed, or its player defeated.
      for (TPlayer*& player : players_) {
        if (player == shown) player = nullptr;
      }
      it = shown_.erase(it);
      ids_.erase(shown);
      engine_->RemoveObject(shown);
      continue;
    }
    const bool moving = walking && walk_.UnitId() == unit->id;
    shown->HP = unit->hp;
    shown->MaxHP = unit->maxHp;
    shown->Mana = unit->mana;
    shown->MaxMana = unit->maxMana;
    shown->MaxMP = unit->maxMp;
    if (!moving) {
      shown->MP = unit->mp;
      shown->X = unit->cell.x;
      shown->Y = unit->cell.y;
    }
    ++it;
  }
  // A thing the rules took off the map (an opened chest) leaves it.
  std::vector<TEngObj*> gone;
  for (int i = 0; i < engine_->MapObjects.Count(); ++i) {
    auto* thing = engine_->MapObjects.ItemAs<TMapObject>(i);
    const rules::Cell cell{thing != nullptr ? thing->X : -1, thing != nullptr ? thing->Y : -1};
    if (thing != nullptr && (!state_.InMap(cell) || !SameText(thing->Name, rules::ThingName(state_.ThingAt(cell))))) {
      gone.push_back(thing);
    }
  }
  for (TEngObj* thing : gone) engine_->RemoveObject(thing);
  // Once the game is decided the winner is shown, whoever's turn it was.
  engine_->CurrentPlayer = ShownPlayer(state_.winner.value_or(state_.turn));
  if (engine_->Selected == nullptr && engine_->CurrentPlayer != nullptr) engine_->Selected = engine_->CurrentPlayer;
  engine_->UpdateStatus();
}

TChar* TCustomGame::ShownUnit(int unitId) const {
  const auto found = shown_.find(unitId);
  return found != shown_.end() ? found->second : nullptr;
}

std::optional<int> TCustomGame::UnitOf(const TChar* shown) const {
  const auto found = shown != nullptr ? ids_.find(shown) : ids_.end();
  if (found == ids_.end()) return std::nullopt;
  return found->second;
}

TPlayer* TCustomGame::ShownPlayer(int seat) const {
  return seat >= 0 && static_cast<size_t>(seat) < players_.size() ? players_[static_cast<size_t>(seat)] : nullptr;
}

bool TCustomGame::HumanTurn() const {
  return active_ && !state_.Over() && static_cast<size_t>(state_.turn) < state_.players.size() &&
         state_.players[static_cast<size_t>(state_.turn)].human;
}

std::optional<int> TCustomGame::SelectedId() const {
  return engine_ != nullptr ? UnitOf(engine_->Selected) : std::nullopt;
}

void TCustomGame::Select(int unitId, bool center) {
  TChar* shown = ShownUnit(unitId);
  if (shown == nullptr || engine_ == nullptr) return;
  engine_->Selected = shown;
  if (center) engine_->CenterOn(Point(shown->X, shown->Y));
  Changed();
  engine_->UpdateStatus();
}

void TCustomGame::SelectWithMovesLeft(int direction) {
  const std::vector<int> units = rules::UnitsOf(state_, state_.turn);
  if (units.empty()) return;
  const std::optional<int> selected = SelectedId();
  int start = -1;
  for (size_t i = 0; i < units.size(); ++i) {
    if (selected && units[i] == *selected) start = static_cast<int>(i);
  }
  const int count = static_cast<int>(units.size());
  const int base = start >= 0 ? start : (direction > 0 ? -1 : count);
  for (int step = 1; step <= count; ++step) {
    const int i = ((base + direction * step) % count + count) % count;
    const rules::Unit* unit = state_.FindUnit(units[static_cast<size_t>(i)]);
    if (unit != nullptr && unit->mp > 0) {
      Select(unit->id, true);
      return;
    }
  }
  ShowNotice("No unit has moves left");
}

bool TCustomGame::HeroSelected() const {
  const std::optional<int> id = SelectedId();
  const rules::Unit* unit = id ? state_.FindUnit(*id) : nullptr;
  return HumanTurn() && unit != nullptr && unit->kind == rules::UnitKind::Hero && unit->player == state_.turn;
}

void TCustomGame::ChooseSpell(std::optional<rules::Spell> spell) {
  if (spell && (!HeroSelected() || spell_ == spell)) spell.reset();
  if (spell_ == spell) return;
  spell_ = spell;
  if (!spell_ && spell_notice_) notice_.clear();  // the prompt goes with its spell
  spell_notice_ = false;
  if (spell_) {
    const rules::SpellNumbers& n = rules::Numbers(*spell_);
    static constexpr const char* kNames[] = {"Fireball", "Frost", "Healing"};
    ShowNotice(std::string(kNames[static_cast<int>(*spell_)]) + " (" + std::to_string(n.mana) + " mana, range " +
               std::to_string(n.range) + "): choose a target");
    spell_notice_ = true;
  }
  Changed();
}

std::vector<int> TCustomGame::SpellTargets() const {
  const std::optional<int> id = SelectedId();
  if (!spell_ || !id) return {};
  return rules::SpellTargets(state_, *id, *spell_);
}

void TCustomGame::CenterOnHero() {
  const rules::Unit* hero = state_.players.empty() ? nullptr : state_.Hero(state_.turn);
  if (hero != nullptr && engine_ != nullptr) {
    engine_->CenterOn(Point(hero->cell.x, hero->cell.y));
    Changed();
  }
}

const rules::Reach& TCustomGame::SelectedReach() {
  const std::optional<int> selected = SelectedId();
  const int id = selected.value_or(0);
  if (!reach_valid_ || reach_unit_ != id) {
    reach_unit_ = id;
    reach_valid_ = true;
    if (selected && !state_.Over()) {
      reach_ = rules::Reach(state_, id);
      targets_ = rules::AttackTargets(state_, id);
    } else {
      reach_ = rules::Reach();
      targets_.clear();
    }
  }
  return reach_;
}

const std::vector<int>& TCustomGame::SelectedTargets() {
  SelectedReach();
  return targets_;
}

std::optional<rules::Cell> TCustomGame::CursorCell() const {
  if (engine_ == nullptr || engine_->MapView == nullptr || !active_) return std::nullopt;
  const TVSurfDrawer* view = engine_->MapView;
  IControlHost* host = view->Host();
  if (host == nullptr || !view->Visible() || !view->IsUnderCursor()) return std::nullopt;
  const TPoint p = host->ScreenToDisplay(Application.CursorPos());
  const TRect screen = view->GetScreenRect();
  if (!PtInRect(screen, p)) return std::nullopt;
  const rules::Cell cell{(p.X - screen.Left) / kCellPixels + engine_->ViewLeft,
                         (p.Y - screen.Top) / kCellPixels + engine_->ViewTop};
  if (!state_.InMap(cell)) return std::nullopt;
  return cell;
}

rules::ActionResult TCustomGame::Act(const rules::Action& action) {
  if (!active_) {
    rules::ActionResult refused;
    refused.refusal = "No game is running";
    return refused;
  }
  FinishWalk();
  rules::Unit before;
  if (const rules::Unit* unit = state_.FindUnit(action.unitId)) before = *unit;
  // Where everyone stood, for the damage shown over a unit the fight took off the map.
  std::unordered_map<int, rules::Cell> cells;
  for (const rules::Unit& unit : state_.units) cells[unit.id] = unit.cell;
  rules::ActionResult result = rules::Apply(state_, action);
  if (!result.done) {
    ShowNotice(result.refusal);
    return result;
  }
  Changed();
  ChooseSpell(std::nullopt);
  const uint32_t now = Now();
  const rules::Unit* walker = state_.FindUnit(action.unitId);
  if (walker != nullptr && result.walked.size() > 1) {
    // The rules moved the unit already; its object walks the path from where it stood.
    std::vector<TWalkAnimation::TStep> steps;
    int mp = before.mp;
    for (const rules::Cell& cell : result.walked) {
      mp -= rules::StepCost(state_.TerrainAt(cell));
      steps.push_back({cell, mp < walker->mp ? walker->mp : mp});
    }
    steps.back().mp = walker->mp;
    walk_.Start(walker->id, std::move(steps), now);
  }
  if (result.cast && result.castAt) {
    auto* effect = new TSpellFX(engine_, rules::Numbers(*result.cast).picture, Point(result.castAt->x, result.castAt->y));
    engine_->AddObject(effect);
    effects_.push_back({effect, 0, now + kEffectPatternMs});
    const bool heals = *result.cast == rules::Spell::Healing;
    if (result.spellAmount > 0) {
      floats_.push_back({*result.castAt, (heals ? "+" : "-") + std::to_string(result.spellAmount), now + kFloatMs,
                         heals ? RGB(120, 240, 120) : RGB(255, 96, 64)});
    }
  }
  if (result.chestOpened) floats_.push_back({*result.chestOpened, "Chest!", now + kFloatMs, RGB(255, 214, 90)});
  for (const rules::Hit& hit : result.hits) {
    const auto at = cells.find(hit.targetId);
    if (at != cells.end()) floats_.push_back({at->second, "-" + std::to_string(hit.damage), now + kFloatMs, RGB(255, 96, 64)});
    if (hit.healed > 0) {
      const auto from = cells.find(hit.attackerId);
      if (from != cells.end()) floats_.push_back({from->second, "+" + std::to_string(hit.healed), now + kFloatMs, RGB(120, 240, 120)});
    }
  }
  Sync();
  if (result.turnPassed) {
    walk_ = TWalkAnimation();
    Sync();
    const rules::Unit* hero = state_.Hero(state_.turn);
    // A computer player's hero only where the watching player sees it: the view going there
    // would tell where it stands under the fog.
    if (hero != nullptr && (HumanTurn() || InSight(hero->cell))) Select(hero->id, true);
    AnnounceTurn();
  }
  if (result.gameWon && state_.winner && OnGameWon) OnGameWon(*state_.winner);
  return result;
}

void TCustomGame::ShowNotice(const std::string& text) {
  notice_ = text;
  spell_notice_ = false;
  notice_until_ = Now() + kNoticeMs;
  Changed();
}

void TCustomGame::FinishWalk() {
  if (!walk_.Walking()) return;
  walk_.Due(Now(), true);
  Sync();
  Changed();
}

int TCustomGame::NextDueIn(uint32_t now) const {
  int due = walk_.NextDueIn(now);
  const auto sooner = [&due, now](uint32_t until) {
    const int32_t left = static_cast<int32_t>(until - now);
    const int ms = left < 0 ? 0 : left;
    if (due < 0 || ms < due) due = ms;
  };
  for (const TFloat& f : floats_) sooner(f.until);
  for (const TEffect& e : effects_) sooner(e.next);
  if (!notice_.empty()) sooner(notice_until_);
  return due;
}

bool TCustomGame::Tick(uint32_t now) {
  if (!active_) return false;
  bool changed = false;
  if (walk_.Walking()) {
    const std::vector<TWalkAnimation::TStep> due = walk_.Due(now);
    if (TChar* shown = ShownUnit(walk_.UnitId()); shown != nullptr && !due.empty()) {
      shown->X = due.back().cell.x;
      shown->Y = due.back().cell.y;
      shown->MP = due.back().mp;
      changed = true;
    }
    if (!walk_.Walking()) {
      Sync();
      Changed();
    } else if (changed && engine_ != nullptr) {
      engine_->UpdateStatus();
    }
  }
  for (TEffect& effect : effects_) {
    while (effect.pattern < kEffectPatterns && static_cast<int32_t>(now - effect.next) >= 0) {
      ++effect.pattern;
      effect.next += kEffectPatternMs;
      changed = true;
    }
  }
  for (TEffect& effect : effects_) {
    if (effect.pattern >= kEffectPatterns && engine_ != nullptr) engine_->RemoveObject(effect.shown);
  }
  std::erase_if(effects_, [](const TEffect& e) { return e.pattern >= kEffectPatterns; });
  const size_t floats = floats_.size();
  std::erase_if(floats_, [now](const TFloat& f) { return static_cast<int32_t>(now - f.until) >= 0; });
  if (floats_.size() != floats) changed = true;
  if (!notice_.empty() && static_cast<int32_t>(now - notice_until_) >= 0) {
    notice_.clear();
    changed = true;
  }
  if (changed) ++shown_revision_;
  return changed;
}

}  // namespace tarvel
