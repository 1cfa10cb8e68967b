/*
 * Turns a key name from a script into a virtual-key code by trying one form after another. The
 * order matters where forms overlap: a single digit is taken as the key with that digit, and only
 * longer numbers reach the decimal form.
 */
#include "key_names.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "platform/backend/messages.h"

namespace tarvel {

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Names must be in capitals here, because the lookup compares them with the upper-cased input.
const std::pair<const char*, int> kNamedKeys[] = {
    {"VK_LBUTTON", VK_LBUTTON}, {"VK_RBUTTON", VK_RBUTTON}, {"VK_MBUTTON", VK_MBUTTON},
    {"VK_BACK", VK_BACK},       {"VK_TAB", VK_TAB},         {"VK_RETURN", VK_RETURN},
    {"VK_SHIFT", VK_SHIFT},     {"VK_CONTROL", VK_CONTROL}, {"VK_MENU", VK_MENU},
    {"VK_PAUSE", VK_PAUSE},     {"VK_CAPITAL", VK_CAPITAL}, {"VK_ESCAPE", VK_ESCAPE},
    {"VK_SPACE", VK_SPACE},     {"VK_PRIOR", VK_PRIOR},     {"VK_NEXT", VK_NEXT},
    {"VK_END", VK_END},         {"VK_HOME", VK_HOME},       {"VK_LEFT", VK_LEFT},
    {"VK_UP", VK_UP},           {"VK_RIGHT", VK_RIGHT},     {"VK_DOWN", VK_DOWN},
    {"VK_INSERT", VK_INSERT},   {"VK_DELETE", VK_DELETE},   {"VK_MULTIPLY", VK_MULTIPLY},
    {"VK_ADD", VK_ADD},         {"VK_SUBTRACT", VK_SUBTRACT}, {"VK_DECIMAL", VK_DECIMAL},
    {"VK_DIVIDE", VK_DIVIDE},   {"VK_NUMLOCK", VK_NUMLOCK}, {"VK_LSHIFT", VK_LSHIFT},
    {"VK_RSHIFT", VK_RSHIFT},   {"VK_LCONTROL", VK_LCONTROL}, {"VK_RCONTROL", VK_RCONTROL},
    {"VK_LMENU", VK_LMENU},     {"VK_RMENU", VK_RMENU},     {"VK_OEM_1", VK_OEM_1},
    {"VK_OEM_PLUS", VK_OEM_PLUS}, {"VK_OEM_COMMA", VK_OEM_COMMA}, {"VK_OEM_MINUS", VK_OEM_MINUS},
    {"VK_OEM_PERIOD", VK_OEM_PERIOD}, {"VK_OEM_2", VK_OEM_2}, {"VK_OEM_3", VK_OEM_3},
    {"VK_OEM_4", VK_OEM_4},     {"VK_OEM_5", VK_OEM_5},     {"VK_OEM_6", VK_OEM_6},
    {"VK_OEM_7", VK_OEM_7},
};

}  // namespace

std::optional<int> VirtualKeyOf(const std::string& name) {
  if (name.empty()) return std::nullopt;
  const std::string upper = Upper(name);
  for (const auto& [keyName, key] : kNamedKeys) {
    if (upper == keyName) return key;
  }
  // A single letter or digit is its own key code.
  if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0]))) return upper[0];
  // F1 to F24, with or without the prefix.
  std::string f = upper.rfind("VK_", 0) == 0 ? upper.substr(3) : upper;
  // A lone "F" has already been returned as the letter key, so a digit is required after it.
  if (f.size() >= 2 && f[0] == 'F' && std::isdigit(static_cast<unsigned char>(f[1]))) {
    char* end = nullptr;
    const long n = std::strtol(f.c_str() + 1, &end, 10);
    // The end test refuses trailing characters such as "F1x"; "F13" gives VK_F1 + 12.
    if (*end == '\0' && n >= 1 && n <= 24) return VK_F1 + static_cast<int>(n) - 1;
  }
  // The prefix has nine characters, so a length of 10 leaves exactly one digit: "VK_NUMPAD7" gives
  // VK_NUMPAD0 + 7.
  if (upper.rfind("VK_NUMPAD", 0) == 0 && upper.size() == 10 && std::isdigit(static_cast<unsigned char>(upper[9]))) {
    return VK_NUMPAD0 + (upper[9] - '0');
  }
  // A decimal code.
  char* end = nullptr;
  // "13" gives code 13, but "7" has already been returned as the character '7', code 55.
  const long code = std::strtol(name.c_str(), &end, 10);
  // strtol would also accept leading spaces and a sign; the test of the first character refuses
  // both.
  if (*end == '\0' && code >= 0 && code <= 255 && std::isdigit(static_cast<unsigned char>(name[0]))) {
    return static_cast<int>(code);
  }
  return std::nullopt;
}

}  // namespace tarvel
