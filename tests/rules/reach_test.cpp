// Reach and paths against an exhaustive search of every walk on small hand-drawn boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "board.h"
#include "rules/reach.h"

namespace tarvel::rules {
namespace {

using boards::Board;

// Whether a step into the cell is allowed past what stands there (the cost aside): without fog
// every unit blocks.
bool Open(const GameState& state, Cell c) {
  if (!state.InMap(c) || state.Blocked(c)) return false;
  return state.UnitAt(c) == nullptr;
}

bool NextToEnemy(const GameState& state, const Unit& unit, Cell c) {
  for (const Unit& other : state.units) {
    if (other.player != unit.player && GridDistance(other.cell, c) == 1) return true;
  }
  return false;
}

// Every walk without revisits from the unit's cell: the cheapest cost of each cell reached.
void Explore(const GameState& state, const Unit& unit, Cell at, int spent, std::vector<Cell>& walk,
             std::map<std::pair<int, int>, int>& best) {
  if (walk.empty() && unit.mp < unit.maxMp && NextToEnemy(state, unit, at)) return;  // moved there: ended
  if (!walk.empty()) {
    auto [it, fresh] = best.try_emplace({at.x, at.y}, spent);
    if (!fresh) it->second = std::min(it->second, spent);
    if (NextToEnemy(state, unit, at)) return;  // entering it ended the move
  }
  for (Cell n : {Cell{at.x, at.y - 1}, Cell{at.x - 1, at.y}, Cell{at.x + 1, at.y}, Cell{at.x, at.y + 1}}) {
    if (!Open(state, n) || n == unit.cell || std::find(walk.begin(), walk.end(), n) != walk.end()) continue;
    const int cost = StepCost(state.TerrainAt(n));
    if (spent + cost > unit.mp) continue;
    walk.push_back(n);
    Explore(state, unit, n, spent + cost, walk, best);
    walk.pop_back();
  }
}

struct ReachCase {
  const char* name;
  std::vector<std::string> ground;
  std::vector<std::string> units;  // 'A' marks the unit whose reach is taken (a seat-0 elf)
  int mp;                          // its movement points left
  int expectCells;                 // how many cells it reaches, as drawn by hand
};

const std::vector<ReachCase> kCases = {
    {"open grass, a diamond", {".........", ".........", ".........", ".........", ".........", ".........", "........."},
     {".........", ".........", ".........", "....A....", ".........", ".........", "........."}, 3, 24},
    {"dirt costs as grass, rocky sand twice", {"^^^^^", "^:::^", "^:.:^", "^:::^", "^^^^^"},
     {".....", ".....", "..A..", ".....", "....."}, 2, 8},
    {"MP just short of a rocky step", {".^.", "^.^", ".^."}, {"...", ".A.", "..."}, 1, 0},
    {"the map's edge", {"....", "....", "...."}, {"A...", "....", "...."}, 6, 11},
    {"obstacles and a gap in a wall", {".....", "##B#.", ".....", "....."}, {"..A..", ".....", ".....", "....."}, 6, 10},
    {"friends and enemies block", {".....", ".....", "....."}, {".....", "KAk..", ".H..."}, 6, 3},
    {"a zone of control ends the move", {".......", ".......", ".......", "......."},
     {".......", "A..k...", ".......", "......."}, 6, 15},
    {"starting next to an enemy, the unit may leave", {".....", ".....", "....."}, {".....", ".Ak..", "....."}, 6, 7},
    {"a zone of control at the edge of the reach", {"........", "........", "........"},
     {"........", "A...k...", "........"}, 3, 9},
    {"a mixed board", {".:^#..", ".:^#:.", "..^...", "B.^.^.", "......"},
     {"......", ".....e", "A.....", "......", "..K..."}, 6, 18},
};

TEST(Reach, MatchesEveryWalkOnHandDrawnBoards) {
  for (const ReachCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> units = c.units;
    Cell at;
    for (int y = 0; y < static_cast<int>(units.size()); ++y) {
      const size_t x = units[static_cast<size_t>(y)].find('A');
      if (x != std::string::npos) {
        at = {static_cast<int>(x), y};
        units[static_cast<size_t>(y)][x] = 'E';
      }
    }
    GameState state = Board(c.ground, units);
    Unit& unit = *state.UnitAt(at);
    unit.mp = c.mp;
    std::map<std::pair<int, int>, int> best;
    std::vector<Cell> walk;
    Explore(state, unit, unit.cell, 0, walk, best);

    const Reach reach(state, unit.id);
    EXPECT_EQ(static_cast<int>(reach.Cells().size()), c.expectCells);
    ASSERT_EQ(reach.Cells().size(), best.size());
    for (const ReachCell& rc : reach.Cells()) {
      auto found = best.find({rc.cell.x, rc.cell.y});
      ASSERT_NE(found, best.end()) << "out of every walk: " << rc.cell.x << "," << rc.cell.y;
      EXPECT_EQ(rc.cost, found->second) << rc.cell.x << "," << rc.cell.y;
      EXPECT_EQ(reach.CostTo(rc.cell), rc.cost);
      // The path: legal steps from the unit, costing what the reach says, stopping at no
      // zone of control before its end.
      const std::vector<Cell> path = reach.PathTo(rc.cell);
      ASSERT_FALSE(path.empty());
      EXPECT_EQ(path.back(), rc.cell);
      Cell from = unit.cell;
      int spent = 0;
      for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_EQ(GridDistance(from, path[i]), 1);
        EXPECT_TRUE(Open(state, path[i]));
        if (i + 1 < path.size()) {
          EXPECT_FALSE(NextToEnemy(state, unit, path[i]));
        }
        spent += StepCost(state.TerrainAt(path[i]));
        from = path[i];
      }
      EXPECT_EQ(spent, rc.cost);
      EXPECT_EQ(Reach(state, unit.id).PathTo(rc.cell), path);  // the same path every time
    }
    EXPECT_TRUE(std::is_sorted(reach.Cells().begin(), reach.Cells().end(), [](const ReachCell& a, const ReachCell& b) {
      return std::tie(a.cost, a.cell.y, a.cell.x) < std::tie(b.cost, b.cell.y, b.cell.x);
    }));
    EXPECT_FALSE(reach.Contains(unit.cell));
    EXPECT_EQ(reach.CostTo({-1, 0}), -1);
    EXPECT_TRUE(reach.PathTo({100, 100}).empty());
  }
}

TEST(Reach, NothingForAUnitThatMayNotMove) {
  GameState state = Board({".....", "....."}, {"E..e.", "H...h"});
  EXPECT_FALSE(Reach(state, 1).Cells().empty());
  EXPECT_TRUE(Reach(state, 2).Cells().empty());   // the other player's
  EXPECT_TRUE(Reach(state, 99).Cells().empty());  // no such unit
  state.units[0].mp = 0;
  EXPECT_TRUE(Reach(state, 1).Cells().empty());
  // Moved into a cell next to an enemy: its move has ended, its attack has not.
  state = Board({".....", "....."}, {"..E..", "H.e.h"});
  state.units[0].mp = 3;
  EXPECT_TRUE(Reach(state, 1).Cells().empty());
  EXPECT_EQ(AttackTargets(state, 1), (std::vector<int>{3}));
  state.winner = 1;
  EXPECT_TRUE(AttackTargets(state, 1).empty());
}

TEST(Reach, ComputedAgainIntoTheSameObjectAsNew) {
  GameState state = Board({"......", "..^...", "......"}, {"E.....", "......", "H....e"});
  Reach reused(state, 1);
  reused.Compute(state, 2);
  EXPECT_EQ(reused.Cells(), Reach(state, 2).Cells());
  reused.Compute(state, 1);
  EXPECT_EQ(reused.Cells(), Reach(state, 1).Cells());
  EXPECT_EQ(reused.PathTo({4, 0}), Reach(state, 1).PathTo({4, 0}));
}

TEST(AttackTargets, EnemiesWithinRangeAlongTheGrid) {
  // The elf shoots two cells along the grid, not diagonally two away; the knight reaches one.
  GameState state = Board({".....", ".....", ".....", "....."}, {"..k..", ".kEk.", "..K.k", "H...h"});
  EXPECT_EQ(AttackTargets(state, 3), (std::vector<int>{1, 2, 4}));  // (4,2) is 3 cells away along the grid
  state.units[2].cell = {3, 2};
  EXPECT_EQ(AttackTargets(state, 3), (std::vector<int>{4, 6, 8}));
  EXPECT_TRUE(AttackTargets(state, 5).empty());  // the knight: nobody next to it
  state.units[2].castThisTurn = true;
  EXPECT_TRUE(AttackTargets(state, 3).empty());
}

}  // namespace
}  // namespace tarvel::rules

