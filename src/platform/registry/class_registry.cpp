/*
 * Holds one record per class name and answers lookups by name or by live object. Register adds
 * records and nothing here removes them; lookups use an upper-cased key. Each property table is
 * linked to its parent's, which is why a parent has to be registered before its descendants.
 */
#include "platform/registry/class_registry.h"

#include "platform/core/errors.h"
#include "platform/core/strings.h"

namespace tarvel {

TClassRegistry& TClassRegistry::Instance() {
  static TClassRegistry registry;
  return registry;
}

// Passes itself along, because Instance may still be constructing its static object and must not
// be entered again from here.
TClassRegistry::TClassRegistry() { DeclarePlatformProperties(*this); }

TPropertyTable& TClassRegistry::Register(const std::string& name, const std::string& parentName,
                                         TComponentFactory factory,
                                         const std::function<void(TPropertyTable&)>& declare) {
  const std::string key = AnsiUpperCase(name);
  // The parent and factory given with a repeated name are ignored.
  if (auto it = by_name_.find(key); it != by_name_.end()) return *it->second->Properties;
  const TPropertyTable* parent = nullptr;
  // Done before anything is stored, so an unknown parent raises EClassNotFound and leaves the
  // registry unchanged.
  if (!parentName.empty()) parent = FindClass(parentName).Properties.get();
  auto entry = std::make_unique<TRegisteredClass>();
  entry->Name = name;
  entry->ParentName = parentName;
  entry->Factory = std::move(factory);
  entry->Properties = std::make_unique<TPropertyTable>(name, parent);
  TRegisteredClass* registered = entry.get();
  classes_.push_back(std::move(entry));
  // The record lives on the heap, so this pointer stays good when classes_ grows and moves its
  // elements.
  by_name_[key] = registered;
  if (declare) declare(*registered->Properties);
  return *registered->Properties;
}

const TRegisteredClass* TClassRegistry::Lookup(const std::string& name) const {
  auto it = by_name_.find(AnsiUpperCase(name));
  return it == by_name_.end() ? nullptr : it->second;
}

const TRegisteredClass& TClassRegistry::FindClass(const std::string& name) const {
  const TRegisteredClass* found = Lookup(name);
  if (found == nullptr) throw EClassNotFound(Format("Class %s not found", name.c_str()));
  return *found;
}

TComponent* TClassRegistry::Create(const std::string& name, TComponent* owner) const {
  const TRegisteredClass& found = FindClass(name);
  // A class registered without a factory, as RegisterPersistent does, ends here.
  if (!found.Factory) throw EClassNotFound(Format("Class %s not found", name.c_str()));
  return found.Factory(owner);
}

const TPropertyTable* TClassRegistry::TableOf(const TObject& object) const {
  // Only the exact class name is tried: an unregistered descendant of a registered class gets
  // nullptr, not its ancestor's table.
  const TRegisteredClass* found = Lookup(object.ClassName());
  return found == nullptr ? nullptr : found->Properties.get();
}

const TPropertyTable& TClassRegistry::TableFor(const TObject& object) const {
  const TPropertyTable* table = TableOf(object);
  if (table == nullptr) throw EClassNotFound(Format("Class %s not found", object.ClassName().c_str()));
  return *table;
}

std::vector<std::string> TClassRegistry::ClassNames() const {
  std::vector<std::string> names;
  names.reserve(classes_.size());
  for (const auto& c : classes_) names.push_back(c->Name);
  return names;
}

}  // namespace tarvel
