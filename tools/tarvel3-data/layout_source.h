// A layout as its text form writes it: the header's names, and the windows as trees of
// objects, each with its property assignments in source order and its nested objects (a
// window's controls, a control's parts). Texts are already Windows-1250; every item keeps
// the source line it came from for messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvel {

struct TSourceValue {
  enum class Kind { Integer, String, Ident, Set, List, Binary };
  Kind Type = Kind::Integer;
  int32_t Integer = 0;
  std::string Text;                  // String: the bytes; Ident: the name; Binary: the bytes
  std::vector<std::string> Members;  // Set
  std::vector<TSourceValue> Items;   // List
};

struct TSourceProperty {
  std::string Path;  // dotted: "Gradient.StartColor"
  TSourceValue Value;
  int Line = 0;
};

struct TSourceObject {
  std::string Name;  // may be empty (an unnamed part)
  std::string ClassName;
  int Line = 0;
  std::vector<TSourceProperty> Properties;
  std::vector<TSourceObject> Children;
};

struct TLayoutSource {
  std::string Name;
  std::string ImageLibName;
  std::string ImageLibFolder;
  std::string SoundLibName;
  std::string SoundLibFolder;
  std::vector<TSourceObject> Windows;
};

}  // namespace tarvel
