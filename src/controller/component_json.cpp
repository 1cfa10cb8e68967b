/*
 * Turns an object's registered properties into ordered JSON without changing the object.
 * PropertiesToJson picks the registry and starts at depth 0; ObjectToJson walks the property table
 * and hands each value to ValueToJson. That calls ObjectToJson again, one level deeper, for owned
 * objects and collection entries, until the depth limit ends the recursion.
 */
#include "controller/component_json.h"

#include "platform/core/classes.h"
#include "platform/core/stream.h"
#include "platform/core/strings.h"
#include "platform/registry/class_registry.h"

namespace tarvel {

namespace {

using json = nlohmann::ordered_json;

constexpr int kMaxDumpDepth = 16;

json ObjectToJson(const TPersistent& object, TClassRegistry& registry, int depth);

json ValueToJson(const TPersistent& object, const TPropInfo& info, TClassRegistry& registry, int depth) {
  switch (info.Kind) {
    case TPropKind::pkInteger: return info.GetOrdinal(object);
    // The detour through uint32_t makes the top bit the sign: 4278190085 (0xFF000005) comes out as
    // -16777211.
    case TPropKind::pkColor: return static_cast<int32_t>(static_cast<uint32_t>(info.GetOrdinal(object)));
    case TPropKind::pkBoolean: return info.GetOrdinal(object) != 0;
    case TPropKind::pkEnumeration: {
      const int64_t value = info.GetOrdinal(object);
      const std::string name = info.NameOf(value);
      // A value without a name is shown as its number, so it is not lost.
      if (name.empty()) return value;
      return name;
    }
    case TPropKind::pkSet: {
      json members = json::array();
      const int64_t mask = info.GetOrdinal(object);
      // Bit i stands for Names[i]: mask 5 gives the first and third names. The bound of 63 keeps
      // the shift below the sign bit.
      for (size_t i = 0; i < info.Names.size() && i < 63; ++i) {
        if ((mask & (int64_t{1} << i)) != 0) members.push_back(info.Names[i]);
      }
      return members;
    }
    case TPropKind::pkString:
    case TPropKind::pkReadOnly:
      return Win1250ToUtf8(info.GetString(object));
    case TPropKind::pkObject: {
      const TPersistent* owned = info.GetObject(object);
      if (owned == nullptr) return nullptr;
      return ObjectToJson(*owned, registry, depth + 1);
    }
    case TPropKind::pkStrings: {
      json lines = json::array();
      // A missing list, or an object of another class, gives an empty array and not null.
      if (const auto* list = dynamic_cast<const TStringList*>(info.GetObject(object)); list != nullptr) {
        for (int i = 0; i < list->Count(); ++i) lines.push_back(Win1250ToUtf8(list->Strings(i)));
      }
      return lines;
    }
    case TPropKind::pkCollection: {
      json entries = json::array();
      if (const auto* collection = dynamic_cast<const TCollection*>(info.GetObject(object)); collection != nullptr) {
        for (const TCollectionItem* item : collection->ItemList()) entries.push_back(ObjectToJson(*item, registry, depth + 1));
      }
      return entries;
    }
    case TPropKind::pkBinary: {
      TMemoryStream data;
      info.WriteBinary(object, data);
      static const char kHex[] = "0123456789abcdef";
      std::string hex;
      hex.reserve(data.Bytes().size() * 2);
      for (uint8_t b : data.Bytes()) {
        // The high half goes first, so byte 0x3A becomes "3a".
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
      }
      return hex;
    }
    case TPropKind::pkComponent:
      // ObjectToJson skips this kind before calling, so the case only completes the switch.
      break;
  }
  return nullptr;
}

json ObjectToJson(const TPersistent& object, TClassRegistry& registry, int depth) {
  json result = json::object();
  const TPropertyTable* table = registry.TableOf(object);
  // The depth limit also stops objects that lead back to themselves; the deepest one shows as an
  // empty object.
  if (table == nullptr || depth >= kMaxDumpDepth) return result;
  for (const TPropInfo* info : table->All()) {
    if (info->Kind == TPropKind::pkComponent) continue;
    // TStringList's own Strings is the list itself; it is shown where the list is owned.
    if (info->Kind == TPropKind::pkStrings && info->GetObject(object) == &object) continue;
    result[info->Name] = ValueToJson(object, *info, registry, depth);
  }
  return result;
}

}  // namespace

nlohmann::ordered_json PropertiesToJson(const TPersistent& object, TClassRegistry* registry) {
  return ObjectToJson(object, registry != nullptr ? *registry : TClassRegistry::Instance(), 0);
}

}  // namespace tarvel
