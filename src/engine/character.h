// Characters (units) and players. A player is a character that stands for its player and
// owns itself; every other character belongs to one player.
#pragma once

#include <cstdint>
#include <string>

#include "controls/vmsg.h"
#include "engine/eng_obj.h"

namespace tarvel {

class TPlayer;

class TChar : public TGraphObj {
 public:
  // No owner; 20/20 hit points, 15/15 mana, 5/5 movement points.
  TChar(TTarvelEngine* engine, const std::string& name, TPoint pos);
  // The same, belonging to owner.
  TChar(TTarvelEngine* engine, TPlayer* owner, const std::string& name, TPoint pos);

  void Draw() override;

  // Virtual operations, in the order the class introduces them.
  virtual void SetHP(int32_t value);
  virtual void SetMana(int32_t value);
  virtual void SetMP(int32_t value);
  virtual void SetMaxHP(int32_t value);
  virtual void SetMaxMana(int32_t value);
  virtual void SetMaxMP(int32_t value);
  // The arrow keys move the character one cell (without bound and without spending
  // movement points); every key press centres the engine's view on it.
  virtual void HandleMessage(const TVMSG& msg);

  int32_t HP = 0;
  int32_t Mana = 0;
  int32_t MP = 0;
  int32_t MaxHP = 0;
  int32_t MaxMana = 0;
  int32_t MaxMP = 0;
  TPlayer* Owner = nullptr;  // not owned; a player is its own owner
};

class TPlayer : public TChar {
 public:
  // A character that owns itself.
  TPlayer(TTarvelEngine* engine, const std::string& name, TPoint pos);

  void HandleMessage(const TVMSG& msg) override;

  // The characters of the engine's character list that belong to this player, the player
  // itself included.
  int UnitCount() const;

  // Background colour of the player's and its units' status pictures.
  TColor Color = clBlack;
};

}  // namespace tarvel
