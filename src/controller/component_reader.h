// Reads component images: the signature, the optional prefix, the class and component
// names, the properties (dotted paths into owned objects, every value kind of the format)
// and the child components; and the resource header the list files put in front of one.
//
// Every failure raises an error with the system's texts: "Invalid stream format" and
// "Stream read error" for the data itself, "Class %s not found", "A component named %s
// already exists"; a failure that concerns one property ("Property does not exist",
// "Invalid property value", an error of its setter) as "Error reading %s%s%s: %s"
// (component name, or class name when it has none, ".", property path, reason). What was
// read before a failure stays assigned. Input cannot make the reader allocate more than the
// data it holds, nor nest lists deeper than kMaxValueDepth.
#pragma once

#include <functional>
#include <string>

#include "controller/stream_values.h"
#include "platform/registry/properties.h"

namespace tarvel {

class TClassRegistry;
class TComponent;
class TStream;

// A component reference read from a stream: the object and property it belongs to, and the
// identifier naming the component.
using TReferenceHandler =
    std::function<void(TPersistent& instance, const TPropInfo& property, const std::string& name)>;

// Told of every property as it is read: the component, the property path as written, and
// the object and property it resolved to. For tests and tools that trace a read.
using TPropertyTrace = std::function<void(const TComponent& component, const std::string& path,
                                          const TPersistent& instance, const TPropInfo& property)>;

class TComponentReader {
 public:
  // The registry defaults to the process's one.
  explicit TComponentReader(TStream& stream, TClassRegistry* registry = nullptr);

  TValueReader& Values() { return values_; }

  // References stay unresolved unless a handler is given; the handler decides (resolve at
  // once, record a fix-up, or ignore).
  void SetReferenceHandler(TReferenceHandler handler) { on_reference_ = std::move(handler); }
  void SetPropertyTrace(TPropertyTrace trace) { on_property_ = std::move(trace); }

  // Reads one component image into instance; the class name in the image is not checked.
  void ReadRootInto(TComponent& instance);
  // Reads one component image, creating the object of the class it names through the
  // registry with the given owner. The caller (or the owner) owns the result; on failure
  // the half-read object is destroyed before the error goes on.
  TComponent* ReadComponent(TComponent* owner);
  // Tests and skips a component resource header, then reads the image into instance.
  void ReadResourceInto(TComponent& instance);
  // Tests and skips the resource header only ($FF, type 10, name, flags, size).
  void ReadResourceHeader();
  // One string value (kind 6 or 12) on its own; "Invalid property value" for other kinds.
  std::string ReadStringValue() { return values_.ReadString(); }

 private:
  void ReadSignature();
  // The prefix, then the class name.
  std::string ReadPrefixAndClass();
  // The name, the properties and the children of instance, read after its class name.
  void ReadBody(TComponent& instance, int depth);
  void ReadProperty(TComponent& root, TPersistent& instance, const std::string& errorName, int depth);
  void ReadPropertyValue(TComponent& root, TPersistent& instance, const TPropInfo& info, int depth);
  void ReadCollection(TComponent& root, TCollection& collection, int depth);
  const TPropertyTable& TableOf(const TPersistent& object) const;

  TValueReader values_;
  TClassRegistry& registry_;
  TReferenceHandler on_reference_;
  TPropertyTrace on_property_;
};

// Shorthands over the reader.
void ReadComponentImage(TStream& stream, TComponent& instance);
TComponent* ReadComponentImage(TStream& stream, TComponent* owner);
void ReadComponentResource(TStream& stream, TComponent& instance);

}  // namespace tarvel
