#include "rules/reach.h"

#include <algorithm>

#include "rules/sight.h"

namespace tarvel::rules {

namespace {

constexpr int kNone = -1;
constexpr uint8_t kBlockedFlag = 1;  // obstacle, a unit the player sees, or never seen
constexpr uint8_t kZocFlag = 2;      // next to an enemy the player sees

// Neighbours in a fixed order, so that paths of equal cost always come out the same.
constexpr int kDx[4] = {0, -1, 1, 0};
constexpr int kDy[4] = {-1, 0, 0, 1};

}  // namespace

bool MayAct(const GameState& state, const Unit* unit) {
  return unit != nullptr && !state.Over() && unit->player == state.turn;
}

bool NextToSeenEnemy(const GameState& state, int seat, Cell c) {
  for (const Unit& other : state.units) {
    if (other.player != seat && GridDistance(other.cell, c) == 1 && Sees(state, seat, other.cell)) return true;
  }
  return false;
}

bool MovementEnded(const GameState& state, const Unit& unit) {
  return unit.mp < unit.maxMp && NextToSeenEnemy(state, unit.player, unit.cell);
}

Reach::Reach(const GameState& state, int unitId) { Compute(state, unitId); }

void Reach::Compute(const GameState& state, int unitId) {
  cells_.clear();
  width_ = 0;
  height_ = 0;
  const Unit* unit = state.FindUnit(unitId);
  if (!MayAct(state, unit) || unit->mp <= 0 || MovementEnded(state, *unit)) return;

  // Every step costs at least 1, so nothing beyond mp cells along the grid is in reach: the
  // search keeps to that square of the map.
  const int r = unit->mp;
  const int seat = unit->player;
  start_ = unit->cell;
  origin_ = {std::max(0, start_.x - r), std::max(0, start_.y - r)};
  width_ = std::min(state.width, start_.x + r + 1) - origin_.x;
  height_ = std::min(state.height, start_.y + r + 1) - origin_.y;
  const size_t size = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  cost_.assign(size, kNone);
  previous_.assign(size, kNone);
  flags_.assign(size, 0);

  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Cell c{origin_.x + x, origin_.y + y};
      if (state.Blocked(c) || !EverSeen(state, seat, c)) flags_[static_cast<size_t>(y * width_ + x)] = kBlockedFlag;
    }
  }
  // Units the player sees block; enemies close the cells next to them. Units one cell beyond
  // the window still close cells inside it.
  for (const Unit& other : state.units) {
    if (other.id == unit->id) continue;
    const int wx = other.cell.x - origin_.x;
    const int wy = other.cell.y - origin_.y;
    if (wx < -1 || wy < -1 || wx > width_ || wy > height_) continue;
    if (other.player != seat && !Sees(state, seat, other.cell)) continue;
    if (wx >= 0 && wy >= 0 && wx < width_ && wy < height_) flags_[static_cast<size_t>(wy * width_ + wx)] |= kBlockedFlag;
    if (other.player == seat) continue;
    for (int d = 0; d < 4; ++d) {
      const int nx = wx + kDx[d];
      const int ny = wy + kDy[d];
      if (nx >= 0 && ny >= 0 && nx < width_ && ny < height_) flags_[static_cast<size_t>(ny * width_ + nx)] |= kZocFlag;
    }
  }

  // Cheapest costs by levels: a step costs 1 or 2, so three lists by cost modulo 3 hold every
  // cell still to expand; a cell found cheaper later is expanded at its cheaper level only.
  for (std::vector<int>& level : levels_) level.clear();
  const int first = (start_.y - origin_.y) * width_ + (start_.x - origin_.x);
  cost_[static_cast<size_t>(first)] = 0;
  levels_[0].push_back(first);
  for (int c = 0; c <= r; ++c) {
    std::vector<int>& level = levels_[c % 3];
    for (size_t i = 0; i < level.size(); ++i) {
      const int at = level[i];
      if (cost_[static_cast<size_t>(at)] != c) continue;
      if (at != first && (flags_[static_cast<size_t>(at)] & kZocFlag) != 0) continue;  // entering it ends the move
      const int ax = at % width_;
      const int ay = at / width_;
      for (int d = 0; d < 4; ++d) {
        const int nx = ax + kDx[d];
        const int ny = ay + kDy[d];
        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
        const int next = ny * width_ + nx;
        if ((flags_[static_cast<size_t>(next)] & kBlockedFlag) != 0) continue;
        const int cost = c + StepCost(state.TerrainAt({origin_.x + nx, origin_.y + ny}));
        if (cost > r) continue;
        int& known = cost_[static_cast<size_t>(next)];
        if (known != kNone && known <= cost) continue;
        known = cost;
        previous_[static_cast<size_t>(next)] = at;
        levels_[cost % 3].push_back(next);
      }
    }
    level.clear();
  }

  for (int i = 0; i < static_cast<int>(size); ++i) {
    const int cost = cost_[static_cast<size_t>(i)];
    if (cost > 0) cells_.push_back({{origin_.x + i % width_, origin_.y + i / width_}, cost});
  }
  // Gathered by y, then x: a stable sort by cost keeps that order within a cost.
  std::stable_sort(cells_.begin(), cells_.end(), [](const ReachCell& a, const ReachCell& b) { return a.cost < b.cost; });
}

bool Reach::Contains(Cell c) const { return CostTo(c) > 0; }

int Reach::CostTo(Cell c) const {
  const int x = c.x - origin_.x;
  const int y = c.y - origin_.y;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  const int cost = cost_[static_cast<size_t>(y * width_ + x)];
  return cost > 0 ? cost : -1;
}

std::vector<Cell> Reach::PathTo(Cell c) const {
  std::vector<Cell> path;
  if (!Contains(c)) return path;
  for (int at = (c.y - origin_.y) * width_ + (c.x - origin_.x); cost_[static_cast<size_t>(at)] > 0;
       at = previous_[static_cast<size_t>(at)]) {
    path.push_back({origin_.x + at % width_, origin_.y + at / width_});
  }
  std::reverse(path.begin(), path.end());
  return path;
}

std::vector<int> AttackTargets(const GameState& state, int unitId) {
  std::vector<int> targets;
  const Unit* unit = state.FindUnit(unitId);
  if (!MayAct(state, unit) || unit->mp <= 0 || unit->castThisTurn) return targets;
  const int range = Numbers(unit->kind).range;
  for (const Unit& other : state.units) {
    if (other.player != unit->player && GridDistance(other.cell, unit->cell) <= range &&
        Sees(state, unit->player, other.cell)) {
      targets.push_back(other.id);
    }
  }
  return targets;
}

}  // namespace tarvel::rules
