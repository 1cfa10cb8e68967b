/*
 * Turns a live component into an image by walking the property table of its class. WriteComponent
 * writes the signature and names, makes a throwaway default object and hands both to
 * WriteProperties; WriteProperty encodes one value by its kind, going back into WriteProperties
 * for owned objects and into WriteCollection for collections. Output goes to values_ strictly in
 * stream order, so each case decides whether to skip before it writes the path: a path without a
 * value would shift everything after it. The depth passed down the calls stops runaway recursion.
 */
#include "controller/component_writer.h"

#include <memory>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/core/strings.h"
#include "platform/registry/class_registry.h"

namespace tarvel {

namespace {

// Owned objects can refer back to their owner; nesting beyond this is a faulty table.
constexpr int kMaxWriteDepth = 16;

// Deleter that lets unique_ptr release the default object through Free, also when a write throws.
struct FreeObject {
  void operator()(TComponent* component) const { Free(component); }
};

// Bit i of the mask stands for Names[i]: with names A, B, C a mask of 5 gives A and C. Set bits
// without a name are dropped, and the limit of 63 keeps the shift off the sign bit.
std::vector<std::string> SetMembers(const TPropInfo& info, int64_t mask) {
  std::vector<std::string> members;
  for (size_t i = 0; i < info.Names.size() && i < 63; ++i) {
    if ((mask & (int64_t{1} << i)) != 0) members.push_back(info.Names[i]);
  }
  return members;
}

bool SameStrings(const TStringList& a, const TStringList& b) { return a.Equals(b); }

}  // namespace

TComponentWriter::TComponentWriter(TStream& stream, TClassRegistry* registry)
    : values_(stream), registry_(registry != nullptr ? *registry : TClassRegistry::Instance()) {}

// The default object is made without an owner and lives until the end of the call. A class that is
// not registered, or has no factory, gets no defaults, so nothing is skipped as equal.
void TComponentWriter::WriteComponent(const TComponent& component) {
  values_.WriteBytes("TPF0", 4);
  values_.WriteStr(component.ClassName());
  values_.WriteStr(component.Name());
  std::unique_ptr<TComponent, FreeObject> defaults;
  if (!store_all_) {
    const TRegisteredClass* registered = registry_.Lookup(component.ClassName());
    if (registered != nullptr && registered->Factory) defaults.reset(registered->Factory(nullptr));
  }
  WriteProperties(component, defaults.get(), "", 0);
  values_.WriteListEnd();  // end of properties
  values_.WriteListEnd();  // end of children
}

// The name is stored with a closing zero, so it is also cut at the first zero inside it, which
// would otherwise end it early. The name AB gives the bytes FF 0A 00 41 42 00 30 10, then the
// size.
void TComponentWriter::WriteResourceHeader(const std::string& resourceName, int32_t dataSize) {
  std::string name = resourceName.substr(0, 75);
  if (const size_t zero = name.find('\0'); zero != std::string::npos) name.resize(zero);
  values_.WriteByte(0xFF);
  values_.WriteByte(10);
  values_.WriteByte(0);
  values_.WriteBytes(name.data(), static_cast<int64_t>(name.size()));
  values_.WriteByte(0);
  values_.WriteByte(0x30);  // memory flags: moveable, pure, discardable
  values_.WriteByte(0x10);
  values_.WriteInt32Raw(dataSize);
}

void TComponentWriter::WriteResource(const TComponent& component, const std::string& resourceName) {
  // The header comes first but holds the image size, so the image is built in memory by a second
  // writer with the same registry and StoreAll setting.
  TMemoryStream image;
  TComponentWriter inner(image, &registry_);
  inner.SetStoreAll(store_all_);
  inner.WriteComponent(component);
  WriteResourceHeader(resourceName.empty() ? UpperCase(component.ClassName()) : resourceName,
                      static_cast<int32_t>(image.Size()));
  values_.WriteBytes(image.Memory(), image.Size());
}

void TComponentWriter::WriteProperties(const TPersistent& object, const TPersistent* defaults,
                                       const std::string& prefix, int depth) {
  // Depths 0 to 15 are written and depth 16 raises the error, by which time part of the image has
  // already gone out.
  if (depth >= kMaxWriteDepth) throw EWriteError("Stream write error");
  const TPropertyTable* table = registry_.TableOf(object);
  if (table == nullptr) return;
  // A default object of another class (an owned object replaced by a descendant) is no
  // yardstick.
  if (defaults != nullptr && defaults->ClassName() != object.ClassName()) defaults = nullptr;
  for (const TPropInfo* info : table->All()) {
    if (info->IsStored(object)) WriteProperty(object, defaults, *info, prefix, depth);
  }
}

void TComponentWriter::WriteProperty(const TPersistent& object, const TPersistent* defaults, const TPropInfo& info,
                                     const std::string& prefix, int depth) {
  // Owned objects are flattened into dotted paths: the prefix "Font." and the name Size give
  // "Font.Size".
  const std::string path = prefix + info.Name;
  switch (info.Kind) {
    case TPropKind::pkInteger:
    case TPropKind::pkColor:
    case TPropKind::pkBoolean:
    case TPropKind::pkEnumeration:
    case TPropKind::pkSet: {
      const int64_t value = info.GetOrdinal(object);
      if (defaults != nullptr && info.GetOrdinal(*defaults) == value) return;
      if (info.Kind == TPropKind::pkEnumeration && info.NameOf(value).empty()) return;  // no name to write
      values_.WriteStr(path);
      std::string ident;
      switch (info.Kind) {
        case TPropKind::pkBoolean: values_.WriteBoolean(value != 0); break;
        case TPropKind::pkEnumeration: values_.WriteIdent(info.NameOf(value)); break;
        case TPropKind::pkSet: values_.WriteSet(SetMembers(info, value)); break;
        default:
          // Integers and colours: a value that the property's IntToIdent can name goes out as an
          // identifier, the rest as a number.
          if (info.Idents.IntToIdent != nullptr && info.Idents.IntToIdent(static_cast<int32_t>(value), ident))
            values_.WriteIdent(ident);
          else
            values_.WriteInteger(value);
      }
      return;
    }
    case TPropKind::pkString: {
      const std::string value = info.GetString(object);
      if (defaults != nullptr && info.GetString(*defaults) == value) return;
      values_.WriteStr(path);
      values_.WriteString(value);
      return;
    }
    case TPropKind::pkReadOnly:
      return;
    case TPropKind::pkObject: {
      // The owned object gets no entry of its own, just its properties. Its counterpart inside the
      // default object serves as its defaults; without one, nothing in it is skipped as equal.
      const TPersistent* owned = info.GetObject(object);
      if (owned == nullptr) return;
      const TPersistent* ownedDefaults = defaults != nullptr ? info.GetObject(*defaults) : nullptr;
      WriteProperties(*owned, ownedDefaults, path + ".", depth + 1);
      return;
    }
    case TPropKind::pkStrings: {
      const auto* list = dynamic_cast<const TStringList*>(info.GetObject(object));
      if (list == nullptr) return;
      if (defaults != nullptr) {
        const auto* defaultList = dynamic_cast<const TStringList*>(info.GetObject(*defaults));
        if (defaultList != nullptr && SameStrings(*list, *defaultList)) return;
      }
      // A list owned by the object is written by the list's own property, Strings; the
      // list itself (TStringList's Strings) is written as it stands.
      values_.WriteStr(static_cast<const TPersistent*>(list) == &object ? path : path + ".Strings");
      // A list that is empty but differs from the default still gets its path and both marks, so
      // that its emptiness is recorded.
      values_.WriteListBegin();
      for (int i = 0; i < list->Count(); ++i) values_.WriteString(list->Strings(i));
      values_.WriteListEnd();
      return;
    }
    case TPropKind::pkCollection: {
      const auto* collection = dynamic_cast<const TCollection*>(info.GetObject(object));
      if (collection == nullptr) return;
      // Left out only when both sides are empty: a filled collection is written even if the
      // default holds the same items, because items are not compared.
      if (defaults != nullptr && collection->Count() == 0) {
        const auto* defaultCollection = dynamic_cast<const TCollection*>(info.GetObject(*defaults));
        if (defaultCollection != nullptr && defaultCollection->Count() == 0) return;
      }
      values_.WriteStr(path);
      WriteCollection(*collection, depth + 1);
      return;
    }
    case TPropKind::pkBinary: {
      // Binary data is not compared with the default. It is gathered in memory first because the
      // value writer takes the block as a whole.
      TMemoryStream data;
      info.WriteBinary(object, data);
      values_.WriteStr(path);
      values_.WriteBinary(data.Bytes());
      return;
    }
    case TPropKind::pkComponent: {
      const TComponent* target = info.GetComponent(object);
      // The reference is stored as a name, so a target without one cannot be written. The default
      // is compared by name too, not by pointer.
      if (target == nullptr || target->Name().empty()) return;
      if (defaults != nullptr) {
        const TComponent* defaultTarget = info.GetComponent(*defaults);
        if (defaultTarget != nullptr && defaultTarget->Name() == target->Name()) return;
      }
      values_.WriteStr(path);
      values_.WriteIdent(target->Name());
      return;
    }
  }
}

// After the collection mark each item is a list of its own, with paths that start afresh, and one
// more list end closes the collection. Two items give mark, begin, end, begin, end, end. Items are
// written without defaults, so none of their properties is skipped as equal.
void TComponentWriter::WriteCollection(const TCollection& collection, int depth) {
  values_.WriteValueType(TValueType::vaCollection);
  for (const TCollectionItem* item : collection.ItemList()) {
    values_.WriteListBegin();
    WriteProperties(*item, nullptr, "", depth);
    values_.WriteListEnd();
  }
  values_.WriteListEnd();
}

void WriteComponentImage(TStream& stream, const TComponent& component) {
  TComponentWriter(stream).WriteComponent(component);
}

void WriteComponentResource(TStream& stream, const TComponent& component, const std::string& resourceName) {
  TComponentWriter(stream).WriteResource(component, resourceName);
}

}  // namespace tarvel
