#include "rules/setup.h"

#include <algorithm>

#include "rules/actions.h"
#include "rules/map_parts.h"
#include "rules/sight.h"

namespace tarvel::rules {

namespace {

int HeldSize(int size) {
  const int held = std::clamp(size, kMinMapSize, kMaxMapSize);
  return kMinMapSize + (held - kMinMapSize + kMapSizeStep / 2) / kMapSizeStep * kMapSizeStep;
}

Unit MakeUnit(GameState& state, UnitKind kind, int seat, Cell cell) {
  const KindNumbers& numbers = Numbers(kind);
  Unit unit;
  unit.id = state.nextUnitId++;
  unit.kind = kind;
  unit.player = seat;
  unit.cell = cell;
  unit.hp = unit.maxHp = numbers.hp;
  unit.mp = unit.maxMp = numbers.mp;
  unit.mana = unit.maxMana = numbers.mana;
  return unit;
}

// The free cells round the start for the army: the ring next to the hero first, and in it
// the cells away from the middle of the map first, so that the hero faces the map with its
// way open and every unit has room to move.
std::vector<Cell> ArmyCells(const GameState& state, Cell start) {
  const Cell middle{state.width / 2, state.height / 2};
  std::vector<Cell> cells;
  for (int y = start.y - kStartClearRadius; y <= start.y + kStartClearRadius; ++y) {
    for (int x = start.x - kStartClearRadius; x <= start.x + kStartClearRadius; ++x) {
      const Cell c{x, y};
      if (c != start && state.InMap(c) && !state.Blocked(c) && state.UnitAt(c) == nullptr) cells.push_back(c);
    }
  }
  const auto ring = [start](Cell c) { return std::max(std::abs(c.x - start.x), std::abs(c.y - start.y)); };
  std::stable_sort(cells.begin(), cells.end(), [&](Cell a, Cell b) {
    if (ring(a) != ring(b)) return ring(a) < ring(b);
    return GridDistance(a, middle) > GridDistance(b, middle);
  });
  cells.resize(std::min(cells.size(), static_cast<size_t>(kArmySize)));
  return cells;
}

void PlaceArmy(GameState& state, const PlayerSetup& setup, int seat, Cell start) {
  Unit hero = MakeUnit(state, UnitKind::Hero, seat, start);
  state.players[static_cast<size_t>(seat)].heroId = hero.id;
  state.units.push_back(hero);
  const auto& army = kArmies[static_cast<size_t>(std::min(seat, static_cast<int>(kArmies.size()) - 1))];
  const std::vector<Cell> cells = ArmyCells(state, start);
  for (size_t i = 0; i < cells.size(); ++i) {
    // A random army draws from the four kinds besides the hero.
    const UnitKind kind = setup.random ? static_cast<UnitKind>(1 + state.random.Below(kUnitKindCount - 1)) : army[i];
    state.units.push_back(MakeUnit(state, kind, seat, cells[i]));
  }
}

}  // namespace

GameState NewGame(const GameSetup& setup) {
  std::vector<PlayerSetup> players = setup.players;
  if (players.empty()) players.push_back({"Player", 0, true, false});
  if (players.size() > static_cast<size_t>(kMaxPlayers)) players.resize(kMaxPlayers);
  const int size = HeldSize(setup.size);
  const int count = static_cast<int>(players.size());

  uint32_t seed = setup.seed > static_cast<uint32_t>(kMaxSeed) ? setup.seed % (kMaxSeed + 1u) : setup.seed;
  MadeMap map = MakeMap(seed, size, count);
  for (int attempt = 1; map.starts.empty() && attempt < kMapAttempts; ++attempt) {
    seed = seed >= static_cast<uint32_t>(kMaxSeed) ? 0 : seed + 1;
    map = MakeMap(seed, size, count);
  }
  if (map.starts.empty()) {
    // Never seen in practice; a map without obstacles always places its starts.
    map = MakeMap(seed, size, count);
    for (Thing& thing : map.things) thing = IsObstacle(thing) ? Thing::None : thing;
    GameRandom layout(seed);
    map.starts = StartLayout(layout, size, count);
  }

  GameState state;
  state.seed = seed;
  // The game's rolls come from a stream of their own, apart from the map's.
  state.random = GameRandom((static_cast<uint64_t>(seed) << 32) ^ 0x7A11E5u);
  state.width = size;
  state.height = size;
  state.fog = setup.fog;
  state.terrain = std::move(map.terrain);
  state.things = std::move(map.things);
  for (const PlayerSetup& p : players) {
    Player player;
    player.name = p.name;
    player.color = p.color;
    player.human = p.human;
    state.players.push_back(player);
  }
  for (int seat = 0; seat < count; ++seat) {
    PlaceArmy(state, players[static_cast<size_t>(seat)], seat, map.starts[static_cast<size_t>(seat)]);
  }
  for (int seat = 0; seat < count; ++seat) UpdateExplored(state, seat);
  StartTurn(state);
  return state;
}

}  // namespace tarvel::rules
