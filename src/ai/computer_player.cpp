#include "ai/computer_player.h"

#include <algorithm>

#include "ai/distance_field.h"
#include "ai/estimate.h"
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
constexpr double kHeroFollow = 1.2;      // a step of the hero nearer its army, beyond the next cell
constexpr double kArmyCaution = 0.2;     // how much an army unit minds the blows it may take
constexpr double kHeroCaution = 1.0;     // the hero minds them fully
constexpr double kStrikeBackCare = 0.35;  // a strike back weighed against the blow that draws it
// Every blow is worth this beyond its damage: it breaks up the enemy's ranks and keeps a game
// from stalling where every single trade looks poor.
constexpr double kAttackPressure = 1.5;
constexpr double kKillBonus = 0.5;       // of the target's worth, beyond the damage
constexpr double kManaPoint = 1.2;       // a point of mana spent
constexpr double kWaitMargin = 0.05;     // what an action must beat waiting by
constexpr double kWounded = 0.45;        // of its HP, below which a unit seeks a druid
// How much further than the enemy hero the other enemies and a chest count as goals.
constexpr int kEnemyHead = 2;
constexpr int kChestHead = 6;

struct Enemy {
  const Unit* unit;
  double worth;
  int strikeReach;  // cells from which it can hit at its next turn: its MP and its range
};

class Planner {
 public:
  explicit Planner(const GameState& state);
  std::vector<Choice> Candidates();

 private:
  bool Visible(Cell c) const { return sight_.empty() || sight_[static_cast<size_t>(state_.Index(c))] == rules::kInSight; }
  double AttackScore(const Unit& unit, Cell from, const Enemy& target) const;
  double BestAttackFrom(const Unit& unit, Cell from) const;
  double Threat(const Unit& unit, Cell at) const;
  double Position(const Unit& unit, Cell at) const;
  const Enemy* EnemyWithId(int id) const;
  void AddCasts(const Unit& hero, std::vector<Choice>& out) const;

  const GameState& state_;
  int seat_;
  std::vector<uint8_t> sight_;  // empty: everything in sight
  KnownMap map_;
  std::vector<Enemy> enemies_;
  std::vector<int> own_;
  bool hasDruid_ = false;
  DistanceField goals_;    // to the enemies in sight (or the unexplored), and chests
  DistanceField army_;     // to the player's units other than its hero
  DistanceField druids_;   // to the player's druids
};

Planner::Planner(const GameState& state) : state_(state), seat_(state.turn), map_(state, state.turn) {
  if (state.fog) sight_ = rules::SightOf(state, seat_);
  own_ = rules::UnitsOf(state, seat_);
  for (const Unit& unit : state.units) {
    if (unit.player == seat_ || !Visible(unit.cell)) continue;
    if (static_cast<size_t>(unit.player) < state.players.size() && state.players[static_cast<size_t>(unit.player)].defeated) continue;
    const rules::KindNumbers& numbers = rules::Numbers(unit.kind);
    enemies_.push_back({&unit, EnemyWorth(state, unit), (unit.frozen ? 0 : numbers.mp) + numbers.range});
  }
  std::vector<DistanceField::Goal> goals;
  for (const Enemy& enemy : enemies_) {
    goals.push_back({enemy.unit->cell, enemy.unit->kind == UnitKind::Hero ? 0 : kEnemyHead});
  }
  if (enemies_.empty()) {
    // Nobody in sight: towards what it has not seen, the middle of the map first, where the
    // others' starts lie between.
    const Cell middle{state.width / 2, state.height / 2};
    for (int y = 0; y < state.height; ++y) {
      for (int x = 0; x < state.width; ++x) {
        const Cell c{x, y};
        const size_t i = static_cast<size_t>(state.Index(c));
        const bool unseen = map_.explored != nullptr ? (*map_.explored)[i] == 0 : (!sight_.empty() && sight_[i] != rules::kInSight);
        if (unseen) goals.push_back({c, rules::GridDistance(c, middle) / 2});
      }
    }
    if (goals.empty()) goals.push_back({middle, 0});
  }
  for (int y = 0; y < state.height; ++y) {
    for (int x = 0; x < state.width; ++x) {
      if (map_.Chest({x, y})) goals.push_back({{x, y}, kChestHead});
    }
  }
  goals_ = DistanceField(map_, goals);
  std::vector<DistanceField::Goal> army;
  std::vector<DistanceField::Goal> druids;
  for (int id : own_) {
    const Unit* unit = state.FindUnit(id);
    if (unit == nullptr || unit->kind == UnitKind::Hero) continue;
    army.push_back({unit->cell, 0});
    if (unit->kind == UnitKind::Druid) druids.push_back({unit->cell, 0});
  }
  hasDruid_ = !druids.empty();
  if (!army.empty()) army_ = DistanceField(map_, army);
  if (hasDruid_) druids_ = DistanceField(map_, druids);
}

const Enemy* Planner::EnemyWithId(int id) const {
  for (const Enemy& enemy : enemies_) {
    if (enemy.unit->id == id) return &enemy;
  }
  return nullptr;
}

double Planner::AttackScore(const Unit& unit, Cell from, const Enemy& target) const {
  const AttackOdds odds = Attack(state_, unit, from, *target.unit);
  const double own = OwnWorth(unit);
  const double gain = target.worth * (odds.blow.damage / target.unit->hp + kKillBonus * odds.blow.kill);
  const double loss = own * (kStrikeBackCare * odds.strikeBack.damage / unit.hp + kKillBonus * odds.strikeBack.kill);
  return kAttackPressure + gain - loss + own * odds.leech / unit.maxHp;
}

