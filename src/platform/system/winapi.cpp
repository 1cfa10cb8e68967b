#include "platform/system/winapi.h"

#include <array>
#include <cstring>

#include "platform/system/application.h"

namespace tarvel {

namespace {

// One key of the United States layout: its virtual key, scan code, and the characters it
// types unshifted and with Shift (0: none).
struct TKeyDef {
  uint16_t vk;
  uint16_t scan;
  // Escape, Backspace, Tab and Enter count as typing keys too, with the same control character in
  // both columns.
  char plain;
  char shifted;
};

// Letters are handled apart (Shift and Caps Lock); the order decides which virtual key a
// shared scan code maps back to: the cursor keys come before the numeric pad.
constexpr TKeyDef kKeys[] = {
    {VK_ESCAPE, 0x01, 0x1B, 0x1B},
    {'1', 0x02, '1', '!'}, {'2', 0x03, '2', '@'}, {'3', 0x04, '3', '#'}, {'4', 0x05, '4', '$'},
    {'5', 0x06, '5', '%'}, {'6', 0x07, '6', '^'}, {'7', 0x08, '7', '&'}, {'8', 0x09, '8', '*'},
    {'9', 0x0A, '9', '('}, {'0', 0x0B, '0', ')'},
    {VK_OEM_MINUS, 0x0C, '-', '_'}, {VK_OEM_PLUS, 0x0D, '=', '+'},
    {VK_BACK, 0x0E, 0x08, 0x08}, {VK_TAB, 0x0F, 0x09, 0x09},
    {VK_OEM_4, 0x1A, '[', '{'}, {VK_OEM_6, 0x1B, ']', '}'}, {VK_RETURN, 0x1C, 0x0D, 0x0D},
    {VK_CONTROL, 0x1D, 0, 0}, {VK_LCONTROL, 0x1D, 0, 0}, {VK_RCONTROL, 0x1D, 0, 0},
    {VK_OEM_1, 0x27, ';', ':'}, {VK_OEM_7, 0x28, '\'', '"'}, {VK_OEM_3, 0x29, '`', '~'},
    {VK_SHIFT, 0x2A, 0, 0}, {VK_LSHIFT, 0x2A, 0, 0}, {VK_OEM_5, 0x2B, '\\', '|'},
    {VK_OEM_COMMA, 0x33, ',', '<'}, {VK_OEM_PERIOD, 0x34, '.', '>'}, {VK_OEM_2, 0x35, '/', '?'},
    {VK_RSHIFT, 0x36, 0, 0}, {VK_MULTIPLY, 0x37, '*', '*'},
    {VK_MENU, 0x38, 0, 0}, {VK_LMENU, 0x38, 0, 0}, {VK_RMENU, 0x38, 0, 0},
    {VK_SPACE, 0x39, ' ', ' '}, {VK_CAPITAL, 0x3A, 0, 0},
    {VK_F1, 0x3B, 0, 0}, {VK_F1 + 1, 0x3C, 0, 0}, {VK_F1 + 2, 0x3D, 0, 0}, {VK_F1 + 3, 0x3E, 0, 0},
    {VK_F1 + 4, 0x3F, 0, 0}, {VK_F1 + 5, 0x40, 0, 0}, {VK_F1 + 6, 0x41, 0, 0}, {VK_F1 + 7, 0x42, 0, 0},
    {VK_F1 + 8, 0x43, 0, 0}, {VK_F1 + 9, 0x44, 0, 0}, {VK_NUMLOCK, 0x45, 0, 0}, {0x91, 0x46, 0, 0},
    {VK_HOME, 0x47, 0, 0}, {VK_UP, 0x48, 0, 0}, {VK_PRIOR, 0x49, 0, 0}, {VK_SUBTRACT, 0x4A, '-', '-'},
    {VK_LEFT, 0x4B, 0, 0}, {0x0C, 0x4C, 0, 0}, {VK_RIGHT, 0x4D, 0, 0}, {VK_ADD, 0x4E, '+', '+'},
    {VK_END, 0x4F, 0, 0}, {VK_DOWN, 0x50, 0, 0}, {VK_NEXT, 0x51, 0, 0}, {VK_INSERT, 0x52, 0, 0},
    {VK_DELETE, 0x53, 0, 0},
    {VK_NUMPAD0 + 7, 0x47, '7', '7'}, {VK_NUMPAD0 + 8, 0x48, '8', '8'}, {VK_NUMPAD0 + 9, 0x49, '9', '9'},
    {VK_NUMPAD0 + 4, 0x4B, '4', '4'}, {VK_NUMPAD0 + 5, 0x4C, '5', '5'}, {VK_NUMPAD0 + 6, 0x4D, '6', '6'},
    {VK_NUMPAD0 + 1, 0x4F, '1', '1'}, {VK_NUMPAD0 + 2, 0x50, '2', '2'}, {VK_NUMPAD0 + 3, 0x51, '3', '3'},
    {VK_NUMPAD0, 0x52, '0', '0'}, {VK_DECIMAL, 0x53, '.', '.'}, {VK_DIVIDE, 0x35, '/', '/'},
    {0xE2, 0x56, '\\', '|'},  // the extra key of 102-key boards
    {VK_F1 + 10, 0x57, 0, 0}, {VK_F12, 0x58, 0, 0}, {VK_PAUSE, 0x45, 0, 0},
};

// Scan codes of the letters A..Z.
constexpr std::array<uint16_t, 26> kLetterScans = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                   0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                   0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The first match wins. Letters are not in the table, so callers deal with A..Z before they come
// here; null means the key is unknown.
const TKeyDef* FindKey(unsigned vk) {
  for (const TKeyDef& key : kKeys) {
    if (key.vk == vk) return &key;
  }
  return nullptr;
}

// The keypad's operators are left out on purpose: they type the same character whether Num Lock is
// on or off.
bool IsNumpadKey(unsigned vk) { return (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) || vk == VK_DECIMAL; }

// Bit 0x80 of a key's byte means down, bit 0x01 toggled. The index is not checked here, so vk must
// be below 256.
bool Held(const uint8_t* state, unsigned vk) { return (state[vk] & 0x80) != 0; }

IBackend* Backend() { return Application.Backend(); }

}  // namespace

bool GetCursorPos(TPoint* point) {
  if (point == nullptr) return false;
  *point = GetCursorPos();
  return true;
}

TPoint GetCursorPos() { return Application.CursorPos(); }

// With a client origin of (100, 50), the screen point (130, 80) becomes (30, 30).
TPoint ScreenToClient(TPoint point) {
  IBackend* backend = Backend();
  if (backend == nullptr) return point;
  const TPoint origin = backend->ClientOrigin();
  return TPoint{point.X - origin.X, point.Y - origin.Y};
}

TPoint ClientToScreen(TPoint point) {
  IBackend* backend = Backend();
  if (backend == nullptr) return point;
  const TPoint origin = backend->ClientOrigin();
  return TPoint{point.X + origin.X, point.Y + origin.Y};
}

// The window handle is not read: the result is relative to the backend's client area whatever
// handle is passed. The point is converted in place.
bool ScreenToClient(HWND, TPoint* point) {
  if (point == nullptr) return false;
  *point = ScreenToClient(*point);
  return true;
}

bool ClientToScreen(HWND, TPoint* point) {
  if (point == nullptr) return false;
  *point = ClientToScreen(*point);
  return true;
}

int16_t GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  uint16_t state = 0;
  if (Application.KeyDown(virtualKey)) state |= 0x8000;
  if (Application.KeyToggled(virtualKey)) state |= 0x0001;
  return static_cast<int16_t>(state);
}

