#include "ai/computer_player.h"

#include <algorithm>
#include <cstdlib>

#include "ai/distance_field.h"
#include "ai/estimate.h"
#include "ai/search_goals.h"
#include "ai/strike_zone.h"
#include "rules/reach.h"
#include "rules/sight.h"

namespace tarvel::ai {

using rules::Cell;
using rules::GameState;
using rules::Unit;
using rules::UnitKind;

namespace {

// The weights of the judgement, in the points of estimate.h's worths.
constexpr double kApproach = 1.0;        // a step of walking cost nearer the goal
constexpr double kHeroFollow = 1.2;      // a step of the hero nearer its army, beyond its slack
constexpr int kHeroSlack = 4;            // the walking cost from its army the hero may keep
constexpr double kArmyCaution = 0.6;     // how much an army unit minds the blows it may take, on day 1
constexpr int kBoldFromDay = 30;         // the day from which it does not mind them
constexpr double kHeroCaution = 1.0;     // the hero minds them fully, on day 1
constexpr int kHeroBoldFromDay = 60;     // and less and less, down to its least
constexpr double kHeroLeastCaution = 0.3;
constexpr double kLoneHeroCaution = 0.02; // a hero with no army left
constexpr int kLeastArmy = 2;            // units a hero needs to keep behind them
constexpr double kStrikeBackCare = 0.35;  // a strike back weighed against the blow that draws it
// Every blow is worth this beyond its damage: it breaks up the enemy's ranks and keeps a game
// from stalling where every single trade looks poor.
constexpr double kAttackPressure = 3.0;
constexpr double kKillBonus = 0.5;       // of the target's worth, beyond the damage
constexpr double kManaPoint = 3.0;       // a point of mana spent: kept for spells that pay
constexpr double kWaitMargin = 0.05;     // what an action must beat waiting by
constexpr double kWalkCost = 0.01;       // a movement point spent: of two equal ends, the nearer
constexpr double kWin = 1000;            // winning the game
constexpr double kFrostShare = 0.5;      // of the blows a frozen enemy will not deal
constexpr double kHealShare = 0.3;       // of the life healed where no blow threatens
constexpr double kWounded = 0.45;        // of its HP, below which a unit seeks a druid
// How much further than the enemy hero the other enemies count as goals. (Chests are taken on
// the way, when one is in reach: heading for them drew armies apart for days.)
constexpr int kEnemyHead = 5;

struct Enemy {
  const Unit* unit;
  double worth;
  StrikeZone zone;  // the cells it could strike at its next turn
};

// A blow or a spell that a unit could deal from some cell: what it is worth, and how likely
// it takes the target off the map (and with a hero, its whole side), which spares the unit the
// target's blows.
struct Strike {
  double score = 0;
  int targetId = 0;    // 0: none
  double removes = 0;  // the chance the target leaves the map
  int side = -1;       // the seat whose hero it is, when the target is a hero
};

class Planner {
 public:
  explicit Planner(const GameState& state);
  std::vector<Choice> Candidates();

 private:
  bool Visible(Cell c) const { return sight_.empty() || sight_[static_cast<size_t>(state_.Index(c))] == rules::kInSight; }
  Strike AttackStrike(const Unit& unit, Cell from, const Enemy& target) const;
  Strike FireballStrike(const Enemy& target) const;
  Strike BestStrikeFrom(const Unit& unit, Cell from, bool attack, bool cast) const;
  double Threat(const Unit& unit, Cell at, const Strike* strike) const;
  double Position(const Unit& unit, Cell at, const Strike* strike) const;
  const Enemy* EnemyWithId(int id) const;
  void AddSupportCasts(const Unit& hero, std::vector<Choice>& out) const;
  // The unit walks as far as a hero does.
  static bool Catches(const Unit& unit) { return unit.maxMp >= rules::Numbers(UnitKind::Hero).mp; }
  bool MayCast(const Unit& hero, rules::Spell spell) const {
    return hero.kind == UnitKind::Hero && !hero.castThisTurn && hero.mana >= rules::Numbers(spell).mana;
  }

