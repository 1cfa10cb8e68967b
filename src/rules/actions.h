// Everything a player does in a custom game, as values: a human's input and a computer
// player's choice become the same Action, checked and carried out by the same functions, so
// neither can do what the rules do not allow. Apply changes the state at once and says what
// happened, step by step, for the game to show (walks, hits, chests, deaths).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/game_state.h"

namespace tarvel::rules {

enum class ActionKind {
  Step,     // one cell towards a neighbour (Direction): a move, or an attack on an enemy there
  MoveTo,   // walk the cheapest path to a cell in reach
  Attack,   // attack the unit targetId within range
  Cast,     // the hero casts spell on target
  EndTurn,  // the turn passes to the next undefeated seat
  Undo,     // take back the last move of this turn
};

struct Action {
  ActionKind kind = ActionKind::EndTurn;
  int unitId = 0;
  Cell target;        // Step: unit's cell + the direction; MoveTo and Cast: the cell
  int targetId = 0;   // Attack: the unit attacked
  Spell spell = Spell::Fireball;
  friend bool operator==(const Action&, const Action&) = default;
};

Action StepAction(int unitId, Cell to);
Action MoveAction(int unitId, Cell to);
Action AttackAction(int unitId, int targetId);
Action CastAction(int heroId, Spell spell, Cell target);
Action EndTurnAction();
Action UndoAction();

// One blow of a fight.
struct Hit {
  int attackerId = 0;
  int targetId = 0;
  int damage = 0;
  int healed = 0;         // a necromancer's own healing from the blow
  bool killed = false;    // the target left the map
  bool strikeBack = false;
  friend bool operator==(const Hit&, const Hit&) = default;
};

struct ActionResult {
  bool done = false;
  std::string refusal;         // why it was refused, for the player (empty when done)
  std::vector<Cell> walked;    // the cells the unit stepped into, in order (a walk may stop short)
  bool stoppedByUnseen = false;  // the walk met a unit its player could not see
  std::vector<Hit> hits;
  std::optional<Cell> chestOpened;
  std::optional<Spell> cast;
  std::optional<Cell> castAt;
  int spellAmount = 0;         // damage or healing of the spell
  std::vector<int> removedUnits;     // ids of units that left the map (killed, or their player defeated)
  std::vector<int> defeatedPlayers;  // seats defeated by this action
  bool turnPassed = false;     // EndTurn: the next seat's turn has begun
  bool dayBegan = false;
  bool gameWon = false;        // the state's winner is now set
};

// Whether the current player may do the action now; the refusal's text when not. Never
// changes the state.
std::optional<std::string> Refusal(const GameState& state, const Action& action);
// Carries the action out when it is allowed (result.done), else changes nothing and gives the
// refusal. Only the current player's units act; nothing happens once the game is won.
ActionResult Apply(GameState& state, const Action& action);

// Begins the turn of state.turn: full MP (none for a frozen unit), the hero's mana, druids'
// healing, spells and undo cleared, sight updated. NewGame and EndTurn call it.
void StartTurn(GameState& state);

// Units of the current player that could still move or attack.
bool HasMovesLeft(const GameState& state);
// The current player's units in seat order of the unit list, its hero first.
std::vector<int> UnitsOf(const GameState& state, int seat);

}  // namespace tarvel::rules
