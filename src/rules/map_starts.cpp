#include <array>

#include "rules/map_parts.h"

namespace tarvel::rules {

namespace {

// The starts of each player count in sixths of the square between the margins: the corners
// first, seats 0 and 1 facing each other across the map; three take the triangle whose
// shortest side is longest, five add the middle.
struct Sixths {
  int x;
  int y;
};
constexpr std::array<std::array<Sixths, kMaxPlayers>, kMaxPlayers> kLayouts = {{
    {{{0, 0}}},
    {{{0, 0}, {6, 6}}},
    {{{0, 0}, {6, 2}, {2, 6}}},
    {{{0, 0}, {6, 6}, {6, 0}, {0, 6}}},
    {{{0, 0}, {6, 6}, {6, 0}, {0, 6}, {3, 3}}},
}};

}  // namespace

std::vector<Cell> StartLayout(GameRandom& random, int size, int players) {
  // One of the square's eight turns and mirrors, so that seats do not always start in the
  // same corner.
  return StartLayoutFor(random.Below(8), size, players);
}

std::vector<Cell> StartLayoutFor(int symmetry, int size, int players) {
  const int span = size - 1 - 2 * kStartMargin;
  std::vector<Cell> starts;
  if (players < 1 || players > kMaxPlayers) return starts;
  for (int seat = 0; seat < players; ++seat) {
    const Sixths at = kLayouts[static_cast<size_t>(players - 1)][static_cast<size_t>(seat)];
    int x = kStartMargin + at.x * span / 6;
    int y = kStartMargin + at.y * span / 6;
    if ((symmetry & 1) != 0) x = size - 1 - x;
    if ((symmetry & 2) != 0) y = size - 1 - y;
    if ((symmetry & 4) != 0) std::swap(x, y);
    starts.push_back({x, y});
  }
  return starts;
}

void ClearStarts(int size, const std::vector<Cell>& starts, std::vector<Thing>& things) {
  for (const Cell& s : starts) {
    for (int y = s.y - kStartClearRadius; y <= s.y + kStartClearRadius; ++y) {
      for (int x = s.x - kStartClearRadius; x <= s.x + kStartClearRadius; ++x) {
        if (x >= 0 && y >= 0 && x < size && y < size) things[static_cast<size_t>(y * size + x)] = Thing::None;
      }
    }
  }
}

std::vector<bool> ReachableFrom(int size, Cell from, const std::vector<Thing>& things) {
  std::vector<bool> reached(static_cast<size_t>(size * size), false);
  std::vector<int> queue{from.y * size + from.x};
  reached[static_cast<size_t>(queue[0])] = true;
  for (size_t i = 0; i < queue.size(); ++i) {
    const int at = queue[i];
    const int x = at % size;
    const int y = at / size;
    const int next[4] = {y > 0 ? at - size : -1, x > 0 ? at - 1 : -1, x < size - 1 ? at + 1 : -1,
                         y < size - 1 ? at + size : -1};
    for (int n : next) {
      if (n < 0 || reached[static_cast<size_t>(n)] || IsObstacle(things[static_cast<size_t>(n)])) continue;
      reached[static_cast<size_t>(n)] = true;
      queue.push_back(n);
    }
  }
  return reached;
}

}  // namespace tarvel::rules