  const GameState& state_;
  int seat_;
  std::vector<uint8_t> sight_;  // empty: everything in sight
  KnownMap map_;
  std::vector<Enemy> enemies_;
  std::vector<int> own_;
  int opponents_ = 0;      // undefeated seats besides the player's
  DistanceField goals_;    // to the nearest enemy in sight (or where the search looks)
  DistanceField heroesFirst_;  // to the enemies in sight, their heroes first
  DistanceField army_;     // to the player's units other than its hero, when the hero can walk
  DistanceField druids_;   // to the player's druids, when a unit is wounded
};

Planner::Planner(const GameState& state) : state_(state), seat_(state.turn), map_(state, state.turn) {
  if (state.fog) sight_ = rules::SightOf(state, seat_);
  own_ = rules::UnitsOf(state, seat_);
  for (size_t seat = 0; seat < state.players.size(); ++seat) {
    if (static_cast<int>(seat) != seat_ && !state.players[seat].defeated) ++opponents_;
  }
  for (const Unit& unit : state.units) {
    if (unit.player == seat_ || !Visible(unit.cell)) continue;
    if (static_cast<size_t>(unit.player) < state.players.size() && state.players[static_cast<size_t>(unit.player)].defeated) continue;
    const rules::KindNumbers& numbers = rules::Numbers(unit.kind);
    const int mp = unit.frozen ? 0 : numbers.mp;
    enemies_.push_back({&unit, EnemyWorth(state, unit), StrikeZone(map_, unit, mp)});
  }
  std::vector<DistanceField::Goal> goals;
  for (const Enemy& enemy : enemies_) goals.push_back({enemy.unit->cell, 0});
  if (enemies_.empty()) goals = SearchGoals(state, seat_);
  // The fields are asked only about the cells the player's units may walk to this turn.
  std::vector<uint8_t> needed(static_cast<size_t>(state.width) * static_cast<size_t>(state.height), 0);
  for (int id : own_) {
    const Unit* unit = state.FindUnit(id);
    if (unit == nullptr) continue;
    const int r = unit->mp;
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -(r - std::abs(dy)); dx <= r - std::abs(dy); ++dx) {
        const Cell c{unit->cell.x + dx, unit->cell.y + dy};
        if (state.InMap(c)) needed[static_cast<size_t>(state.Index(c))] = 1;
      }
    }
  }
  goals_ = DistanceField(map_, goals, &needed);
  // Units as fast as a hero seek out the enemy heroes first: their deaths take whole armies
  // off the map. Slower ones could never catch a hero that runs, and go for the nearest enemy.
  bool fast = false;
  for (int id : own_) {
    const Unit* unit = state.FindUnit(id);
    fast = fast || (unit != nullptr && unit->kind != UnitKind::Hero && Catches(*unit));
  }
  if (fast && !enemies_.empty()) {
    std::vector<DistanceField::Goal> heroesFirst;
    for (const Enemy& enemy : enemies_) {
      heroesFirst.push_back({enemy.unit->cell, enemy.unit->kind == UnitKind::Hero ? 0 : kEnemyHead});
    }
    heroesFirst_ = DistanceField(map_, heroesFirst, &needed);
  }
  std::vector<DistanceField::Goal> army;
  std::vector<DistanceField::Goal> druids;
  bool wounded = false;
  for (int id : own_) {
    const Unit* unit = state.FindUnit(id);
    if (unit == nullptr || unit->kind == UnitKind::Hero) continue;
    army.push_back({unit->cell, 0});
    if (unit->kind == UnitKind::Druid) druids.push_back({unit->cell, 0});
    if (unit->kind != UnitKind::Druid && unit->hp < kWounded * unit->maxHp) wounded = true;
  }
  // Each field only where a unit will look at it: the hero's way to its army, a wounded unit's
  // to a druid.
  const Unit* hero = state.Hero(seat_);
  // A hero with one unit left has no army to hide behind: it fights as the army does.
  if (hero != nullptr && hero->mp > 0 && static_cast<int>(army.size()) >= kLeastArmy) army_ = DistanceField(map_, army, &needed);
  if (wounded && !druids.empty()) druids_ = DistanceField(map_, druids, &needed);
}

