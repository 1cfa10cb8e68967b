#include <array>
#include <cstdint>

#include "rules/map_parts.h"

namespace tarvel::rules {

namespace {

constexpr int kNoiseTop = 1024;  // lattice values are 0 to kNoiseTop - 1
constexpr int64_t kOne = 1 << 16;

// Smooth noise of one spacing: random values on a lattice, eased between its points. All in
// integers, so a seed gives the same terrain on every machine.
void AddNoise(GameRandom& random, int size, int spacing, int weight, std::vector<int>& values) {
  const int points = size / spacing + 2;
  std::vector<int> lattice(static_cast<size_t>(points * points));
  for (int& v : lattice) v = random.Below(kNoiseTop);
  // The eased fraction of each offset within a span, in 1/kOne.
  std::vector<int64_t> ease(static_cast<size_t>(spacing));
  for (int t = 0; t < spacing; ++t) {
    const int64_t f = t * kOne / spacing;
    ease[static_cast<size_t>(t)] = f * f / kOne * (3 * kOne - 2 * f) / kOne;
  }
  for (int y = 0; y < size; ++y) {
    const int gy = y / spacing;
    const int64_t fy = ease[static_cast<size_t>(y % spacing)];
    for (int x = 0; x < size; ++x) {
      const int gx = x / spacing;
      const int64_t fx = ease[static_cast<size_t>(x % spacing)];
      const int64_t a = lattice[static_cast<size_t>(gy * points + gx)];
      const int64_t b = lattice[static_cast<size_t>(gy * points + gx + 1)];
      const int64_t c = lattice[static_cast<size_t>((gy + 1) * points + gx)];
      const int64_t d = lattice[static_cast<size_t>((gy + 1) * points + gx + 1)];
      const int64_t top = a * kOne + (b - a) * fx;
      const int64_t bottom = c * kOne + (d - c) * fx;
      const int64_t value = (top * kOne + (bottom - top) * fy) / (kOne * kOne);
      values[static_cast<size_t>(y * size + x)] += static_cast<int>(value) * weight;
    }
  }
}

}  // namespace

std::vector<Terrain> MakeTerrain(GameRandom& random, int size) {
  const size_t cells = static_cast<size_t>(size * size);
  std::vector<int> values(cells, 0);
  AddNoise(random, size, kPatchSpacing, 2, values);
  AddNoise(random, size, kFinePatchSpacing, 1, values);
  // Cut at the shares: the lowest values grass, then dirt, the highest rocky sand.
  constexpr int kTop = 3 * kNoiseTop;
  std::vector<int> count(kTop, 0);
  for (int v : values) ++count[static_cast<size_t>(v)];
  const size_t grassCells = cells * kGrassPercent / 100;
  const size_t dirtCells = cells * (kGrassPercent + kDirtPercent) / 100;
  int grassBelow = kTop;
  int dirtBelow = kTop;
  size_t seen = 0;
  for (int v = 0; v < kTop; ++v) {
    seen += static_cast<size_t>(count[static_cast<size_t>(v)]);
    if (grassBelow == kTop && seen >= grassCells) grassBelow = v + 1;
    if (dirtBelow == kTop && seen >= dirtCells) {
      dirtBelow = v + 1;
      break;
    }
  }
  std::vector<Terrain> terrain(cells);
  for (size_t i = 0; i < cells; ++i) {
    terrain[i] = values[i] < grassBelow ? Terrain::Grass : values[i] < dirtBelow ? Terrain::Dirt : Terrain::RockySand;
  }
  return terrain;
}

}  // namespace tarvel::rules
