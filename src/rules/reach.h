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
  // The steps of Compute: the ground's step costs, the units' blocks and holds, the rounds
  // of relaxing the costs, the cells in reach in order.
  void MarkGround(const GameState& state, const uint8_t* explored);
  void MarkUnits(const GameState& state, const Unit& unit);
  void Relax(int r);
  void Gather(int r);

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
  // The window's planes, a byte a cell each, in one block of memory: costs and what each cell
  // offers its neighbours (its cost, or kFar where entering it ends the move), both twice over
  // (one round's and the next's); what a step into the cell costs; kFar next to an enemy.
  enum Plane { kCostA, kCostB, kOfferA, kOfferB, kSteps, kHolds, kPlanes };
  uint8_t* PlaneAt(int plane) { return grid_.data() + static_cast<size_t>(plane) * planeSize_; }
  const uint8_t* PlaneAt(int plane) const { return grid_.data() + static_cast<size_t>(plane) * planeSize_; }
  std::vector<uint8_t> grid_;
  size_t planeSize_ = 0;
  int costPlane_ = kCostA;  // the plane that holds the settled costs
  std::vector<ReachCell> found_;  // the cells in reach as they are found (only ever grown)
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
