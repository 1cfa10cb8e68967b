#include "ai/strike_zone.h"

#include "rules/numbers.h"

namespace tarvel::ai {

namespace {

constexpr int kDx[4] = {0, -1, 1, 0};
constexpr int kDy[4] = {-1, 0, 0, 1};

}  // namespace

StrikeZone::StrikeZone(const KnownMap& map, const rules::Unit& unit, int mp) {
  const rules::GameState& state = *map.state;
  const int range = rules::Numbers(unit.kind).range;
  const int radius = mp + range;
  size_ = 2 * radius + 1;
  origin_ = {unit.cell.x - radius, unit.cell.y - radius};
  covered_.assign(static_cast<size_t>(size_) * static_cast<size_t>(size_), 0);
  // Walking costs within the walk's own window (mp around the unit).
  const int walk = 2 * mp + 1;
  const rules::Cell walkOrigin{unit.cell.x - mp, unit.cell.y - mp};
  std::vector<int> cost(static_cast<size_t>(walk) * static_cast<size_t>(walk), -1);
  std::vector<uint8_t> flags(cost.size(), 0);  // 1 blocked, 2 next to another side's unit
  auto inWalk = [&](rules::Cell c) {
    return c.x >= walkOrigin.x && c.y >= walkOrigin.y && c.x < walkOrigin.x + walk && c.y < walkOrigin.y + walk;
  };
  auto walkIndex = [&](rules::Cell c) { return static_cast<size_t>((c.y - walkOrigin.y) * walk + (c.x - walkOrigin.x)); };
  for (const rules::Unit& other : state.units) {
    if (other.id == unit.id) continue;
    if (inWalk(other.cell)) flags[walkIndex(other.cell)] |= 1;
    if (other.player == unit.player) continue;
    for (int d = 0; d < 4; ++d) {
      const rules::Cell next{other.cell.x + kDx[d], other.cell.y + kDy[d]};
      if (inWalk(next)) flags[walkIndex(next)] |= 2;
    }
  }
  // Step costs are 1 or 2: a list per cost keeps the search exact and in a fixed order.
  std::vector<std::vector<rules::Cell>> levels(static_cast<size_t>(mp) + 1);
  cost[walkIndex(unit.cell)] = 0;
  levels[0].push_back(unit.cell);
  for (int c = 0; c <= mp; ++c) {
    for (size_t k = 0; k < levels[static_cast<size_t>(c)].size(); ++k) {
      const rules::Cell at = levels[static_cast<size_t>(c)][k];
      if (cost[walkIndex(at)] != c) continue;
      for (int dy = -range; dy <= range; ++dy) {
        for (int dx = -range; dx <= range; ++dx) {
          if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) > range) continue;
          const int x = at.x + dx - origin_.x;
          const int y = at.y + dy - origin_.y;
          covered_[static_cast<size_t>(y * size_ + x)] = 1;
        }
      }
      if (c > 0 && (flags[walkIndex(at)] & 2) != 0) continue;  // entering it ended the walk
      for (int d = 0; d < 4; ++d) {
        const rules::Cell next{at.x + kDx[d], at.y + kDy[d]};
        if (!inWalk(next) || map.Blocked(next) || (flags[walkIndex(next)] & 1) != 0) continue;
        const int step = c + map.StepCost(next);
        if (step > mp) continue;
        int& known = cost[walkIndex(next)];
        if (known >= 0 && known <= step) continue;
        known = step;
        levels[static_cast<size_t>(step)].push_back(next);
      }
    }
  }
}

}  // namespace tarvel::ai
