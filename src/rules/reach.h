// Where a unit can go this turn and what it can attack, as its player knows the map: cheapest
// paths over the terrain's step costs, blocked by the map's edge, obstacles and other units,
// and ending at a cell next to an enemy (zone of control). Under the fog of war only what the
// unit's player sees counts: cells never seen are out of reach, unseen units do not block.
#pragma once

#include <vector>

#include "rules/game_state.h"

namespace tarvel::rules {

struct ReachCell {
  Cell cell;
  int cost = 0;  // movement points the cheapest path spends
  friend bool operator==(const ReachCell&, const ReachCell&) = default;
};

class Reach {
 public:
  // Nothing in reach.
  Reach() = default;
  // The reach of the unit this turn (empty for a unit that is gone, has no MP or is not the
  // current player's).
  Reach(const GameState& state, int unitId);
  // The same, into this object's memory (no allocation once it has held a reach as large).
  void Compute(const GameState& state, int unitId);

  // The cells it can walk to, its own cell left out, in a stable order (by cost, then y, then x).
  const std::vector<ReachCell>& Cells() const { return cells_; }
  bool Contains(Cell c) const;
  // The cost to the cell; -1 when out of reach.
  int CostTo(Cell c) const;
  // The cells of the cheapest path from the unit's cell to c, the unit's cell left out and c
  // last; empty when c is out of reach. Of paths that cost the same, always the same one.
  std::vector<Cell> PathTo(Cell c) const;

 private:
  // The slot of the window's cell (x, y): rows of stride_ bytes with a blocked border all
  // round, so that a step needs no bounds check and whole rows relax at once.
  size_t Slot(int x, int y) const { return static_cast<size_t>((y + 1) * stride_ + x + 1); }

  // Implementation's choice: a window of the map around the unit, a byte a cell.
  Cell origin_;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  int reachMp_ = 0;
  Cell start_;
  std::vector<uint8_t> cost_;   // the cheapest cost so far; kFar where none
  std::vector<uint8_t> next_;   // the costs of the round being worked out
  std::vector<uint8_t> steps_;  // what a step into the cell costs; kFar where blocked
  std::vector<uint8_t> holds_;  // kFar where entering ends the move (next to an enemy), else 0
  std::vector<ReachCell> eyes_;  // under fog: the player's units and how far each sees
  std::vector<ReachCell> cells_;
};

// The enemies the unit can attack now: alive, seen by its player, within its range along the
// grid; empty when it may not attack (no MP, cast this turn, not the current player's).
std::vector<int> AttackTargets(const GameState& state, int unitId);

// Whether an enemy of the seat that the seat sees stands next to the cell.
bool NextToSeenEnemy(const GameState& state, int seat, Cell c);
// Whether the unit's movement has ended this turn: it moved into a cell next to an enemy
// (it stands next to one it sees and has spent movement points). It may still attack.
bool MovementEnded(const GameState& state, const Unit& unit);
// Whether the unit may act now: on the map, the current player's, the game not over.
bool MayAct(const GameState& state, const Unit* unit);

}  // namespace tarvel::rules
