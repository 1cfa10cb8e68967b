// A custom game as the player sees it: the rules' state (rules/) shown through the engine's
// own objects (a TTerrain per cell, a TMapObject per tree, boulder and chest, a TPlayer per
// hero, a TChar per unit), the player's input turned into the rules' actions, and what an
// action did shown: walks step by step, the damage of a fight over its target, notices.
//
// The rules' state is the truth. An action changes it at once; the shown objects follow it,
// only the walking unit lagging behind on its path until its walk is shown (or cut short by a
// click or Escape). So nothing the player does during a walk or a fight can leave a unit
// between cells, two units in a cell, or a dead unit on the map.
//
// The seam for what comes on top (computer players, saves): Act applies an action for whoever
// acts and shows its result; OnTurnBegins tells that a seat's turn began; ShowNotice puts a
// short text over the map; Load shows a state read from elsewhere with its selection and view.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/vmsg.h"
#include "game/map_overlay.h"
#include "game/walk_animation.h"
#include "platform/core/types.h"
#include "rules/actions.h"
#include "rules/game_state.h"
#include "rules/reach.h"
#include "rules/setup.h"

namespace tarvel {

class TChar;
class TPlayer;
class TSpellFX;
class TTarvelEngine;

class TCustomGame {
 public:
  // Shows the game on the engine (not owned; it outlives this object).
  explicit TCustomGame(TTarvelEngine* engine);
  ~TCustomGame();
  TCustomGame(const TCustomGame&) = delete;
  TCustomGame& operator=(const TCustomGame&) = delete;

  // A new game from the setup: the engine loads its pictures (the platform's error when it
  // cannot) and shows the game, seat 0's hero selected and in the view's middle.
  void Begin(const rules::GameSetup& setup);
  // Shows a state read from elsewhere (a saved game): selectedId the selected unit (the
  // current player's hero when absent or gone), view the view's origin (centred on the
  // selection when absent). OnTurnBegins is not called: the turn goes on.
  void Load(rules::GameState state, std::optional<int> selectedId, std::optional<TPoint> view);
  // Tells OnTurnBegins about the seat whose turn it is: for the first turn of a new or loaded
  // game, once the game's windows are shown (later turns are told as they begin).
  void AnnounceTurn();
  // The engine is about to drop the map: forget every shown object.
  void End();
  bool Active() const { return active_; }

  const rules::GameState& State() const { return state_; }
  // Applies the action for whoever acts and shows what it did; a refusal is shown as a
  // notice. The walk of an earlier action is shown to its end first.
  rules::ActionResult Act(const rules::Action& action);
  // A text shown over the map for a moment (a refusal, a computer player's doing).
  void ShowNotice(const std::string& text);

  // After a seat's turn began and the view went to its hero (also the first turn of a game).
  std::function<void(int seat)> OnTurnBegins;
  // Once, when an action decided the game.
  std::function<void(int winner)> OnGameWon;
  // E or the Realm window's End turn: the game decides whether to ask first.
  std::function<void()> OnEndTurnAsked;
  // Whether the player's input is for the map now (no window over the game asks something).
  std::function<bool()> InputAllowed;

  // Pointer and keyboard input of the game's global handler.
  void HandleInput(const TVMSG& msg);
  // Advances what is being shown to the clock (milliseconds of the game's clock); called every
  // frame before painting. True when something shown changed.
  bool Tick(uint32_t now);
  // A walk, the damage of a fight or a spell's effect is being shown.
  bool Animating() const { return walk_.Walking() || !floats_.empty() || !effects_.empty(); }
  // Milliseconds until what is shown changes by itself (the next step of a walk, the end of
  // a fight's numbers or of a notice); -1 when nothing will. For a loop that rests while
  // nothing changes.
  int NextDueIn(uint32_t now) const;
  // A walk is being shown: input waits.
  bool Walking() const { return walk_.Walking(); }
  // Shows the rest of a walk at once.
  void FinishWalk();

  // The selected unit's id, if it is on the map.
  std::optional<int> SelectedId() const;
  void Select(int unitId, bool center);
  // The next (previous) unit of the current player with moves left, after the selected one.
  void SelectWithMovesLeft(int direction);
  void CenterOnHero();
  // The current player's reach of the selected unit (empty for another's unit or none).
  const rules::Reach& SelectedReach();
  // The enemies the selected unit can attack now.
  const std::vector<int>& SelectedTargets();
  // The spell the selected hero is to cast at the next click (1, 2, 3 or the spell buttons);
  // choosing it again, Escape or a right-click lets it go.
  std::optional<rules::Spell> ChosenSpell() const { return spell_; }
  void ChooseSpell(std::optional<rules::Spell> spell);
  // The selected unit is a hero of the player whose turn it is, at the controls.
  bool HeroSelected() const;
  // The units the chosen spell may be cast at now.
  std::vector<int> SpellTargets() const;

