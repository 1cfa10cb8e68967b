/*
 * Turns key messages into frame commands, keeping one pressed flag per key so that a release is
 * taken exactly when its press was.
 */
#include "app/frame_keys.h"

namespace tarvel {

namespace {

constexpr uint32_t kAltHeld = 1u << 29;
constexpr uint32_t kRepeat = 1u << 30;

}  // namespace

TFrameKey TFrameKeys::Take(const MSG& msg, bool& taken) {
  taken = false;
  const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
  if (!down && !up) return TFrameKey::fkNone;
  const uint32_t flags = static_cast<uint32_t>(msg.lParam);
  bool* pressed = nullptr;
  TFrameKey key = TFrameKey::fkNone;
  if (msg.wParam == VK_F11) {
    pressed = &f11_;
    key = TFrameKey::fkFullScreen;
  } else if (msg.wParam == VK_F12) {
    pressed = &f12_;
    key = TFrameKey::fkScreenshot;
  } else if (msg.wParam == VK_RETURN && (down ? (flags & kAltHeld) != 0 : enter_)) {
    // A release goes by enter_ rather than by Alt, which may be let go before Enter.
    pressed = &enter_;
    key = TFrameKey::fkFullScreen;
  } else {
    return TFrameKey::fkNone;
  }
  if (up) {
    taken = *pressed;
    *pressed = false;
    return TFrameKey::fkNone;
  }
  taken = true;
  // The repeat bit counts only after a taken press: with Enter already held, pressing Alt still
  // toggles once.
  const bool repeat = (flags & kRepeat) != 0 && *pressed;
  *pressed = true;
  return repeat ? TFrameKey::fkNone : key;
}

}  // namespace tarvel
