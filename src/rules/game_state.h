// The whole of a custom game as plain data: what the rules read and change, what the computer
// players think over, what a save file holds and what the game shows through the engine's
// objects. No windows, no pictures: a test makes one in a few lines.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "rules/numbers.h"
#include "rules/random.h"

namespace tarvel::rules {

struct Cell {
  int x = 0;
  int y = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Distance along the grid, |dx| + |dy|: range, spells and sight all count so.
inline int GridDistance(Cell a, Cell b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

struct Unit {
  int id = 0;  // stable for the whole game, kept by saves
  UnitKind kind = UnitKind::Knight;
  int player = 0;  // seat
  Cell cell;
  int hp = 0;
  int maxHp = 0;
  int mp = 0;
  int maxMp = 0;
  int mana = 0;
  int maxMana = 0;
  bool castThisTurn = false;  // a hero that cast this turn: it may still move, not attack
  // Frost holds it: set by the spell, it makes the unit's next turn start with 0 MP and is
  // cleared when that turn ends.
  bool frozen = false;
  friend bool operator==(const Unit&, const Unit&) = default;
};

// The unit's picture in the engine's library: a hero's is its seat's mage, the others their
// kind's.
inline const char* UnitPicture(const Unit& unit) {
  if (unit.kind == UnitKind::Hero && unit.player >= 0 && unit.player < kMaxPlayers) {
    return kHeroPictures[static_cast<size_t>(unit.player)];
  }
  return Numbers(unit.kind).picture;
}

// What stands in a cell besides its terrain and a unit: trees and boulders block, a chest does
// not. The names are the objects' pictures in the engine's library ("OAK", "PINE", "BOULDER",
// "CHEST").
enum class Thing : uint8_t { None, Oak, Pine, Boulder, Chest };
inline constexpr const char* kThingNames[] = {"", "OAK", "PINE", "BOULDER", "CHEST"};
inline const char* ThingName(Thing thing) { return kThingNames[static_cast<int>(thing)]; }
// The thing of that name (ignoring case); nullopt for a name that is none of them.
std::optional<Thing> ThingNamed(const std::string& name);
inline bool IsObstacle(Thing thing) { return thing == Thing::Oak || thing == Thing::Pine || thing == Thing::Boulder; }

struct Player {
  std::string name;     // the wizard's name, in the game's code page
  int32_t color = 0;    // a TColor
  bool human = true;
  bool defeated = false;
  int heroId = 0;
  // Under the fog of war: one byte a cell (row-major), 0 never seen, 1 seen; empty without fog.
  std::vector<uint8_t> explored;
  // Under the fog of war: the things as this player last saw each cell (a chest opened out of
  // its sight still shows until it looks again); empty without fog.
  std::vector<Thing> remembered;
  friend bool operator==(const Player&, const Player&) = default;
};

// One step taken this turn that Undo may take back.
struct UndoStep {
  int unitId = 0;
  Cell from;
  int mpBefore = 0;
  friend bool operator==(const UndoStep&, const UndoStep&) = default;
};

struct GameState {
  uint32_t seed = 0;  // the seed the map was made from (after any retries)
  GameRandom random;  // draws every roll of the game after the map was made
  int width = 0;
  int height = 0;
  bool fog = false;
  std::vector<Terrain> terrain;    // row-major, width * height
  std::vector<Thing> things;       // row-major, width * height
  std::vector<Unit> units;         // every unit on the map, heroes included; the dead leave
  std::vector<Player> players;     // by seat
  int day = 1;
  int turn = 0;                    // the seat whose turn it is
  std::optional<int> winner;       // the seat that won, once decided
  int nextUnitId = 1;
  std::vector<UndoStep> undo;      // moves of this turn that may be taken back, newest last
  friend bool operator==(const GameState&, const GameState&) = default;

  bool InMap(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
  int Index(Cell c) const { return c.y * width + c.x; }
  Terrain TerrainAt(Cell c) const { return terrain[static_cast<size_t>(Index(c))]; }

  // The unit in the cell or with the id; nullptr when none.
  const Unit* UnitAt(Cell c) const;
  Unit* UnitAt(Cell c);
  const Unit* FindUnit(int id) const;
  Unit* FindUnit(int id);
  Thing ThingAt(Cell c) const { return things[static_cast<size_t>(Index(c))]; }
  // An obstacle (a tree or a boulder) stands in the cell.
  bool Blocked(Cell c) const { return IsObstacle(ThingAt(c)); }
  const Unit* Hero(int seat) const { return FindUnit(players[static_cast<size_t>(seat)].heroId); }
  bool Over() const { return winner.has_value(); }
};

}  // namespace tarvel::rules
