/*
 * Packs typed text and wheel turns into message fields and unpacks the turn again, keeping no
 * state.
 */
#include "platform/backend/text_messages.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/strings.h"

namespace tarvel {

void AppendCharMessages(const std::string& utf8, const MSG& base, std::vector<MSG>& out) {
  for (char c : Utf8ToWin1250Dropping(utf8)) {
    MSG msg = base;
    msg.message = WM_CHAR;
    msg.wParam = static_cast<uint8_t>(c);
    out.push_back(msg);
  }
}

uint32_t WheelWParam(int notches, uint32_t mouseFlags) {
  // Clamped in 64 bits before narrowing: with a WHEEL_DELTA of 120, 300 notches make 36000, which
  // stops at 32767 instead of wrapping negative.
  const int64_t turn = std::clamp<int64_t>(int64_t{notches} * WHEEL_DELTA, INT16_MIN, INT16_MAX);
  return (static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(turn))) << 16) | (mouseFlags & 0xFFFFu);
}

int WheelDeltaOf(uint32_t wParam) { return static_cast<int16_t>(static_cast<uint16_t>(wParam >> 16)); }

}  // namespace tarvel
