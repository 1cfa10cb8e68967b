/*
 * Follows a dotted path through a JSON tree one step at a time, choosing by key in objects and by
 * index or name in arrays. The result points into the caller's tree, so it is valid only as long
 * as that tree is.
 */
#include "json_path.h"

#include <cctype>
#include <cstdlib>

namespace tarvel {

namespace {

bool SameAscii(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool IsIndex(const std::string& step) {
  if (step.empty()) return false;
  for (char c : step) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

const nlohmann::ordered_json* JsonAt(const nlohmann::ordered_json& root, const std::string& path,
                                     std::string& error) {
  const nlohmann::ordered_json* node = &root;
  std::string walked;
  size_t start = 0;
  // The <= gives an empty path, or the end of "a.", one step with an empty name; after the last
  // step start is size + 1, which ends the loop.
  while (start <= path.size()) {
    size_t dot = path.find('.', start);
    if (dot == std::string::npos) dot = path.size();
    const std::string step = path.substr(start, dot - start);
    const nlohmann::ordered_json* next = nullptr;
    if (node->is_object()) {
      auto it = node->find(step);
      if (it != node->end()) next = &*it;
    } else if (node->is_array()) {
      if (IsIndex(step)) {
        // A number too large for strtoul comes back as its maximum and so fails the bounds test.
        const size_t index = std::strtoul(step.c_str(), nullptr, 10);
        if (index < node->size()) next = &(*node)[index];
      } else {
        for (const auto& element : *node) {
          if (element.is_object() && element.contains("name") && element["name"].is_string() &&
              SameAscii(element["name"].get<std::string>(), step)) {
            next = &element;
            break;
          }
        }
      }
    }
    // A number, string or other plain value has no children, so a further step ends here as well.
    if (next == nullptr) {
      error = "no \"" + step + "\"" + (walked.empty() ? "" : " in " + walked);
      return nullptr;
    }
    node = next;
    walked += (walked.empty() ? "" : ".") + step;
    start = dot + 1;
  }
  return node;
}

}  // namespace tarvel