const Enemy* Planner::EnemyWithId(int id) const {
  for (const Enemy& enemy : enemies_) {
    if (enemy.unit->id == id) return &enemy;
  }
  return nullptr;
}

// The blow's worth: the share of the target's life it takes, its chance to kill, and winning
// the game outright when it kills the last opponent's hero.
Strike Planner::AttackStrike(const Unit& unit, Cell from, const Enemy& target) const {
  const AttackOdds odds = Attack(state_, unit, from, *target.unit);
  const double own = OwnWorth(unit);
  const double gain = target.worth * (odds.blow.damage / target.unit->hp + kKillBonus * odds.blow.kill);
  const double loss = kStrikeBackCare * own * odds.strikeBack.damage / unit.hp + DeathWorth(unit) * odds.strikeBack.kill;
  Strike strike;
  strike.score = kAttackPressure + gain - loss + own * odds.leech / unit.maxHp;
  strike.targetId = target.unit->id;
  strike.removes = odds.blow.kill;
  if (target.unit->kind == UnitKind::Hero) {
    strike.side = target.unit->player;
    if (opponents_ == 1) strike.score += kWin * odds.blow.kill;
  }
  return strike;
}

Strike Planner::FireballStrike(const Enemy& target) const {
  const BlowOdds odds = SpellBlow(rules::Spell::Fireball, target.unit->hp);
  Strike strike;
  strike.score = target.worth * (odds.damage / target.unit->hp + kKillBonus * odds.kill) -
                 kManaPoint * rules::Numbers(rules::Spell::Fireball).mana;
  strike.targetId = target.unit->id;
  strike.removes = odds.kill;
  if (target.unit->kind == UnitKind::Hero) {
    strike.side = target.unit->player;
    if (opponents_ == 1) strike.score += kWin * odds.kill;
  }
  return strike;
}

Strike Planner::BestStrikeFrom(const Unit& unit, Cell from, bool attack, bool cast) const {
  const int range = rules::Numbers(unit.kind).range;
  const int fireRange = rules::Numbers(rules::Spell::Fireball).range;
  Strike best;
  for (const Enemy& enemy : enemies_) {
    const int distance = rules::GridDistance(from, enemy.unit->cell);
    if (attack && distance <= range) {
      const Strike strike = AttackStrike(unit, from, enemy);
      if (strike.score > best.score) best = strike;
    }
    if (cast && distance <= fireRange) {
      const Strike strike = FireballStrike(enemy);
      if (strike.score > best.score) best = strike;
    }
  }
  return best;
}

// What the blows the enemies in sight could deal the unit in that cell at their next turns
// cost it; a blow that could kill it counts its whole worth and more. At most four enemies
// reach it in melee (it has four sides); the strike about to be dealt spares it the blows of
// what it would kill.
double Planner::Threat(const Unit& unit, Cell at, const Strike* strike) const {
  const int defence = DefenceAt(state_, unit.kind, at);
  double ranged = 0;
  double melee[4] = {0, 0, 0, 0};  // the largest melee blows, largest first
  for (const Enemy& enemy : enemies_) {
    if (!enemy.zone.Covers(at)) continue;
    double damage = Blow(enemy.unit->kind, defence, unit.hp).damage;
    if (strike != nullptr && (enemy.unit->id == strike->targetId || enemy.unit->player == strike->side)) {
      damage *= 1.0 - strike->removes;
    }
    if (rules::Numbers(enemy.unit->kind).range > 1) {
      ranged += damage;
      continue;
    }
    for (int k = 0; k < 4; ++k) {
      if (damage > melee[k]) std::swap(damage, melee[k]);
    }
  }
  const double damage = ranged + melee[0] + melee[1] + melee[2] + melee[3];
  if (damage <= 0) return 0;
  // The chance of dying, roughly: none while the blows expected take less than 70 % of its
  // life, sure when they take 130 %.
  const double share = damage / unit.hp;
  const double death = std::clamp((share - 0.7) / 0.6, 0.0, 1.0);
  return OwnWorth(unit) * std::min(share, 1.0) + DeathWorth(unit) * death;
}

