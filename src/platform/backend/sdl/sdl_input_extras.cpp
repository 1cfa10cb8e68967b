// The input beyond keys, buttons and moves: the window system's text input, the mouse wheel
// and the clipboard.
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/text_messages.h"

namespace tarvel {

void TSdlBackend::TranslateText(const SDL_TextInputEvent& text, std::vector<MSG>& out) const {
  if (text.windowID != SDL_GetWindowID(window_)) return;
  MSG base;
  base.hwnd = 1;
  base.lParam = 1;
  // AltGr types characters on many layouts; only the left Alt marks a character as typed
  // with Alt.
  if (IsKeyDown(VK_LMENU) && !IsKeyDown(VK_RMENU)) base.lParam |= 1 << 29;
  base.time = SDL_GetTicks();
  base.pt = CursorPos();
  base.keys = KeyStateNow();
  AppendCharMessages(text.text, base, out);
}

void TSdlBackend::TranslateWheel(const SDL_MouseWheelEvent& wheel, std::vector<MSG>& out) const {
  if (wheel.windowID != SDL_GetWindowID(window_) || wheel.y == 0) return;
  const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  MSG msg = MouseMessage(WM_MOUSEWHEEL);
  msg.wParam = WheelWParam(notches, msg.wParam);
  out.push_back(msg);
}

std::string TSdlBackend::ClipboardText() const {
  if (SDL_HasClipboardText() != SDL_TRUE) return {};
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::string result = text;
  SDL_free(text);
  return result;
}

}  // namespace tarvel
