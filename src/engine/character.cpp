#include "engine/character.h"

#include "engine/tarvel_engine.h"
#include "platform/backend/messages.h"

namespace tarvel {

TChar::TChar(TTarvelEngine* engine, const std::string& name, TPoint pos) : TGraphObj(engine, name, pos) {
  MaxHP = 20;
  MaxMana = 15;
  MaxMP = 5;
  HP = 20;
  Mana = 15;
  MP = 5;
}

TChar::TChar(TTarvelEngine* engine, TPlayer* owner, const std::string& name, TPoint pos)
    : TChar(engine, name, pos) {
  Owner = owner;
}

void TChar::Draw() { DrawPicture(); }

// The setters do not clamp: HP can pass MaxHP, and lowering a maximum leaves the current value
// alone.
void TChar::SetHP(int32_t value) { HP = value; }
void TChar::SetMana(int32_t value) { Mana = value; }
void TChar::SetMP(int32_t value) { MP = value; }
void TChar::SetMaxHP(int32_t value) { MaxHP = value; }
void TChar::SetMaxMana(int32_t value) { MaxMana = value; }
void TChar::SetMaxMP(int32_t value) { MaxMP = value; }

void TChar::HandleMessage(const TVMSG& msg) {
  if (msg.Code != VM_KEYDOWN) return;
  // The fields change directly, not through SetX and SetY: the map is told below.
  switch (msg.Key) {
    case VK_LEFT:
      --X;
      break;
    case VK_UP:
      --Y;
      break;
    case VK_RIGHT:
      ++X;
      break;
    case VK_DOWN:
      ++Y;
      break;
    default:
      break;
  }
  if (Engine == nullptr) return;
  Engine->MapChanged();
  Engine->CenterOn(Point(X, Y));
}

TPlayer::TPlayer(TTarvelEngine* engine, const std::string& name, TPoint pos) : TChar(engine, name, pos) {
  Owner = this;
}

void TPlayer::HandleMessage(const TVMSG& msg) { TChar::HandleMessage(msg); }

int TPlayer::UnitCount() const {
  if (Engine == nullptr) return 0;
  int count = 0;
  for (int i = 0; i < Engine->Chars.Count(); ++i) {
    const TChar* unit = Engine->Chars.ItemAs<TChar>(i);
    if (unit != nullptr && unit->Owner == this) ++count;
  }
  return count;
}

}  // namespace tarvel
