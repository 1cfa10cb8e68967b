/*
 * Rebuilds components from a binary TPF0 stream, setting properties found through the class
 * registry. A read checks the signature, takes the class name, and lets ReadBody read the
 * component's name, its properties and its children, each of the two lists up to its end mark.
 * ReadProperty follows a dotted path to the target object, and ReadPropertyValue reads the value
 * by the property's declared kind. The methods share values_ and its position, so each must
 * consume exactly its own bytes before the next one runs.
 */
#include "controller/component_reader.h"

#include <cstring>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/core/strings.h"
#include "platform/registry/class_registry.h"

namespace tarvel {

namespace {

[[noreturn]] void FormatError() { throw EReadError("Invalid stream format"); }
[[noreturn]] void ValueError() { throw EReadError("Invalid property value"); }
[[noreturn]] void NoProperty() { throw EReadError("Property does not exist"); }

// How deep child components and collections inside collections may nest.
constexpr int kMaxComponentDepth = 16;

// Sets the loading flags of a component for the time of a read.
class TLoadingScope {
 public:
  explicit TLoadingScope(TComponent& component) : component_(component) {
    component_.SetComponentStateFlag(csLoading | csReading, true);
  }
  // Runs when the read raises too. ReadBody makes one scope for each component, so a child's flags
  // go off before its parent's.
  ~TLoadingScope() { component_.SetComponentStateFlag(csLoading | csReading, false); }
  TLoadingScope(const TLoadingScope&) = delete;
  TLoadingScope& operator=(const TLoadingScope&) = delete;

