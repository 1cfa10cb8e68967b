// Checks that a JSON document holds every key another one names, recursively, arrays
// element by element: the way the .expect.json files of the data fixtures are meant.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace tarvel::test {

// "" when actual contains expected, else the path of the first difference.
template <class Json>
std::string JsonSubsetDifference(const Json& expected, const Json& actual, const std::string& path = "$") {
  if (expected.is_object()) {
    if (!actual.is_object()) return path + ": not an object";
    for (auto it = expected.begin(); it != expected.end(); ++it) {
      if (!actual.contains(it.key())) return path + "." + it.key() + ": missing";
      std::string d = JsonSubsetDifference<Json>(it.value(), actual[it.key()], path + "." + it.key());
      if (!d.empty()) return d;
    }
    return "";
  }
  if (expected.is_array()) {
    if (!actual.is_array()) return path + ": not an array";
    if (actual.size() != expected.size())
      return path + ": " + std::to_string(actual.size()) + " elements, expected " + std::to_string(expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      std::string d = JsonSubsetDifference<Json>(expected[i], actual[i], path + "[" + std::to_string(i) + "]");
      if (!d.empty()) return d;
    }
    return "";
  }
  if (expected != actual) return path + ": " + actual.dump() + ", expected " + expected.dump();
  return "";
}

}  // namespace tarvel::test