// Reports only whether the key is down; unlike GetKeyState it leaves the toggle bit clear, so Caps
// Lock being on does not show here.
int16_t GetAsyncKeyState(int virtualKey) {
  IBackend* backend = Backend();
  if (backend == nullptr || virtualKey < 0 || virtualKey > 255) return 0;
  return static_cast<int16_t>(backend->IsKeyDown(virtualKey) ? 0x8000 : 0);
}

bool GetKeyboardState(uint8_t* keyState) {
  if (keyState == nullptr) return false;
  std::memset(keyState, 0, 256);
  for (int vk = 1; vk < 256; ++vk) {
    if (Application.KeyDown(vk)) keyState[vk] |= 0x80;
    if (Application.KeyToggled(vk)) keyState[vk] |= 0x01;
  }
  return true;
}

unsigned MapVirtualKey(unsigned code, unsigned mapType) {
  switch (mapType) {
    case MAPVK_VK_TO_VSC:
      // Letters are looked up by position: 'A' gives the first entry, 0x1E.
      if (code >= 'A' && code <= 'Z') return kLetterScans[code - 'A'];
      if (const TKeyDef* key = FindKey(code)) return key->scan;
      return 0;
    case MAPVK_VSC_TO_VK:
      // The letters' scan codes do not occur in the key table, so it makes no difference which of
      // the two is searched first.
      for (size_t i = 0; i < kLetterScans.size(); ++i) {
        if (kLetterScans[i] == code) return static_cast<unsigned>('A' + i);
      }
      // For a shared scan code the earlier entry is returned: 0x48 gives VK_UP and not the
      // keypad's 8, 0x1D gives VK_CONTROL, and 0x35 gives VK_OEM_2 and not VK_DIVIDE. Reordering
      // the table changes these answers.
      for (const TKeyDef& key : kKeys) {
        if (key.scan == code) return key.vk;
      }
      return 0;
    case MAPVK_VK_TO_CHAR:
      if (code >= 'A' && code <= 'Z') return code;
      // The unshifted character is returned. A key that types nothing gives 0, the same as an
      // unknown key.
      if (const TKeyDef* key = FindKey(code)) return static_cast<uint8_t>(key->plain);
      return 0;
    default:
      return 0;
  }
}