  // A spell's effect on the map: its TSpellFX plays the picture's patterns, about ten a
  // second, then leaves.
  struct TEffect {
    TSpellFX* shown = nullptr;  // owned by the engine
    int pattern = 0;
    uint32_t next = 0;          // when the next pattern shows
  };
  const std::vector<TEffect>& Effects() const { return effects_; }

  // The cell under the cursor on the map view, if any.
  std::optional<rules::Cell> CursorCell() const;

  // The shown object of a unit, and the unit of a shown object.
  TChar* ShownUnit(int unitId) const;
  std::optional<int> UnitOf(const TChar* shown) const;
  TPlayer* ShownPlayer(int seat) const;
  TTarvelEngine* Engine() const { return engine_; }

  // The current player is a human at the controls (not a computer player).
  bool HumanTurn() const;
  // The seat whose sight the map shows: the human whose turn it is, or during a computer's
  // turn the human who played last.
  int Viewer() const { return viewer_; }
  // The viewer's sight, one value a cell (rules/sight.h); every cell in sight without fog.
  const std::vector<uint8_t>& Sight() const;
  // Whether the viewer sees the cell now.
  bool InSight(rules::Cell cell) const;
  // The thing the viewer's map shows in the cell: what stands there where it sees now (or
  // without fog), what it saw there last where it does not (a chest opened out of its sight
  // still shows until it looks again), nothing where it never looked.
  rules::Thing ShownThing(rules::Cell cell) const;
  // Rises each time the state or the selection changed what the overlay shows.
  uint64_t Revision() const { return revision_; }
  // Rises each time anything of the game that the map shows changed: besides Revision, a
  // walk's step, an effect's pattern, the numbers over the map and the notice. The cursor is
  // not counted (the overlay follows it itself).
  uint64_t ShownRevision() const { return shown_revision_; }

  // What is shown over the map for a moment.
  struct TFloat {
    rules::Cell cell;
    std::string text;
    uint32_t until = 0;  // on the game's clock
    TColor color = clWhite;
  };
  const std::vector<TFloat>& Floats() const { return floats_; }
  const std::string& Notice() const { return notice_; }

 private:
  // The engine's objects for the whole state (inside the engine's Start or a Load).
  void BuildShown();
  // The shown objects follow the state: values, places (the walking unit excepted), units
  // gone; the current player and the status windows.
  void Sync();
  // A seat's turn began: its hero selected, the view on it, the callback.
  void TurnBegan();
  void ShowResult(const rules::ActionResult& result, const rules::Unit& before);
  void Changed() {
    ++revision_;
    ++shown_revision_;
    reach_valid_ = false;
  }
  uint32_t Now() const;

  TTarvelEngine* engine_;  // not owned
  rules::GameState state_;
  bool active_ = false;
  std::unordered_map<int, TChar*> shown_;    // unit id -> its object (owned by the engine)
  std::unordered_map<const TChar*, int> ids_;  // and back
  std::vector<TPlayer*> players_;            // by seat; nullptr for a defeated seat
  TWalkAnimation walk_;
  std::vector<TFloat> floats_;
  std::vector<TEffect> effects_;
  std::optional<rules::Spell> spell_;
  bool spell_notice_ = false;  // the notice is the chosen spell's prompt
  std::string notice_;
  uint32_t notice_until_ = 0;
  uint64_t revision_ = 1;
  uint64_t shown_revision_ = 1;
  // The selected unit's reach and targets, made again when the state or selection changed.
  bool reach_valid_ = false;
  int reach_unit_ = 0;
  rules::Reach reach_;
  std::vector<int> targets_;
  int viewer_ = 0;
  mutable std::vector<uint8_t> sight_;        // Sight(), made again when it may have changed
  mutable uint64_t sight_revision_ = 0;
  mutable int sight_viewer_ = -1;
  TMapOverlay overlay_;
  // The engine's map size before the game took it over, given back when the game ends.
  bool size_taken_ = false;
  TSize shown_over_size_{0, 0};
};

}  // namespace tarvel