namespace tarvel::rules {
namespace {

// The cheapest costs over the whole map by repeating the rule until nothing changes: a cell
// costs its step more than its cheapest neighbour a walk may go on from. What the player does
// not know counts as in the game: cells never seen block, units not seen do not.
std::vector<int> FixpointCosts(const GameState& state, const Unit& unit) {
  constexpr int kInf = 1 << 20;
  const int seat = unit.player;
  auto index = [&](Cell c) { return static_cast<size_t>(state.Index(c)); };
  auto seenUnit = [&](const Unit* u) { return u != nullptr && (u->player == seat || Sees(state, seat, u->cell)); };
  auto open = [&](Cell c) { return EverSeen(state, seat, c) && !state.Blocked(c) && !seenUnit(state.UnitAt(c)); };
  auto holds = [&](Cell c) {
    for (const Unit& other : state.units) {
      if (other.player != seat && GridDistance(other.cell, c) == 1 && Sees(state, seat, other.cell)) return true;
    }
    return false;
  };
  std::vector<int> cost(state.terrain.size(), kInf);
  cost[index(unit.cell)] = 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (int y = 0; y < state.height; ++y) {
      for (int x = 0; x < state.width; ++x) {
        const Cell c{x, y};
        if (c == unit.cell || !open(c)) continue;
        for (Cell n : {Cell{x, y - 1}, Cell{x - 1, y}, Cell{x + 1, y}, Cell{x, y + 1}}) {
          if (!state.InMap(n) || cost[index(n)] == kInf || (n != unit.cell && holds(n))) continue;
          const int through = cost[index(n)] + StepCost(state.TerrainAt(c));
          if (through < cost[index(c)]) {
            cost[index(c)] = through;
            changed = true;
          }
        }
      }
    }
  }
  return cost;
}

TEST(Reach, MatchesTheFixpointOnRandomBoardsWithAndWithoutFog) {
  GameRandom random(99);
  for (int board = 0; board < 400; ++board) {
    const int width = random.Range(1, 24);
    const int height = random.Range(1, 24);
    std::vector<std::string> ground(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    std::vector<std::string> units = ground;
    for (std::string& row : ground) {
      for (char& c : row) c = ".:^#B c"[random.Below(7)];
    }
    for (std::string& row : units) {
      for (char& c : row) c = random.Below(12) == 0 ? "KEkeh"[random.Below(5)] : '.';
    }
    const int mx = random.Below(width);
    const int my = random.Below(height);
    units[static_cast<size_t>(my)][static_cast<size_t>(mx)] = 'E';
    ground[static_cast<size_t>(my)][static_cast<size_t>(mx)] = '.';
    const bool fog = random.Below(2) == 0;
    GameState state = Board(ground, units, 2, fog);
    Unit& unit = *state.UnitAt(Cell{mx, my});
    // Up to 20 MP, beyond any kind's, so that the window is wider than one row of lanes.
    unit.maxMp = random.Below(3) == 0 ? 20 : 6;
    unit.mp = random.Range(1, unit.maxMp);
    if (fog) {
      for (uint8_t& e : state.players[0].explored) e = random.Below(4) != 0 ? e | 1 : e;
    }
    SCOPED_TRACE("board " + std::to_string(board));
    const std::vector<int> cost = FixpointCosts(state, unit);
    const Reach reach(state, unit.id);
    if (MovementEnded(state, unit)) {
      EXPECT_TRUE(reach.Cells().empty());
      continue;
    }
    size_t expected = 0;
    for (int i = 0; i < width * height; ++i) {
      const Cell c{i % width, i / width};
      const int want = cost[static_cast<size_t>(i)] <= unit.mp && c != unit.cell ? cost[static_cast<size_t>(i)] : -1;
      expected += want > 0;
      ASSERT_EQ(reach.CostTo(c), want) << c.x << "," << c.y << " mp " << unit.mp;
      if (want < 0) continue;
      const std::vector<Cell> path = reach.PathTo(c);
      ASSERT_FALSE(path.empty());
      int spent = 0;
      Cell from = unit.cell;
      for (const Cell& step : path) {
        ASSERT_EQ(GridDistance(from, step), 1);
        spent += StepCost(state.TerrainAt(step));
        from = step;
      }
      EXPECT_EQ(spent, want);
      EXPECT_EQ(path.back(), c);
    }
    EXPECT_EQ(reach.Cells().size(), expected);
  }
}

}  // namespace
}  // namespace tarvel::rules