double Planner::Position(const Unit& unit, Cell at, const Strike* strike) const {
  double value = 0;
  const double perHp = OwnWorth(unit) / unit.maxHp;
  if (unit.kind == UnitKind::Hero && !army_.Empty()) {
    // It keeps to its army, a few steps behind it (room for the army to pass it in a narrow
    // way), out of the enemies' reach.
    const int toArmy = army_.At(at);
    if (toArmy < DistanceField::kFar) value -= kHeroFollow * std::max(0, toArmy - kHeroSlack);
    // A long game makes the hero bolder too: one that keeps running from an army that cannot
    // catch it draws the game out for ever.
    const double days = static_cast<double>(state_.day) / kHeroBoldFromDay;
    value -= kHeroCaution * std::max(kHeroLeastCaution, 1.0 - days) * Threat(unit, at, strike);
  } else {
    const bool wounded = unit.hp < kWounded * unit.maxHp;
    const bool seeksDruid = wounded && !druids_.Empty() && unit.kind != UnitKind::Druid;
    const DistanceField& field = seeksDruid ? druids_ : (!heroesFirst_.Empty() && Catches(unit) ? heroesFirst_ : goals_);
    const int far = field.At(at);
    if (far < DistanceField::kFar) value -= kApproach * far;
    // A hero left alone cannot win by running: it fights, minding blows as its army did.
    // The army minds blows less as the days go by, and not at all once the game is long: two
    // armies that each wait for the other to come into reach would wait for ever.
    const double caution = kArmyCaution * std::max(0.0, 1.0 - static_cast<double>(state_.day) / kBoldFromDay);
    value -= (unit.kind == UnitKind::Hero ? kLoneHeroCaution : caution) * Threat(unit, at, strike);
  }
  // Druids heal the units next to them at the start of their turn.
  static constexpr int kDx[4] = {0, 1, 0, -1};
  static constexpr int kDy[4] = {-1, 0, 1, 0};
  for (int d = 0; d < 4; ++d) {
    const Unit* next = state_.UnitAt({at.x + kDx[d], at.y + kDy[d]});
    if (next == nullptr || next->player != seat_ || next->id == unit.id) continue;
    if (unit.kind == UnitKind::Druid) {
      value += 0.8 * std::min(rules::kDruidHeal, next->maxHp - next->hp) * OwnWorth(*next) / next->maxHp;
    } else if (next->kind == UnitKind::Druid) {
      value += 0.8 * std::min(rules::kDruidHeal, unit.maxHp - unit.hp) * perHp;
    }
  }
  if (at != unit.cell && map_.Chest(at)) {
    value += 1.0 + (unit.maxHp - unit.hp) * perHp;
    if (unit.kind == UnitKind::Hero) value += kManaPoint * std::min(rules::kChestMana, unit.maxMana - unit.mana);
  }
  return value;
}

// Frost on an enemy about to strike, Healing on a hurt unit of its own.
void Planner::AddSupportCasts(const Unit& hero, std::vector<Choice>& out) const {
  if (MayCast(hero, rules::Spell::Healing)) {
    const rules::SpellNumbers& numbers = rules::Numbers(rules::Spell::Healing);
    for (int id : own_) {
      const Unit* unit = state_.FindUnit(id);
      if (unit == nullptr || rules::GridDistance(hero.cell, unit->cell) > numbers.range) continue;
      const int healed = std::min(numbers.maximum, unit->maxHp - unit->hp);
      if (healed <= 0) continue;
      // Worth what it spares the unit of the blows it may take (its chance of dying above
      // all), and a little for the life itself.
      Unit healedUnit = *unit;
      healedUnit.hp += healed;
      const double relief = Threat(*unit, unit->cell, nullptr) - Threat(healedUnit, unit->cell, nullptr);
      const double score = relief + kHealShare * OwnWorth(*unit) * healed / unit->maxHp - kManaPoint * numbers.mana;
      out.push_back({rules::CastAction(hero.id, rules::Spell::Healing, unit->cell), score});
    }
  }
  if (MayCast(hero, rules::Spell::Frost)) {
    const rules::SpellNumbers& numbers = rules::Numbers(rules::Spell::Frost);
    for (const Enemy& enemy : enemies_) {
      if (enemy.unit->frozen || rules::GridDistance(hero.cell, enemy.unit->cell) > numbers.range) continue;
      // The blows it would deal next turn are not dealt.
      double score = 0;
      for (int id : own_) {
        const Unit* unit = state_.FindUnit(id);
        if (unit == nullptr || !enemy.zone.Covers(unit->cell)) continue;
        const int defence = DefenceAt(state_, unit->kind, unit->cell);
        score += kFrostShare * OwnWorth(*unit) * Blow(enemy.unit->kind, defence, unit->hp).damage / unit->hp;
      }
      out.push_back({rules::CastAction(hero.id, rules::Spell::Frost, enemy.unit->cell), score - kManaPoint * numbers.mana});
    }
  }
}