 private:
  TComponent& component_;
};

std::string NameForErrors(const TPersistent& instance) {
  // A component without a name, or an object that is no component, is called by its class in
  // messages.
  if (auto* component = dynamic_cast<const TComponent*>(&instance); component != nullptr && !component->Name().empty())
    return component->Name();
  return instance.ClassName();
}

bool IsStreamFault(const Exception& e) {
  // The faults are known by their text alone: if either wording changed where it is raised,
  // ReadProperty would start to wrap it.
  const std::string message = e.what();
  return message == "Stream read error" || message == "Invalid stream format";
}

}  // namespace

TComponentReader::TComponentReader(TStream& stream, TClassRegistry* registry)
    : values_(stream), registry_(registry != nullptr ? *registry : TClassRegistry::Instance()) {}

void TComponentReader::ReadSignature() {
  char signature[4];
  // Tested first, so a stream shorter than the signature is reported as ending early and not as
  // having the wrong format.
  if (values_.Remaining() < 4) throw EReadError("Stream read error");
  values_.ReadBytes(signature, 4);
  if (std::memcmp(signature, "TPF0", 4) != 0) FormatError();
}

std::string TComponentReader::ReadPrefixAndClass() {
  const uint8_t next = values_.PeekByte();
  // The byte is only peeked at, since without a prefix it already belongs to the class name. 0xF2
  // has flag 2 set, so an integer follows; after 0xF1 the name comes at once.
  if ((next & 0xF0) == 0xF0) {
    const uint8_t flags = values_.ReadByte() & 0x0F;
    if ((flags & 0x02) != 0) values_.ReadInteger();  // the child position, not used here
  }
  return values_.ReadStr();
}

void TComponentReader::ReadRootInto(TComponent& instance) {
  ReadSignature();
  // The class name is read only to get past it. The instance's own property table decides what can
  // be set.
  ReadPrefixAndClass();
  ReadBody(instance, 0);
}

TComponent* TComponentReader::ReadComponent(TComponent* owner) {
  ReadSignature();
  const std::string className = ReadPrefixAndClass();
  TComponent* created = registry_.Create(className, owner);
  try {
    ReadBody(*created, 0);
  } catch (...) {
    // After an error the caller never gets the pointer, so the half-read component has to be freed
    // here.
    Free(created);
    throw;
  }
  return created;
}

void TComponentReader::ReadResourceHeader() {
  if (values_.ReadByte() != 0xFF) FormatError();
  if (values_.ReadInt16() != 10) FormatError();
  // The name, ended by a zero byte; the reader does not look at it.
  while (values_.ReadByte() != 0) {
  }
  // These two values are read only to bring the stream to the signature that ReadRootInto expects
  // next.
  values_.ReadInt16();  // memory flags
  values_.ReadInt32();  // data size
}

void TComponentReader::ReadResourceInto(TComponent& instance) {
  ReadResourceHeader();
  ReadRootInto(instance);
}

const TPropertyTable& TComponentReader::TableOf(const TPersistent& object) const {
  const TPropertyTable* table = registry_.TableOf(object);
  if (table == nullptr) NoProperty();
  return *table;
}

void TComponentReader::ReadBody(TComponent& instance, int depth) {
  TLoadingScope loading(instance);
  // The name is set before the properties, so that NameForErrors can use it when one of them
  // fails.
  instance.SetName(values_.ReadStr());
  while (!values_.EndOfList()) ReadProperty(instance, instance, NameForErrors(instance), depth);
  // Child components: created through the registry, owned by the component being read.
  while (!values_.EndOfList()) {
    // The root has depth 0 and the deepest child allowed has depth 15. Without the limit, a stream
    // of ever deeper children would exhaust the stack.
    if (depth + 1 >= kMaxComponentDepth) FormatError();
    const std::string className = ReadPrefixAndClass();
    TComponent* child = registry_.Create(className, &instance);
    try {
      ReadBody(*child, depth + 1);
    } catch (...) {
      // Only the child being read is freed; those finished before it stay with the instance.
      Free(child);
      throw;
    }
  }
}

void TComponentReader::ReadProperty(TComponent& root, TPersistent& instance, const std::string& errorName,
                                    int depth) {
  // Declared outside the try so that the handler can name the property. It is still empty if
  // reading the path itself failed.
  std::string path;
  try {
    path = values_.ReadStr();
    TPersistent* target = &instance;
    size_t start = 0;
    for (;;) {
      // For "Font.Size", the first round finds Font, which must hold an object, and makes that
      // object the target. The second finds Size in that object's table, sees no further dot and
      // reads the value.
      const size_t dot = path.find('.', start);
      const std::string step = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
      const TPropInfo* info = TableOf(*target).Find(step);
      if (info == nullptr) NoProperty();
      if (dot == std::string::npos) {
        // Called before the value is read, so the target still holds its old value here.
        if (on_property_) on_property_(root, path, *target, *info);
        ReadPropertyValue(root, *target, *info, depth);
        return;
      }
      if (!info->HasObject()) NoProperty();
      TPersistent* next = info->GetObject(*target);
      if (next == nullptr) NoProperty();
      target = next;
      start = dot + 1;
    }
  } catch (const Exception& e) {
    // Faults of the data itself (it ends early, it is not a component stream) go on as
    // they are; what concerns the property gets the component and the property path.
    if (IsStreamFault(e)) throw;
    // An error inside a collection entry is wrapped once for the entry's property and again for
    // the collection's, so the message shows the whole way down.
    throw EReadError(Format("Error reading %s%s%s: %s", errorName.c_str(), ".", path.c_str(), e.what()));
  }
}

void TComponentReader::ReadPropertyValue(TComponent& root, TPersistent& instance, const TPropInfo& info,
                                         int depth) {
  // The type is consumed here, so the branches below must use it and read only what follows it.
  const TValueType type = values_.ReadValueType();
  switch (info.Kind) {
    case TPropKind::pkInteger:
    case TPropKind::pkColor:
      if (values_.IsIntegerType(type)) {
        info.SetOrdinal(instance, values_.ReadIntegerOfType(type));
        return;
      }
      // A constant's name is accepted only if the property brings a function that turns names into
      // numbers.
      if (type == TValueType::vaIdent && info.Idents.IdentToInt != nullptr) {
        int32_t value = 0;
        if (!info.Idents.IdentToInt(values_.ReadStr(), value)) ValueError();
        info.SetOrdinal(instance, value);
        return;
      }
      ValueError();
    case TPropKind::pkBoolean:
      if (type == TValueType::vaFalse || type == TValueType::vaTrue) {
        info.SetOrdinal(instance, type == TValueType::vaTrue ? 1 : 0);
        return;
      }
      ValueError();
    case TPropKind::pkString:
      info.SetString(instance, values_.ReadStringOfType(type));
      return;
    case TPropKind::pkEnumeration: {
      if (type != TValueType::vaIdent) ValueError();
      // The name's position in the list becomes the stored value, so the order of the names
      // matters.
      const int index = info.IndexOfName(values_.ReadStr());
      if (index < 0) ValueError();
      info.SetOrdinal(instance, index);
      return;
    }
    case TPropKind::pkSet: {
      if (type != TValueType::vaSet) ValueError();
      int64_t mask = 0;
      // An empty string ends the set. Members at positions 0 and 2 give mask 5; position 63 would
      // be the sign bit and is refused.
      for (std::string member = values_.ReadStr(); !member.empty(); member = values_.ReadStr()) {
        const int index = info.IndexOfName(member);
        if (index < 0 || index >= 63) ValueError();
        mask |= int64_t{1} << index;
      }
      info.SetOrdinal(instance, mask);
      return;
    }
    case TPropKind::pkStrings: {
      if (type != TValueType::vaList) ValueError();
      auto* list = dynamic_cast<TStringList*>(info.GetObject(instance));
      if (list == nullptr) ValueError();
      // The stream's lines replace those the list already had; they are not added to them.
      list->Clear();
      while (!values_.EndOfList()) list->Add(values_.ReadString());
      return;
    }
    case TPropKind::pkCollection: {
      if (type != TValueType::vaCollection) ValueError();
      auto* collection = dynamic_cast<TCollection*>(info.GetObject(instance));
      if (collection == nullptr) ValueError();
      // Collections and child components count towards the same depth, because both recurse.
      ReadCollection(root, *collection, depth + 1);
      return;
    }
    case TPropKind::pkBinary: {
      if (type != TValueType::vaBinary) ValueError();
      // The length is checked against the data left before the buffer is made.
      const std::string bytes = values_.ReadChars(values_.ReadLength());
      // The property reads from a stream of just these bytes. However much of it ReadBinary uses,
      // values_ already stands behind the block.
      TBorrowedStream data(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()));
      info.ReadBinary(instance, data);
      return;
    }
    case TPropKind::pkComponent: {
      if (type != TValueType::vaIdent) ValueError();
      const std::string name = values_.ReadStr();
      // The name is passed on unresolved, as the component it means may come later in the stream.
      // Without a handler it is read and dropped.
      if (on_reference_) on_reference_(instance, info, name);
      return;
    }
    case TPropKind::pkObject:
    case TPropKind::pkReadOnly:
      // The parts of an owned object arrive as dotted paths, so a value for the object itself is
      // wrong.
      ValueError();
  }
  ValueError();
}

