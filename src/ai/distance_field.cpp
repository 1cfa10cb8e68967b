#include "ai/distance_field.h"

#include <algorithm>

#include "rules/numbers.h"

namespace tarvel::ai {

KnownMap::KnownMap(const rules::GameState& s, int seat) : state(&s), things(&s.things), explored(nullptr) {
  const size_t cells = static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
  if (s.fog && seat >= 0 && seat < static_cast<int>(s.players.size())) {
    const rules::Player& player = s.players[static_cast<size_t>(seat)];
    if (player.remembered.size() == cells) things = &player.remembered;
    if (player.explored.size() == cells) explored = &player.explored;
  }
  steps.resize(cells);
  for (size_t i = 0; i < cells; ++i) {
    if (explored != nullptr && (*explored)[i] == 0) {
      steps[i] = 1;  // never seen: taken for open grass
    } else {
      steps[i] = rules::IsObstacle((*things)[i]) ? 0 : static_cast<uint8_t>(rules::StepCost(s.terrain[i]));
    }
  }
}

bool KnownMap::Chest(rules::Cell c) const {
  return state->InMap(c) && (*things)[static_cast<size_t>(state->Index(c))] == rules::Thing::Chest;
}

DistanceField::DistanceField(const KnownMap& map, const std::vector<Goal>& goals, const std::vector<uint8_t>* needed)
    : width_(map.state->width), height_(map.state->height) {
  cost_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), kFar);
  // The goals by their head, nearest first (in their order among equals).
  std::vector<Goal> sources;
  for (const Goal& goal : goals) {
    if (!map.Blocked(goal.cell)) sources.push_back({goal.cell, goal.head < 0 ? 0 : goal.head});
  }
  std::stable_sort(sources.begin(), sources.end(), [](const Goal& a, const Goal& b) { return a.head < b.head; });
  // A step costs 1 or 2, so three lists by cost modulo 3 hold every cell still to settle; a
  // goal joins its list when the search reaches its head. The order is fixed: the same costs
  // on every run.
  std::vector<int> levels[3];
  size_t nextSource = 0;
  size_t waiting = 0;
  const uint8_t* steps = map.steps.data();
  const int cells = width_ * height_;
  // The needed cells still without their cost (blocked ones never get one).
  const uint8_t* need = needed != nullptr && needed->size() == static_cast<size_t>(cells) ? needed->data() : nullptr;
  int unsettled = 0;
  if (need != nullptr) {
    for (int i = 0; i < cells; ++i) unsettled += need[i] != 0 && steps[i] != 0 ? 1 : 0;
  }
  int* cost = cost_.data();
  for (int c = 0; nextSource < sources.size() || waiting > 0; ++c) {
    std::vector<int>& level = levels[c % 3];
    for (; nextSource < sources.size() && sources[nextSource].head == c; ++nextSource) {
      const int index = sources[nextSource].cell.y * width_ + sources[nextSource].cell.x;
      if (cost[index] <= c) continue;
      cost[index] = c;
      level.push_back(index);
      ++waiting;
    }
    for (size_t k = 0; k < level.size(); ++k) {
      const int index = level[k];
      if (cost[index] != c) continue;  // settled cheaper from another list
      if (need != nullptr && need[index] != 0 && --unsettled == 0) return;
      // Walking from a neighbour into this cell costs this cell's step.
      const int next = c + steps[index];
      std::vector<int>& later = levels[next % 3];
      const int x = index % width_;
      const int neighbours[4] = {index >= width_ ? index - width_ : -1, x > 0 ? index - 1 : -1,
                                 x + 1 < width_ ? index + 1 : -1, index + width_ < cells ? index + width_ : -1};
      for (const int neighbour : neighbours) {
        if (neighbour < 0 || steps[neighbour] == 0 || cost[neighbour] <= next) continue;
        cost[neighbour] = next;
        later.push_back(neighbour);
        ++waiting;
      }
    }
    waiting -= level.size();
    level.clear();
  }
}

int DistanceField::At(rules::Cell c) const {
  if (c.x < 0 || c.y < 0 || c.x >= width_ || c.y >= height_ || cost_.empty()) return kFar;
  return cost_[static_cast<size_t>(c.y * width_ + c.x)];
}

}  // namespace tarvel::ai
