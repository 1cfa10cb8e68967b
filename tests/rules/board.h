// Small hand-drawn positions for the rules tests. A board is drawn as rows of terrain and
// things and rows of units of the same shape:
//   terrain: '.' grass, ':' dirt, '^' rocky sand, '#' an oak, 'B' a boulder, 'c' a chest (on grass)
//   units:   'H' hero, 'K' knight, 'E' elf, 'N' necromancer, 'D' druid; capitals are seat 0's,
//            small letters seat 1's, digits '2'..'4' heroes of seats 2 to 4; '.' or ' ' nobody
// Units come in reading order with ids from 1, full HP, MP and mana; seat 0's turn.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "rules/actions.h"
#include "rules/game_state.h"
#include "rules/sight.h"

namespace tarvel::rules::boards {

inline UnitKind KindOf(char c) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'K': return UnitKind::Knight;
    case 'E': return UnitKind::Elf;
    case 'N': return UnitKind::Necromancer;
    case 'D': return UnitKind::Druid;
    default: return UnitKind::Hero;
  }
}

inline GameState Board(const std::vector<std::string>& ground, const std::vector<std::string>& units, int players = 2,
                       bool fog = false) {
  GameState state;
  state.height = static_cast<int>(ground.size());
  state.width = static_cast<int>(ground[0].size());
  state.fog = fog;
  state.random = GameRandom(12345);
  state.players.resize(static_cast<size_t>(players));
  for (int i = 0; i < players; ++i) state.players[static_cast<size_t>(i)].name = "P" + std::to_string(i);
  for (const std::string& row : ground) {
    for (char c : row) {
      state.terrain.push_back(c == ':' ? Terrain::Dirt : c == '^' ? Terrain::RockySand : Terrain::Grass);
      state.things.push_back(c == '#' ? Thing::Oak : c == 'B' ? Thing::Boulder : c == 'c' ? Thing::Chest : Thing::None);
    }
  }
  for (int y = 0; y < static_cast<int>(units.size()); ++y) {
    for (int x = 0; x < static_cast<int>(units[static_cast<size_t>(y)].size()); ++x) {
      const char c = units[static_cast<size_t>(y)][static_cast<size_t>(x)];
      if (c == '.' || c == ' ') continue;
      Unit unit;
      unit.id = state.nextUnitId++;
      unit.kind = std::isdigit(static_cast<unsigned char>(c)) ? UnitKind::Hero : KindOf(c);
      unit.player = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::isupper(static_cast<unsigned char>(c)) ? 0 : 1;
      unit.cell = {x, y};
      const KindNumbers& n = Numbers(unit.kind);
      unit.hp = unit.maxHp = n.hp;
      unit.mp = unit.maxMp = n.mp;
      unit.mana = unit.maxMana = n.mana;
      if (unit.kind == UnitKind::Hero) state.players[static_cast<size_t>(unit.player)].heroId = unit.id;
      state.units.push_back(unit);
    }
  }
  for (int seat = 0; seat < players; ++seat) UpdateExplored(state, seat);
  return state;
}

}  // namespace tarvel::rules::boards