void TComponentReader::ReadCollection(TComponent& root, TCollection& collection, int depth) {
  if (depth >= kMaxComponentDepth) FormatError();
  // Must be matched by EndUpdate on both ways out, which is why the catch below calls it before
  // raising again.
  collection.BeginUpdate();
  try {
    collection.Clear();
    while (!values_.EndOfList()) {
      // The index is optional. NextValue leaves the type in place, so an entry without one still
      // has its list mark for the check below.
      if (values_.IsIntegerType(values_.NextValue())) values_.ReadInteger();  // the entry's index, not used
      // An entry is a list of properties; anything else is a value of the wrong kind.
      if (values_.ReadValueType() != TValueType::vaList) ValueError();
      // Added before its properties are read, so a failed read leaves the collection partly
      // filled.
      TCollectionItem* item = collection.Add();
      const std::string itemName = item->ClassName();
      while (!values_.EndOfList()) ReadProperty(root, *item, itemName, depth);
    }
  } catch (...) {
    collection.EndUpdate();
    throw;
  }
  collection.EndUpdate();
}

// The reader in these shortcuts lives only for the call, so no handlers can be set on it. A caller
// that needs component references has to use TComponentReader directly.
void ReadComponentImage(TStream& stream, TComponent& instance) { TComponentReader(stream).ReadRootInto(instance); }

TComponent* ReadComponentImage(TStream& stream, TComponent* owner) { return TComponentReader(stream).ReadComponent(owner); }

void ReadComponentResource(TStream& stream, TComponent& instance) {
  TComponentReader(stream).ReadResourceInto(instance);
}

}  // namespace tarvel
