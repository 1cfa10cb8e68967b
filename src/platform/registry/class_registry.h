// The class registry: maps class names to a factory and a property table, so that a
// component image can name the class to create and the reader, the writer and the dump find
// the streamed properties of any live object by its class name.
//
// Registration happens once at program start, before any file is read: each layer offers a
// function that registers its classes (for example the toolkit's and the extended controls'
// registration), and the registry declares the platform's own classes (TFont, TStringList)
// when it is first used.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/registry/properties.h"

namespace tarvel {

// Makes a new component with the given owner (which may be nullptr).
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

struct TRegisteredClass {
  std::string Name;
  std::string ParentName;        // "" for a root class
  TComponentFactory Factory;     // empty for classes that are not components (TFont, ...)
  std::unique_ptr<TPropertyTable> Properties;  // owned; its parent is the parent class's table
};

class TClassRegistry {
 public:
  // The process's one registry (the class registry of the component model).
  static TClassRegistry& Instance();

  TClassRegistry();
  TClassRegistry(const TClassRegistry&) = delete;
  TClassRegistry& operator=(const TClassRegistry&) = delete;

  // Registers a class once and returns its table for the class to declare its properties
  // in; declare is called with it right away. parentName names the ancestor class, which
  // must be registered first ("" for none). Registering a name again (ignoring case)
  // returns the existing table and does not call declare again, so registration functions
  // may run more than once.
  TPropertyTable& Register(const std::string& name, const std::string& parentName, TComponentFactory factory,
                           const std::function<void(TPropertyTable&)>& declare = {});
  // Typed forms: a component class C made as new C(owner), or a persistent class without a
  // factory.
  template <class C>
  TPropertyTable& RegisterComponent(const std::string& name, const std::string& parentName,
                                    const std::function<void(TPropertyTable&)>& declare = {}) {
    return Register(name, parentName, [](TComponent* owner) -> TComponent* { return new C(owner); }, declare);
  }
  TPropertyTable& RegisterPersistent(const std::string& name, const std::string& parentName,
                                     const std::function<void(TPropertyTable&)>& declare = {}) {
    return Register(name, parentName, {}, declare);
  }

  // The registered class of that name (ignoring case), or nullptr.
  const TRegisteredClass* Lookup(const std::string& name) const;
  // The same, raising EClassNotFound "Class %s not found" when missing.
  const TRegisteredClass& FindClass(const std::string& name) const;
  // Makes a component of the named class: "Class %s not found" when it is not registered
  // or cannot be created.
  TComponent* Create(const std::string& name, TComponent* owner) const;

  // The table of a live object's class (by its ClassName), or nullptr when its class is not
  // registered.
  const TPropertyTable* TableOf(const TObject& object) const;
  // The same, raising EClassNotFound "Class %s not found" when missing.
  const TPropertyTable& TableFor(const TObject& object) const;

  // Registered class names in registration order.
  std::vector<std::string> ClassNames() const;

 private:
  std::vector<std::unique_ptr<TRegisteredClass>> classes_;  // owned, in registration order
  std::map<std::string, TRegisteredClass*> by_name_;          // key: upper-case name
};

// Shorthands on the process's registry.
inline const TRegisteredClass& FindClass(const std::string& name) { return TClassRegistry::Instance().FindClass(name); }
inline const TPropertyTable* PropertyTableOf(const TObject& object) {
  return TClassRegistry::Instance().TableOf(object);
}

}  // namespace tarvel