double Planner::BestAttackFrom(const Unit& unit, Cell from) const {
  const int range = rules::Numbers(unit.kind).range;
  double best = 0;
  for (const Enemy& enemy : enemies_) {
    if (rules::GridDistance(from, enemy.unit->cell) > range) continue;
    best = std::max(best, AttackScore(unit, from, enemy));
  }
  return best;
}

// What the blows the enemies in sight could deal the unit in that cell at their next turns
// cost it; a blow that could kill it counts its whole worth and more.
double Planner::Threat(const Unit& unit, Cell at) const {
  const int defence = DefenceAt(state_, unit.kind, at);
  double damage = 0;
  for (const Enemy& enemy : enemies_) {
    if (rules::GridDistance(enemy.unit->cell, at) > enemy.strikeReach) continue;
    damage += Blow(enemy.unit->kind, defence, unit.hp).damage;
  }
  if (damage <= 0) return 0;
  const double own = OwnWorth(unit);
  const double cost = own * std::min(damage, static_cast<double>(unit.hp)) / unit.hp;
  return damage >= unit.hp ? cost + kKillBonus * own : cost;
}

double Planner::Position(const Unit& unit, Cell at) const {
  double value = 0;
  const double perHp = OwnWorth(unit) / unit.maxHp;
  if (unit.kind == UnitKind::Hero && !army_.Empty()) {
    // It keeps to its army, a cell or two behind it, out of the enemies' reach.
    const int toArmy = army_.At(at);
    if (toArmy < DistanceField::kFar) value -= kHeroFollow * std::max(0, toArmy - 2);
    value -= kHeroCaution * Threat(unit, at);
  } else {
    const bool wounded = unit.hp < kWounded * unit.maxHp;
    const bool seeksDruid = wounded && hasDruid_ && unit.kind != UnitKind::Druid;
    const DistanceField& field = seeksDruid ? druids_ : goals_;
    const int far = field.At(at);
    if (far < DistanceField::kFar) value -= kApproach * far;
    value -= (unit.kind == UnitKind::Hero ? kHeroCaution : kArmyCaution) * Threat(unit, at);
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

void Planner::AddCasts(const Unit& hero, std::vector<Choice>& out) const {
  if (hero.castThisTurn) return;
  for (int s = 0; s < rules::kSpellCount; ++s) {
    const rules::Spell spell = static_cast<rules::Spell>(s);
    const rules::SpellNumbers& numbers = rules::Numbers(spell);
    if (hero.mana < numbers.mana) continue;
    const double cost = kManaPoint * numbers.mana;
    if (spell == rules::Spell::Healing) {
      for (int id : own_) {
        const Unit* unit = state_.FindUnit(id);
        if (unit == nullptr || rules::GridDistance(hero.cell, unit->cell) > numbers.range) continue;
        const int healed = std::min(numbers.maximum, unit->maxHp - unit->hp);
        if (healed <= 0) continue;
        // Worth more the nearer the unit is to dying.
        const double danger = Threat(*unit, unit->cell) > 0 ? 2.0 : 1.0;
        const double score = danger * OwnWorth(*unit) * healed / unit->maxHp - cost;
        out.push_back({rules::CastAction(hero.id, spell, unit->cell), score});
      }
      continue;
    }
    for (const Enemy& enemy : enemies_) {
      if (rules::GridDistance(hero.cell, enemy.unit->cell) > numbers.range) continue;
      double score = 0;
      if (spell == rules::Spell::Fireball) {
        const BlowOdds odds = SpellBlow(spell, enemy.unit->hp);
        score = enemy.worth * (odds.damage / enemy.unit->hp + kKillBonus * odds.kill);
      } else {
        // Frost: the blows it would deal next turn are not dealt.
        if (enemy.unit->frozen) continue;
        for (int id : own_) {
          const Unit* unit = state_.FindUnit(id);
          if (unit == nullptr || rules::GridDistance(enemy.unit->cell, unit->cell) > enemy.strikeReach) continue;
          const int defence = DefenceAt(state_, unit->kind, unit->cell);
          score = std::max(score, OwnWorth(*unit) * Blow(enemy.unit->kind, defence, unit->hp).damage / unit->hp);
        }
      }
      out.push_back({rules::CastAction(hero.id, spell, enemy.unit->cell), score - cost});
    }
  }
}

std::vector<Choice> Planner::Candidates() {
  std::vector<Choice> out;
  for (int id : own_) {
    const Unit* unit = state_.FindUnit(id);
    if (unit == nullptr) continue;
    if (unit->kind == UnitKind::Hero) AddCasts(*unit, out);
    if (unit->mp <= 0) continue;
    for (int targetId : rules::AttackTargets(state_, id)) {
      const Enemy* target = EnemyWithId(targetId);
      if (target != nullptr) out.push_back({rules::AttackAction(id, targetId), AttackScore(*unit, unit->cell, *target)});
    }
    const double here = Position(*unit, unit->cell);
    const rules::Reach reach(state_, id);
    for (const rules::ReachCell& cell : reach.Cells()) {
      if (cell.cost <= 0) continue;
      double score = Position(*unit, cell.cell) - here;
      if (cell.cost < unit->mp) score += BestAttackFrom(*unit, cell.cell);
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
