// Every number of the custom game's rules, in one place, so that they can be tuned by playing
// and by computer-only matches without hunting through the code.
#pragma once

#include <array>
#include <cstdint>

namespace tarvel::rules {

enum class Terrain : uint8_t { Grass, Dirt, RockySand };
enum class UnitKind : uint8_t { Hero, Knight, Elf, Necromancer, Druid };
enum class Spell : uint8_t { Fireball, Frost, Healing };

inline constexpr int kUnitKindCount = 5;
inline constexpr int kSpellCount = 3;
inline constexpr int kMaxPlayers = 5;
inline constexpr int kArmySize = 5;  // units besides the hero

struct KindNumbers {
  const char* picture;  // the picture of the kind in the engine's library (a hero's is its seat's)
  int hp;
  int attackMin;
  int attackMax;
  int defence;
  int mp;
  int range;      // cells along the grid; more than 1 is a shot beyond the neighbours
  int mana;       // at the start and at most
  int manaPerDay; // gained at the start of each of its player's turns
};

inline constexpr std::array<KindNumbers, kUnitKindCount> kKinds = {{
    {"Red Mage", 24, 3, 5, 2, 5, 1, 15, 2},  // hero (picture by seat, see kHeroPictures)
    {"Knight", 28, 5, 8, 4, 4, 1, 0, 0},
    {"Elf", 16, 4, 6, 1, 6, 2, 0, 0},
    {"Necromancer", 18, 4, 7, 2, 4, 1, 0, 0},
    {"Druid", 18, 3, 5, 2, 5, 1, 0, 0},
}};
inline const KindNumbers& Numbers(UnitKind kind) { return kKinds[static_cast<int>(kind)]; }

// The heroes' pictures by seat.
inline constexpr std::array<const char*, kMaxPlayers> kHeroPictures = {"Red Mage", "Blue Mage", "Green Mage",
                                                                     "Gold Mage", "Violet Mage"};

// The armies by seat (seats 2 to 4 share the last); a player marked Random draws its five from
// the four kinds instead.
inline constexpr std::array<std::array<UnitKind, kArmySize>, 3> kArmies = {{
    {UnitKind::Necromancer, UnitKind::Druid, UnitKind::Necromancer, UnitKind::Druid, UnitKind::Necromancer},
    {UnitKind::Knight, UnitKind::Knight, UnitKind::Elf, UnitKind::Elf, UnitKind::Knight},
    {UnitKind::Knight, UnitKind::Elf, UnitKind::Necromancer, UnitKind::Druid, UnitKind::Knight},
}};

// Movement points a step onto the terrain costs; a step needs at least that many left.
inline constexpr std::array<int, 3> kStepCost = {1, 1, 2};
inline int StepCost(Terrain terrain) { return kStepCost[static_cast<int>(terrain)]; }
// A defender standing on rocky sand adds this to its defence.
inline constexpr int kRockySandDefence = 1;
// Damage never falls below this.
inline constexpr int kMinDamage = 1;
// A necromancer heals itself by damage / kNecromancerLeechDivisor.
inline constexpr int kNecromancerLeechDivisor = 2;
// A druid heals its player's units next to it by this at the start of its player's turn.
inline constexpr int kDruidHeal = 3;

struct SpellNumbers {
  const char* picture;  // the effect's picture in SPELLS.VTL
  int mana;
  int range;
  int minimum;  // damage or healing
  int maximum;
};
inline constexpr std::array<SpellNumbers, kSpellCount> kSpells = {{
    {"FIREBALL", 5, 3, 6, 9},  // damage to an enemy, no strike back
    {"FROST", 4, 3, 0, 0},     // the enemy gets no MP at its player's next turn
    {"HEALING", 5, 2, 8, 8},   // an own unit regains this much, up to its maximum
}};
inline const SpellNumbers& Numbers(Spell spell) { return kSpells[static_cast<int>(spell)]; }

// Chests: the unit that opens one is healed fully and its hero gains this much mana.
inline constexpr int kChestMana = 5;

// Sight under the fog of war, along the grid.
inline constexpr int kUnitSight = 4;
inline constexpr int kHeroSight = 5;

// Map making: sizes (cells a side) and the shares of the map.
inline constexpr int kMinMapSize = 30;
inline constexpr int kMaxMapSize = 100;
inline constexpr int kMapSizeStep = 10;
inline constexpr int kDefaultMapSize = 60;
inline constexpr int kObstaclePercent = 10;  // forests and boulders
inline constexpr int kChestsPer1000Cells = 3;
inline constexpr int kStartClearRadius = 2;  // cells around a start (a square) kept free of obstacles
inline constexpr int kStartMargin = 3;       // cells between a start and the map's edge
inline constexpr int kPatchSpacing = 9;      // cells between the points of the terrain's coarse patches
inline constexpr int kFinePatchSpacing = 4;  // the same for the finer ragged edges, at half the weight
inline constexpr int kGrassPercent = 50;     // the rest: dirt and rocky sand
inline constexpr int kDirtPercent = 25;
inline constexpr int kBoulderPercent = 20;   // of the obstacles, the rest trees in forests
inline constexpr int kForestMin = 4;         // trees in one forest
inline constexpr int kForestMax = 18;
inline constexpr int kForestMainKindPercent = 80;  // trees of a forest of its main kind (oak or pine)
inline constexpr int kMapAttempts = 1000;    // seeds tried before a map is made without obstacles
inline constexpr int kMaxSeed = 999999999;   // nine digits, as the map window takes them

}  // namespace tarvel::rules
