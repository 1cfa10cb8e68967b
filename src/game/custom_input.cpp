// The player's keys and clicks in a custom game, turned into the rules' actions.
#include "controls/vsurf_drawer.h"
#include "engine/character.h"
#include "engine/tarvel_engine.h"
#include "game/custom_game.h"

namespace tarvel {

namespace {

// The neighbour an arrow key points at; nullopt for another key.
std::optional<rules::Cell> ArrowTarget(uint16_t key, rules::Cell from) {
  switch (key) {
    case VK_LEFT: return rules::Cell{from.x - 1, from.y};
    case VK_UP: return rules::Cell{from.x, from.y - 1};
    case VK_RIGHT: return rules::Cell{from.x + 1, from.y};
    case VK_DOWN: return rules::Cell{from.x, from.y + 1};
    default: return std::nullopt;
  }
}

}  // namespace

void TCustomGame::HandleInput(const TVMSG& msg) {
  if (!active_ || engine_ == nullptr) return;
  if (msg.Code != VM_KEYDOWN && msg.Code != VM_MOUSEDOWN) return;
  if (InputAllowed && !InputAllowed()) return;
  if (walk_.Walking()) {
    // Input waits for the walk; a click or Escape shows the rest of it at once.
    if (msg.Code == VM_MOUSEDOWN || msg.Key == VK_ESCAPE) FinishWalk();
    return;
  }
  if (msg.Code == VM_MOUSEDOWN) {
    TVSurfDrawer* view = engine_->MapView;
    if (view == nullptr || !view->MouseIn() || !view->ContainsCursor()) return;
    const TRect screen = view->GetScreenRect();
    const rules::Cell cell{(msg.X - screen.Left) / kCellPixels + engine_->ViewLeft,
                           (msg.Y - screen.Top) / kCellPixels + engine_->ViewTop};
    const bool right = msg.WinMsg.message == WM_RBUTTONDOWN;
    if (spell_) {
      // A chosen spell: a click casts it at the cell, a right-click lets it go.
      const std::optional<int> hero = SelectedId();
      const rules::Spell spell = *spell_;
      if (right || !hero || !state_.InMap(cell)) {
        ChooseSpell(std::nullopt);
      } else {
        Act(rules::CastAction(*hero, spell, cell));
      }
      return;
    }
    if (!right && HumanTurn() && state_.InMap(cell)) {
      const rules::Unit* there = state_.UnitAt(cell);
      const std::optional<int> selected = SelectedId();
      if (there != nullptr && there->player == state_.turn) {
        Select(there->id, false);
        return;
      }
      if (selected && SelectedReach().Contains(cell)) {
        Act(rules::MoveAction(*selected, cell));
        return;
      }
      if (selected && there != nullptr) {
        for (int target : SelectedTargets()) {
          if (target == there->id) {
            Act(rules::AttackAction(*selected, target));
            return;
          }
        }
      }
    }
    engine_->CenterOn(Point(cell.x, cell.y));
    Changed();
    return;
  }
  if (!HumanTurn()) return;
  if (msg.Key >= '1' && msg.Key <= '3') {
    ChooseSpell(static_cast<rules::Spell>(msg.Key - '1'));
    return;
  }
  if (msg.Key == VK_ESCAPE) {
    ChooseSpell(std::nullopt);
    return;
  }
  const std::optional<int> selected = SelectedId();
  const rules::Unit* unit = selected ? state_.FindUnit(*selected) : nullptr;
  if (unit != nullptr) {
    if (const std::optional<rules::Cell> to = ArrowTarget(msg.Key, unit->cell)) {
      const int id = unit->id;
      Act(rules::StepAction(id, *to));
      // The view follows a unit that walks out of its middle part.
      if (const TChar* shown = ShownUnit(id)) {
        const TSize view = engine_->ViewSize();
        if (shown->X <= engine_->ViewLeft || shown->Y <= engine_->ViewTop || shown->X >= engine_->ViewLeft + view.cx - 1 ||
            shown->Y >= engine_->ViewTop + view.cy - 1) {
          engine_->CenterOn(Point(shown->X, shown->Y));
        }
      }
      return;
    }
  }
  const bool shift = (msg.Shift & ssShift) != 0;
  const bool ctrl = (msg.Shift & ssCtrl) != 0;
  switch (msg.Key) {
    case 'E':
      if (OnEndTurnAsked) OnEndTurnAsked();
      break;
    case 'N':
      SelectWithMovesLeft(shift ? -1 : +1);
      break;
    case 'U':
      Act(rules::UndoAction());
      break;
    case 'Z':
      if (ctrl) Act(rules::UndoAction());
      break;
    case 'H':
      CenterOnHero();
      break;
    default:
      break;
  }
}

}  // namespace tarvel