int ToAscii(unsigned virtualKey, unsigned scanCode, const uint8_t* keyState, uint16_t* chars, unsigned) {
  // Bit 0x8000 of the scan code marks a key being released, which types nothing. Codes above 255
  // would index past the state array. On a result of 0, chars is left unwritten.
  if (chars == nullptr || virtualKey > 255 || (scanCode & 0x8000) != 0) return 0;
  static constexpr uint8_t kNothingHeld[256] = {};
  // A null state counts as no key held and all locks off, so letters come out in lower case.
  const uint8_t* state = keyState != nullptr ? keyState : kNothingHeld;
  // Any Control key suppresses the character, even for keys that have one; Alt is not looked at.
  if (Held(state, VK_CONTROL) || Held(state, VK_LCONTROL) || Held(state, VK_RCONTROL)) return 0;
  const bool shift = Held(state, VK_SHIFT) || Held(state, VK_LSHIFT) || Held(state, VK_RSHIFT);
  const bool caps = (state[VK_CAPITAL] & 0x01) != 0;
  const bool numLock = (state[VK_NUMLOCK] & 0x01) != 0;

  // Shift and Caps Lock cancel each other: either one alone gives the capital, both together the
  // small letter. Adding 32 turns 'A' (65) into 'a' (97).
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    *chars = static_cast<uint16_t>(shift != caps ? virtualKey : virtualKey + 32);
    return 1;
  }
  const TKeyDef* key = FindKey(virtualKey);
  if (key == nullptr || key->plain == 0) return 0;
  // With Num Lock off the keypad's 7 types nothing, while its plus key still types '+'.
  if (IsNumpadKey(virtualKey) && !numLock) return 0;
  *chars = static_cast<uint8_t>(shift ? key->shifted : key->plain);
  return 1;
}

// The same clock that TDXTimer reads, so times from both can be compared.
uint32_t GetTickCount() {
  IBackend* backend = Backend();
  return backend != nullptr ? backend->TickCount() : 0;
}

// The desktop's depth as the backend reports it, not narrowed to 16 or 32 as Initialize does for a
// windowed display.
int ScreenBitsPerPixel() {
  IBackend* backend = Backend();
  return backend != nullptr ? backend->DesktopBitCount() : 32;
}

// Empty text can also mean that there is no backend; the caller cannot tell the two apart.
std::string GetClipboardText() {
  IBackend* backend = Backend();
  return backend != nullptr ? backend->ClipboardText() : std::string();
}

}  // namespace tarvel