std::vector<Choice> Planner::Candidates() {
  std::vector<Choice> out;
  for (int id : own_) {
    const Unit* unit = state_.FindUnit(id);
    if (unit == nullptr) continue;
    const bool fireball = MayCast(*unit, rules::Spell::Fireball);
    const double here = Position(*unit, unit->cell, nullptr);
    if (fireball) {
      for (const Enemy& enemy : enemies_) {
        if (rules::GridDistance(unit->cell, enemy.unit->cell) > rules::Numbers(rules::Spell::Fireball).range) continue;
        const Strike strike = FireballStrike(enemy);
        out.push_back({rules::CastAction(id, rules::Spell::Fireball, enemy.unit->cell),
                       strike.score + Position(*unit, unit->cell, &strike) - here});
      }
    }
    if (unit->kind == UnitKind::Hero) AddSupportCasts(*unit, out);
    if (unit->mp <= 0) continue;
    for (int targetId : rules::AttackTargets(state_, id)) {
      const Enemy* target = EnemyWithId(targetId);
      if (target == nullptr) continue;
      const Strike strike = AttackStrike(*unit, unit->cell, *target);
      out.push_back({rules::AttackAction(id, targetId), strike.score + Position(*unit, unit->cell, &strike) - here});
    }
    const rules::Reach reach(state_, id);
    for (const rules::ReachCell& cell : reach.Cells()) {
      if (cell.cost <= 0) continue;
      const Strike strike = BestStrikeFrom(*unit, cell.cell, cell.cost < unit->mp && !unit->castThisTurn, fireball);
      const double score = Position(*unit, cell.cell, &strike) - here + strike.score - kWalkCost * cell.cost;
      out.push_back({rules::MoveAction(id, cell.cell), score});
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const Choice& a, const Choice& b) { return a.score > b.score; });
  return out;
}

}  // namespace

std::vector<Choice> Candidates(const GameState& state) {
  if (state.Over() || state.turn < 0 || state.turn >= static_cast<int>(state.players.size())) return {};
  return Planner(state).Candidates();
}

std::optional<rules::Action> NextAction(const GameState& state) {
  if (state.Over()) return std::nullopt;
  for (const Choice& choice : Candidates(state)) {
    if (choice.score <= kWaitMargin) break;
    if (!rules::Refusal(state, choice.action)) return choice.action;
  }
  return rules::EndTurnAction();
}

int PlayTurn(GameState& state, const ActionObserver& observe) {
  int actions = 0;
  while (!state.Over()) {
    std::optional<rules::Action> action = NextAction(state);
    if (!action) break;
    if (actions + 1 >= kMaxActionsPerTurn) action = rules::EndTurnAction();
    const rules::ActionResult result = rules::Apply(state, *action);
    ++actions;
    if (observe) observe(*action, result);
    if (action->kind == rules::ActionKind::EndTurn) break;
    // An action the rules refused changes nothing; ending the turn keeps it from coming again.
    if (!result.done) {
      const rules::ActionResult ended = rules::Apply(state, rules::EndTurnAction());
      ++actions;
      if (observe) observe(rules::EndTurnAction(), ended);
      break;
    }
  }
  return actions;
}

}  // namespace tarvel::ai
