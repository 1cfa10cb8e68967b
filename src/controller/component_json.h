// The JSON of an object's streamed properties, as the data tool's dump prints it: every
// property of the class, ancestor-first, with its value as it stands (absent ones at their
// constructor defaults). Integers are numbers, Booleans true/false, strings UTF-8 strings,
// enumerations the value's name, colours the signed 32-bit value, sets arrays of member
// names in declaration order, owned objects nested objects, string lists arrays of
// strings, collections arrays of their entries' properties, binary data a hexadecimal
// string; references to other components are left out.
#pragma once

#include <nlohmann/json.hpp>

namespace tarvel {

class TClassRegistry;
class TPersistent;

// The registry defaults to the process's one. An object whose class is not registered
// gives an empty JSON object.
nlohmann::ordered_json PropertiesToJson(const TPersistent& object, TClassRegistry* registry = nullptr);

}  // namespace tarvel
