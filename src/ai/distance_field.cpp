#include "ai/distance_field.h"

#include "rules/numbers.h"

namespace tarvel::ai {

KnownMap::KnownMap(const rules::GameState& s, int seat) : state(&s), things(&s.things), explored(nullptr) {
  if (s.fog && seat >= 0 && seat < static_cast<int>(s.players.size())) {
    const rules::Player& player = s.players[static_cast<size_t>(seat)];
    const size_t cells = static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
    if (player.remembered.size() == cells) things = &player.remembered;
    if (player.explored.size() == cells) explored = &player.explored;
  }
}

bool KnownMap::Blocked(rules::Cell c) const {
  if (!state->InMap(c)) return true;
  return rules::IsObstacle((*things)[static_cast<size_t>(state->Index(c))]);
}

int KnownMap::StepCost(rules::Cell c) const {
  const size_t i = static_cast<size_t>(state->Index(c));
  if (explored != nullptr && (*explored)[i] == 0) return 1;
  return rules::StepCost(state->terrain[i]);
}

bool KnownMap::Chest(rules::Cell c) const {
  return state->InMap(c) && (*things)[static_cast<size_t>(state->Index(c))] == rules::Thing::Chest;
}

DistanceField::DistanceField(const KnownMap& map, const std::vector<Goal>& goals)
    : width_(map.state->width), height_(map.state->height) {
  cost_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), kFar);
  // Dial's queue: the costs are small whole numbers, so a bucket per cost keeps the order
  // exact and the same on every run (a cell is settled when its bucket comes up).
  std::vector<std::vector<int>> buckets;
  auto push = [&](int index, int cost) {
    if (cost >= cost_[static_cast<size_t>(index)]) return;
    cost_[static_cast<size_t>(index)] = cost;
    if (static_cast<size_t>(cost) >= buckets.size()) buckets.resize(static_cast<size_t>(cost) + 1);
    buckets[static_cast<size_t>(cost)].push_back(index);
  };
  for (const Goal& goal : goals) {
    if (map.Blocked(goal.cell)) continue;
    push(map.state->Index(goal.cell), goal.head < 0 ? 0 : goal.head);
  }
  static constexpr int kDx[4] = {0, 1, 0, -1};
  static constexpr int kDy[4] = {-1, 0, 1, 0};
  for (size_t cost = 0; cost < buckets.size(); ++cost) {
    for (size_t k = 0; k < buckets[cost].size(); ++k) {
      const int index = buckets[cost][k];
      if (cost_[static_cast<size_t>(index)] != static_cast<int>(cost)) continue;  // settled cheaper
      const rules::Cell at{index % width_, index / width_};
      // Walking from a neighbour into this cell costs this cell's step.
      const int step = map.StepCost(at);
      for (int d = 0; d < 4; ++d) {
        const rules::Cell next{at.x + kDx[d], at.y + kDy[d]};
        if (map.Blocked(next)) continue;
        push(map.state->Index(next), static_cast<int>(cost) + step);
      }
    }
  }
}

int DistanceField::At(rules::Cell c) const {
  if (c.x < 0 || c.y < 0 || c.x >= width_ || c.y >= height_ || cost_.empty()) return kFar;
  return cost_[static_cast<size_t>(c.y * width_ + c.x)];
}

}  // namespace tarvel::ai
