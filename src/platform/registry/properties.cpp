/*
 * Holds the lookup side of the property tables and the declarations for the platform's own
 * classes. Each table keeps only what its class declares and points to its ancestor's table, so a
 * lookup climbs from the derived class to the root while a full listing is built from the root
 * down. Names are compared ignoring case throughout, which is what lets a derived class override
 * an inherited property. The accessors stored in each entry do the reading and writing; the
 * functions here find entries, translate enumeration names and raise the shared errors.
 */
#include "platform/registry/properties.h"

#include "platform/core/classes.h"
#include "platform/core/errors.h"
#include "platform/core/strings.h"
#include "platform/fonts/font.h"
#include "platform/registry/class_registry.h"
#include "platform/registry/color_names.h"

namespace tarvel {

const char* PropKindName(TPropKind kind) {
  switch (kind) {
    case TPropKind::pkInteger: return "integer";
    case TPropKind::pkBoolean: return "boolean";
    case TPropKind::pkString: return "string";
    case TPropKind::pkEnumeration: return "enumeration";
    case TPropKind::pkColor: return "colour";
    case TPropKind::pkSet: return "set";
    case TPropKind::pkObject: return "object";
    case TPropKind::pkStrings: return "string list";
    case TPropKind::pkCollection: return "collection";
    case TPropKind::pkBinary: return "binary";
    case TPropKind::pkComponent: return "component reference";
    case TPropKind::pkReadOnly: return "read-only";
  }
  return "unknown";
}

void ThrowInvalidPropertyValue() { throw EReadError("Invalid property value"); }

namespace props_detail {
void ThrowWrongClass(const TPersistent& object) {
  throw EInvalidOperation(Format("Property table used on an object of class %s", object.ClassName().c_str()));
}
}  // namespace props_detail

// The kind is tested before the predicate, so a read-only property stays unstored even if its
// Stored is later cleared or replaced.
bool TPropInfo::IsStored(const TPersistent& object) const {
  if (Kind == TPropKind::pkReadOnly) return false;
  return !Stored || Stored(object);
}

int TPropInfo::IndexOfName(const std::string& ident) const {
  for (size_t i = 0; i < Names.size(); ++i) {
    if (SameText(Names[i], ident)) return static_cast<int>(i);
  }
  return -1;
}

// The inverse of IndexOfName. With three names, 2 gives the last one, while 3 and -1 give "".
std::string TPropInfo::NameOf(int64_t value) const {
  if (value < 0 || value >= static_cast<int64_t>(Names.size())) return "";
  return Names[static_cast<size_t>(value)];
}

TPropertyTable::TPropertyTable(std::string className, const TPropertyTable* parent)
    : class_name_(std::move(className)), parent_(parent) {}

// The returned reference stays valid as the table grows, because the vector holds pointers to the
// entries. The builder relies on this to set Idents after adding. Replacing assigns into the
// existing entry, so its address and its place in the order are kept.
TPropInfo& TPropertyTable::Add(TPropInfo info) {
  for (auto& own : own_) {
    if (SameText(own->Name, info.Name)) {
      *own = std::move(info);
      return *own;
    }
  }
  own_.push_back(std::make_unique<TPropInfo>(std::move(info)));
  return *own_.back();
}

const TPropInfo* TPropertyTable::Find(const std::string& name) const {
  for (const TPropertyTable* t = this; t != nullptr; t = t->parent_) {
    for (const auto& own : t->own_) {
      if (SameText(own->Name, name)) return own.get();
    }
  }
  return nullptr;
}

// Starts from the ancestor's finished list and swaps overridden entries in place. An ancestor with
// A and B and a class with b and C give A, b, C, where b is the class's own entry.
std::vector<const TPropInfo*> TPropertyTable::All() const {
  std::vector<const TPropInfo*> result;
  if (parent_ != nullptr) result = parent_->All();
  for (const auto& own : own_) {
    bool replaced = false;
    for (const TPropInfo*& inherited : result) {
      if (SameText(inherited->Name, own->Name)) {
        inherited = own.get();
        replaced = true;
        break;
      }
    }
    if (!replaced) result.push_back(own.get());
  }
  return result;
}

// Compares tables by address, not by class name, and a table counts as descending from itself.
bool TPropertyTable::InheritsFrom(const TPropertyTable& table) const {
  for (const TPropertyTable* t = this; t != nullptr; t = t->parent_) {
    if (t == &table) return true;
  }
  return false;
}

TIdentMap ColorIdents() { return TIdentMap{&IdentToColor, &ColorToIdent}; }
TIdentMap CharsetIdents() { return TIdentMap{&IdentToCharset, &CharsetToIdent}; }

void DeclarePlatformProperties(TClassRegistry& registry) {
  registry.RegisterPersistent("TPersistent", "");
  // Components' names are read and written apart from their properties.
  registry.RegisterPersistent("TComponent", "TPersistent");
  registry.RegisterPersistent("TFont", "TPersistent", [](TPropertyTable& table) {
    TPropertyBuilder<TFont> props(table);
    props.Int("Charset", CharsetIdents(), &TFont::Charset, &TFont::Charset);
    props.Color("Color", &TFont::Color, &TFont::Color);
    props.Int("Height", &TFont::Height, &TFont::Height);
    props.Str("Name", &TFont::Name, &TFont::Name);
    // The position of a name is the property's value: fpFixed is 2, cast to the type of the Pitch
    // field when set. Reordering the names changes what they mean.
    props.Enum("Pitch", {"fpDefault", "fpVariable", "fpFixed"}, &TFont::Pitch, &TFont::Pitch);
    // Each name's position is its bit, so bold with underline is 1 + 4 = 5.
    props.Set("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, &TFont::Style, &TFont::Style);
  });
  registry.RegisterPersistent("TStringList", "TPersistent", [](TPropertyTable& table) {
    TPropertyBuilder<TStringList> props(table);
    // The lines themselves, as the path Lines.Strings names them.
    props.Strings("Strings", [](TStringList& list) { return &list; });
  });
  registry.RegisterPersistent("TCollection", "TPersistent");
  registry.RegisterPersistent("TCollectionItem", "TPersistent");
}

}  // namespace tarvel
