#include "rules/validate.h"

#include <set>

namespace tarvel::rules {

namespace {

std::string Named(const Unit& unit) {
  return "unit " + std::to_string(unit.id) + " at " + std::to_string(unit.cell.x) + "," + std::to_string(unit.cell.y);
}

void CheckUnit(const GameState& state, const Unit& unit, std::vector<std::string>& problems) {
  const std::string name = Named(unit);
  if (unit.id <= 0 || unit.id >= state.nextUnitId) problems.push_back(name + ": id not below the next id");
  if (unit.player < 0 || unit.player >= static_cast<int>(state.players.size())) {
    problems.push_back(name + ": no such seat " + std::to_string(unit.player));
    return;
  }
  if (static_cast<int>(unit.kind) >= kUnitKindCount) {
    problems.push_back(name + ": no such kind");
    return;
  }
  if (!state.InMap(unit.cell)) {
    problems.push_back(name + ": off the map");
    return;
  }
  if (state.things.size() == static_cast<size_t>(state.width * state.height) && state.Blocked(unit.cell)) {
    problems.push_back(name + ": on an obstacle");
  }
  const KindNumbers& numbers = Numbers(unit.kind);
  if (unit.maxHp != numbers.hp || unit.maxMp != numbers.mp || unit.maxMana != numbers.mana) {
    problems.push_back(name + ": its maxima are not those of its kind");
  }
  if (unit.hp < 1 || unit.hp > unit.maxHp) problems.push_back(name + ": HP " + std::to_string(unit.hp) + " out of range");
  if (unit.mp < 0 || unit.mp > unit.maxMp) problems.push_back(name + ": MP " + std::to_string(unit.mp) + " out of range");
  if (unit.mana < 0 || unit.mana > unit.maxMana) {
    problems.push_back(name + ": mana " + std::to_string(unit.mana) + " out of range");
  }
  const bool hero = state.players[static_cast<size_t>(unit.player)].heroId == unit.id;
  if (hero != (unit.kind == UnitKind::Hero)) problems.push_back(name + ": a hero is not its player's hero");
}

}  // namespace

std::vector<std::string> Problems(const GameState& state) {
  std::vector<std::string> problems;
  const size_t cells = state.width > 0 && state.height > 0 ? static_cast<size_t>(state.width * state.height) : 0;
  if (cells == 0) problems.push_back("the map has no cells");
  if (state.terrain.size() != cells) problems.push_back("terrain: not one per cell");
  if (state.things.size() != cells) problems.push_back("things: not one per cell");
  const int seats = static_cast<int>(state.players.size());
  if (seats < 1 || seats > kMaxPlayers) problems.push_back("players: " + std::to_string(seats) + " seats");
  if (state.turn < 0 || state.turn >= seats) {
    problems.push_back("turn: no such seat " + std::to_string(state.turn));
  } else if (state.players[static_cast<size_t>(state.turn)].defeated && !state.Over()) {
    problems.push_back("turn: a defeated seat's");
  }
  if (state.day < 1) problems.push_back("day: below 1");

  std::set<int> ids;
  std::set<int> occupied;
  for (const Unit& unit : state.units) {
    if (!ids.insert(unit.id).second) problems.push_back(Named(unit) + ": its id is not unique");
    CheckUnit(state, unit, problems);
    if (state.InMap(unit.cell) && !occupied.insert(state.Index(unit.cell)).second) {
      problems.push_back(Named(unit) + ": shares its cell");
    }
  }

  int undefeated = 0;
  for (int seat = 0; seat < seats; ++seat) {
    const Player& player = state.players[static_cast<size_t>(seat)];
    const std::string name = "player " + std::to_string(seat);
    bool hasUnits = false;
    for (const Unit& unit : state.units) hasUnits = hasUnits || unit.player == seat;
    if (player.defeated) {
      if (hasUnits) problems.push_back(name + ": defeated but with units on the map");
    } else {
      ++undefeated;
      const Unit* hero = state.FindUnit(player.heroId);
      if (hero == nullptr || hero->player != seat) problems.push_back(name + ": undefeated without its hero on the map");
    }
    const size_t sized = state.fog ? cells : 0;
    if (player.explored.size() != sized) problems.push_back(name + ": explored cells not one per cell under fog");
    if (player.remembered.size() != sized) problems.push_back(name + ": remembered things not one per cell under fog");
  }
  if (state.winner) {
    const int w = *state.winner;
    if (w < 0 || w >= seats || state.players[static_cast<size_t>(w)].defeated || undefeated != 1) {
      problems.push_back("winner: not the one undefeated seat");
    }
  } else if (seats > 1 && undefeated <= 1) {
    problems.push_back("winner: undecided with one undefeated seat left");
  }
  return problems;
}

}  // namespace tarvel::rules
