#include "rules/turns.h"

#include <algorithm>

#include "rules/sight.h"

namespace tarvel::rules {

namespace {

void DefeatPlayer(GameState& state, int seat, ActionResult& result) {
  Player& player = state.players[static_cast<size_t>(seat)];
  if (player.defeated) return;
  player.defeated = true;
  result.defeatedPlayers.push_back(seat);
  for (const Unit& unit : state.units) {
    if (unit.player == seat) result.removedUnits.push_back(unit.id);
  }
  std::erase_if(state.units, [seat](const Unit& unit) { return unit.player == seat; });
  if (state.players.size() < 2) return;  // a game of one player has no end
  int left = 0;
  int last = -1;
  for (size_t i = 0; i < state.players.size(); ++i) {
    if (!state.players[i].defeated) {
      ++left;
      last = static_cast<int>(i);
    }
  }
  if (left == 1) {
    state.winner = last;
    result.gameWon = true;
  }
}

}  // namespace

int NextSeat(const GameState& state) {
  const int n = static_cast<int>(state.players.size());
  for (int step = 1; step <= n; ++step) {
    const int seat = (state.turn + step) % n;
    if (!state.players[static_cast<size_t>(seat)].defeated) return seat;
  }
  return -1;
}

void StartTurn(GameState& state) {
  const int seat = state.turn;
  for (Unit& unit : state.units) {
    if (unit.player != seat) continue;
    unit.mp = unit.frozen ? 0 : unit.maxMp;
    unit.castThisTurn = false;
    unit.mana = std::min(unit.maxMana, unit.mana + Numbers(unit.kind).manaPerDay);
  }
  for (const Unit& druid : state.units) {
    if (druid.player != seat || druid.kind != UnitKind::Druid) continue;
    for (Unit& unit : state.units) {
      if (unit.player == seat && GridDistance(unit.cell, druid.cell) == 1) {
        unit.hp = std::min(unit.maxHp, unit.hp + kDruidHeal);
      }
    }
  }
  state.undo.clear();
  UpdateExplored(state, seat);
}

void PassTurn(GameState& state, ActionResult& result) {
  // Frost holds a unit for one turn of its player: the turn that ends now.
  for (Unit& unit : state.units) {
    if (unit.player == state.turn) unit.frozen = false;
  }
  const int next = NextSeat(state);
  if (next < 0) return;
  if (next <= state.turn) {
    ++state.day;
    result.dayBegan = true;
  }
  state.turn = next;
  result.turnPassed = true;
  StartTurn(state);
}

void RemoveUnit(GameState& state, int unitId, ActionResult& result) {
  const Unit* unit = state.FindUnit(unitId);
  if (unit == nullptr) return;
  const int seat = unit->player;
  const bool hero = state.players[static_cast<size_t>(seat)].heroId == unitId;
  result.removedUnits.push_back(unitId);
  std::erase_if(state.units, [unitId](const Unit& u) { return u.id == unitId; });
  if (hero) DefeatPlayer(state, seat, result);
}

}  // namespace tarvel::rules
