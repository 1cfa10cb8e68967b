// Writes component images from objects through their property tables, the same tables the
// reader uses, so whatever the writer stores reads back to the same object. Each integer
// takes the smallest kind that holds it, each string kind 6 up to 255 bytes and kind 12
// beyond; colours and charsets that have a name are written by name.
#pragma once

#include <string>

#include "controller/stream_values.h"
#include "platform/registry/properties.h"

namespace tarvel {

class TClassRegistry;
class TCollection;
class TComponent;
class TStream;

class TComponentWriter {
 public:
  // The registry defaults to the process's one.
  explicit TComponentWriter(TStream& stream, TClassRegistry* registry = nullptr);

  TValueWriter& Values() { return values_; }

  // By default a property is left out when its value equals that of a newly made object of
  // the same class (the reader leaves absent properties at their constructor defaults);
  // with StoreAll every stored property is written.
  void SetStoreAll(bool value) { store_all_ = value; }

  // One component image: signature, class name, component name, properties, no children.
  void WriteComponent(const TComponent& component);
  // The resource header of a component resource; the name is cut to 75 bytes, and dataSize
  // is the size of the image that follows (readers ignore it).
  void WriteResourceHeader(const std::string& resourceName, int32_t dataSize);
  // Header and image; the resource name defaults to the class name in capitals.
  void WriteResource(const TComponent& component, const std::string& resourceName = "");
  // One string value on its own (the layout file's header strings).
  void WriteStringValue(const std::string& s) { values_.WriteString(s); }

 private:
  // The properties of object under path prefix, skipping those equal in defaults (may be
  // nullptr: none skipped).
  void WriteProperties(const TPersistent& object, const TPersistent* defaults, const std::string& prefix, int depth);
  void WriteProperty(const TPersistent& object, const TPersistent* defaults, const TPropInfo& info,
                     const std::string& prefix, int depth);
  void WriteCollection(const TCollection& collection, int depth);

  TValueWriter values_;
  TClassRegistry& registry_;
  bool store_all_ = false;
};

// Shorthands over the writer.
void WriteComponentImage(TStream& stream, const TComponent& component);
void WriteComponentResource(TStream& stream, const TComponent& component, const std::string& resourceName = "");

}  // namespace tarvel
