#include "rules/reach.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "rules/sight.h"

namespace tarvel::rules {

namespace {

// Costs are bytes: kFar stands for out of reach, and sums of it with a step stay below 256.
constexpr uint8_t kFar = 0x7F;
constexpr int kMostMp = 100;  // more than any unit has; kept well below kFar

// Sixteen cells of a row at once (plain SSE2 width, no ABI change for the compiler to warn of).
constexpr int kLanes = 16;
using Lanes = uint8_t __attribute__((vector_size(kLanes)));

Lanes Load(const uint8_t* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void Store(uint8_t* p, Lanes v) { std::memcpy(p, &v, sizeof v); }
Lanes Min(Lanes a, Lanes b) { return a < b ? a : b; }

// Obstacles are the things from Oak to Boulder.
static_assert(static_cast<int>(Thing::Pine) == static_cast<int>(Thing::Oak) + 1 &&
              static_cast<int>(Thing::Boulder) == static_cast<int>(Thing::Oak) + 2);
constexpr uint8_t kObstacleKinds = 3;

// The high bit of each byte of the word that is zero (bytes of at most 0x7F only), in memory
// order from the low bits.
static_assert(std::endian::native == std::endian::little);
constexpr uint64_t kEveryByte = 0x0101010101010101ull;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
uint64_t ZeroBytes(uint64_t word) { return ~(((word & kLow7) + kLow7) | word | kLow7); }

}  // namespace

bool MayAct(const GameState& state, const Unit* unit) {
  return unit != nullptr && !state.Over() && unit->player == state.turn && state.turn >= 0 &&
         state.turn < static_cast<int>(state.players.size());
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
  const int seat = unit->player;
  const std::vector<uint8_t>& explored = state.players[static_cast<size_t>(seat)].explored;
  if (state.fog && explored.size() != state.terrain.size()) return;  // nothing seen yet
  const size_t mapCells = static_cast<size_t>(state.width) * static_cast<size_t>(state.height);
  if (state.terrain.size() != mapCells || state.things.size() != mapCells || !state.InMap(unit->cell)) return;

  // Every step costs at least 1, so nothing beyond mp cells along the grid is in reach: the
  // search keeps to that square of the map.
  const int r = std::min(unit->mp, kMostMp);
  reachMp_ = r;
  start_ = unit->cell;
  origin_ = {std::max(0, start_.x - r), std::max(0, start_.y - r)};
  width_ = std::min(state.width, start_.x + r + 1) - origin_.x;
  height_ = std::min(state.height, start_.y + r + 1) - origin_.y;
  const int chunks = (width_ + kLanes - 1) / kLanes;
  stride_ = chunks * kLanes + 2;
  const size_t size = static_cast<size_t>(stride_) * static_cast<size_t>(height_ + 2);
  planeSize_ = size;
  grid_.assign(size * kPlanes, kFar);
  std::memset(PlaneAt(kHolds), 0, size);
  MarkGround(state, state.fog ? explored.data() : nullptr);
  MarkUnits(state, *unit);
  const size_t first = Slot(start_.x - origin_.x, start_.y - origin_.y);
  PlaneAt(kHolds)[first] = 0;  // a unit may always leave the cell it stands in
  PlaneAt(kCostA)[first] = 0;
  PlaneAt(kOfferA)[first] = 0;
  Relax(r);
  Gather(r);
}

void Reach::MarkGround(const GameState& state, const uint8_t* explored) {
  // What a step into each cell costs, as the player knows the map: obstacles and cells it has
  // never seen block.
  const size_t mapCells = state.terrain.size();
  uint8_t* const steps = PlaneAt(kSteps);
  for (int y = 0; y < height_; ++y) {
    const size_t row = static_cast<size_t>((origin_.y + y) * state.width + origin_.x);
    const uint8_t* terrain = reinterpret_cast<const uint8_t*>(state.terrain.data()) + row;
    const uint8_t* things = reinterpret_cast<const uint8_t*>(state.things.data()) + row;
    const uint8_t* seen = explored != nullptr ? explored + row : nullptr;
    uint8_t* rowSteps = steps + Slot(0, y);
    int x = 0;
    // Sixteen at a time while the map holds sixteen more bytes (the lanes past the window's
    // edge are then blocked again).
    for (; x < width_ && row + static_cast<size_t>(x + kLanes) <= mapCells; x += kLanes) {
      const Lanes thing = Load(things + x);
      const Lanes ground = Load(terrain + x);
      Lanes step{};
      for (int t = 0; t < static_cast<int>(kStepCost.size()); ++t) {
        step |= reinterpret_cast<Lanes>(ground == static_cast<uint8_t>(t)) & static_cast<uint8_t>(kStepCost[static_cast<size_t>(t)]);
      }
      Lanes blocked = reinterpret_cast<Lanes>(thing - static_cast<uint8_t>(Thing::Oak) < kObstacleKinds);
      if (seen != nullptr) blocked |= reinterpret_cast<Lanes>(Load(seen + x) == 0);
      Store(rowSteps + x, (step & ~blocked) | (blocked & kFar));
    }
    for (; x < width_; ++x) {
      const bool blocked = IsObstacle(static_cast<Thing>(things[x])) || (seen != nullptr && seen[x] == 0);
      rowSteps[x] = blocked ? kFar : static_cast<uint8_t>(StepCost(static_cast<Terrain>(terrain[x])));
    }
    std::memset(rowSteps + width_, kFar, static_cast<size_t>(stride_ - 1 - width_));
  }
}

void Reach::MarkUnits(const GameState& state, const Unit& unit) {
  // Units the player sees block; enemies hold the cells next to them. Under fog an enemy
  // counts when one of the player's units sees it.
  const int seat = unit.player;
  uint8_t* const steps = PlaneAt(kSteps);
  uint8_t* const holds = PlaneAt(kHolds);
  eyes_.clear();
  if (state.fog) {
    for (const Unit& own : state.units) {
      if (own.player == seat) eyes_.push_back({own.cell, SightRadius(own)});
    }
  }
  const auto seen = [this, &state](Cell c) {
    if (!state.fog) return true;
    for (const ReachCell& eye : eyes_) {
      if (GridDistance(eye.cell, c) <= eye.cost) return true;
    }
    return false;
  };
  for (const Unit& other : state.units) {
    if (other.id == unit.id) continue;
    const int wx = other.cell.x - origin_.x;
    const int wy = other.cell.y - origin_.y;
    if (wx < -1 || wy < -1 || wx > width_ || wy > height_) continue;
    if (other.player != seat && !seen(other.cell)) continue;
    const size_t at = Slot(wx, wy);
    steps[at] = kFar;
    if (other.player == seat) continue;
    for (size_t next : {at - static_cast<size_t>(stride_), at - 1, at + 1, at + static_cast<size_t>(stride_)}) {
      if (next < planeSize_) holds[next] = kFar;
    }
  }
}

void Reach::Relax(int r) {
  // Relax whole rows at once: a cell costs its step more than the cheapest offer of its
  // neighbours. A path in reach has at most r steps, so r rounds settle every cost within r.
  // Each round reads one pair of planes and writes the other, so that the rows of a round do
  // not wait for each other.
  const int chunks = (width_ + kLanes - 1) / kLanes;
  const uint8_t* steps = PlaneAt(kSteps);
  const uint8_t* holds = PlaneAt(kHolds);
  const size_t up = static_cast<size_t>(stride_);
  const int sy = start_.y - origin_.y;
  for (int round = 0; round < r; ++round) {
    const bool even = round % 2 == 0;
    const uint8_t* from = PlaneAt(even ? kCostA : kCostB);
    const uint8_t* offer = PlaneAt(even ? kOfferA : kOfferB);
    uint8_t* to = PlaneAt(even ? kCostB : kCostA);
    uint8_t* toOffer = PlaneAt(even ? kOfferB : kOfferA);
    // Round k reaches no further than k + 1 rows from the start; the rows beyond are still
    // out of reach in both pairs.
    for (int y = std::max(0, sy - round - 1); y < std::min(height_, sy + round + 2); ++y) {
      for (int k = 0; k < chunks; ++k) {
        const size_t p = Slot(k * kLanes, y);
        const Lanes best = Min(Min(Load(offer + p - up), Load(offer + p + up)), Min(Load(offer + p - 1), Load(offer + p + 1)));
        const Lanes cost = Min(Load(from + p), best + Load(steps + p));
        Store(to + p, cost);
        Store(toOffer + p, cost | Load(holds + p));
      }
    }
  }
  costPlane_ = r % 2 == 0 ? kCostA : kCostB;
}

void Reach::Gather(int r) {
  const uint8_t* cost = PlaneAt(costPlane_);
  const int sy = start_.y - origin_.y;
  // By cost, then y, then x: for each cost the rows are searched eight cells at a time for
  // bytes equal to it.
  if (found_.size() < static_cast<size_t>(width_ * height_)) found_.resize(static_cast<size_t>(width_ * height_));
  ReachCell* out = found_.data();
  for (int c = 1; c <= r; ++c) {
    const uint64_t pattern = kEveryByte * static_cast<uint64_t>(c);
    for (int y = std::max(0, sy - c); y < std::min(height_, sy + c + 1); ++y) {  // within c rows
      const uint8_t* row = cost + Slot(0, y);
      for (int x0 = 0; x0 < width_; x0 += 8) {
        uint64_t word;
        std::memcpy(&word, row + x0, sizeof word);
        uint64_t equal = ZeroBytes(word ^ pattern);
        if (width_ - x0 < 8) equal &= (uint64_t{1} << (8 * (width_ - x0))) - 1;  // not the next row's
        for (; equal != 0; equal &= equal - 1) *out++ = {{origin_.x + x0 + std::countr_zero(equal) / 8, origin_.y + y}, c};
      }
    }
  }
  cells_.assign(found_.data(), out);
}

bool Reach::Contains(Cell c) const { return CostTo(c) > 0; }

int Reach::CostTo(Cell c) const {
  const int x = c.x - origin_.x;
  const int y = c.y - origin_.y;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  const int cost = PlaneAt(costPlane_)[Slot(x, y)];
  return cost > 0 && cost <= reachMp_ ? cost : -1;
}

std::vector<Cell> Reach::PathTo(Cell c) const {
  std::vector<Cell> path;
  if (!Contains(c)) return path;
  // Back from the cell: each step came from the first neighbour, in a fixed order, that a
  // walk could go on from at exactly the cost less the step.
  const uint8_t* cost = PlaneAt(costPlane_);
  const uint8_t* steps = PlaneAt(kSteps);
  const uint8_t* holds = PlaneAt(kHolds);
  const int offsets[4] = {-stride_, -1, 1, stride_};
  for (size_t at = Slot(c.x - origin_.x, c.y - origin_.y); cost[at] > 0;) {
    path.push_back({origin_.x + static_cast<int>(at) % stride_ - 1, origin_.y + static_cast<int>(at) / stride_ - 1});
    const int before = cost[at] - steps[at];
    size_t from = at;
    for (int offset : offsets) {
      const size_t n = static_cast<size_t>(static_cast<int>(at) + offset);
      if ((cost[n] | holds[n]) == before) {
        from = n;
        break;
      }
    }
    if (from == at) return {};  // settled costs always have a way back; never taken
    at = from;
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
