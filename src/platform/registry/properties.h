// Streamed properties: one table per class naming each property with its kind and accessors.
// The component-stream reader, the writer, the JSON dump and the layout text form all go
// through these tables, so they never disagree about a property.
//
// A class declares its table in a few lines with a typed builder:
//
//   void DeclareProperties(TPropertyTable& table) {
//     TPropertyBuilder<TVControl> props(table);
//     props.Int("Left", &TVControl::Left, &TVControl::SetLeft);
//     props.Bool("Visible", &TVControl::Visible, &TVControl::SetVisible);
//     props.Enum("BkgType", {"bkNone", "bkColor", "bkGradient", "bkImage"},
//                &TVGraphControl::BkgType, &TVGraphControl::SetBkgType);
//     props.Color("Color", &TVGraphControl::Color, &TVGraphControl::SetColor);
//     props.Object("Font", &TVGraphControl::Font);
//     props.ReadOnly("ControlClass", &TVControl::ControlClass);
//   }
//
// Getters and setters may be member functions, data members, or callables taking the object
// (C& / const C&) first. A getter may return a value, a const reference or, for the object
// kinds, a pointer or a reference.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace tarvel {

class TClassRegistry;
class TCollection;
class TStream;
class TStringList;

enum class TPropKind {
  pkInteger,      // kinds 2-4; may also take identifiers through an identifier map (Charset)
  pkBoolean,      // kinds 8, 9
  pkString,       // kinds 6, 12
  pkEnumeration,  // an identifier, one of Names, compared ignoring case; value = its index
  pkColor,        // an identifier (colour name) or an integer
  pkSet,          // kind 11; value = bit mask, bit i for Names[i]
  pkObject,       // an owned TPersistent; its own class table is used for dotted paths
  pkStrings,      // an owned TStringList; a list (kind 1) of strings
  pkCollection,   // an owned TCollection; kind 14, entries created through the collection
  pkBinary,       // kind 10; read from a stream of exactly the value's length
  pkComponent,    // an identifier naming another component; resolved by the reader's caller
  pkReadOnly,     // a string shown in dumps, never stored and never read
};

// The names of a kind as they appear in messages and dumps ("integer", "set", ...).
const char* PropKindName(TPropKind kind);

// Maps between an integer value and its identifier (colour names, charset names).
struct TIdentMap {
  // True and the value when ident names one (ignoring case).
  bool (*IdentToInt)(const std::string& ident, int32_t& value) = nullptr;
  // True and the identifier when the value has one.
  bool (*IntToIdent)(int32_t value, std::string& ident) = nullptr;
};

// One streamed property. The accessors take the object the property belongs to; they check
// its class and raise EInvalidOperation when the table was used on the wrong object.
struct TPropInfo {
  std::string Name;
  TPropKind Kind = TPropKind::pkInteger;
  // Enumeration values or set members, in declaration order.
  std::vector<std::string> Names;
  // For pkInteger (optional) and pkColor: the identifiers the value may be given by.
  TIdentMap Idents;

  // pkInteger, pkBoolean (0/1), pkEnumeration (index), pkColor, pkSet (bit mask).
  std::function<int64_t(const TPersistent&)> GetOrdinal;
  std::function<void(TPersistent&, int64_t)> SetOrdinal;
  // pkString, pkReadOnly.
  std::function<std::string(const TPersistent&)> GetString;
  std::function<void(TPersistent&, const std::string&)> SetString;
  // pkObject, pkStrings, pkCollection: the owned object (may be nullptr).
  std::function<TPersistent*(const TPersistent&)> GetObject;
  // pkBinary: ReadBinary gets a stream holding exactly the value's bytes.
  std::function<void(TPersistent&, TStream&)> ReadBinary;
  std::function<void(const TPersistent&, TStream&)> WriteBinary;
  // pkComponent.
  std::function<TComponent*(const TPersistent&)> GetComponent;
  std::function<void(TPersistent&, TComponent*)> SetComponent;
  // Whether the writer stores the property; empty: stored. Read-only ones never are.
  std::function<bool(const TPersistent&)> Stored;

  bool IsStored(const TPersistent& object) const;
  // The object kinds, which a dotted path can step into.
  bool HasObject() const {
    return Kind == TPropKind::pkObject || Kind == TPropKind::pkStrings || Kind == TPropKind::pkCollection;
  }
  // For pkEnumeration: the index of ident (ignoring case), or -1.
  int IndexOfName(const std::string& ident) const;
  // For pkEnumeration: the name of value, or "" when out of range.
  std::string NameOf(int64_t value) const;
};

// The properties one class declares, with the table of its ancestor class as parent.
class TPropertyTable {
 public:
  explicit TPropertyTable(std::string className, const TPropertyTable* parent = nullptr);
  TPropertyTable(const TPropertyTable&) = delete;
  TPropertyTable& operator=(const TPropertyTable&) = delete;

  const std::string& ClassName() const { return class_name_; }
  const TPropertyTable* Parent() const { return parent_; }
  void SetParent(const TPropertyTable* parent) { parent_ = parent; }

  // Adds a property; a name this table already has (ignoring case) is replaced. A name an
  // ancestor has is overridden: lookup finds this one, enumeration lists it once, in the
  // ancestor's place.
  TPropInfo& Add(TPropInfo info);
  // This class's own properties, in declaration order.
  const std::vector<std::unique_ptr<TPropInfo>>& Own() const { return own_; }
  // The property of that name (ignoring case), from this class up to the root; or nullptr.
  const TPropInfo* Find(const std::string& name) const;
  // Every property, ancestor-first; an overridden one in its ancestor's place.
  std::vector<const TPropInfo*> All() const;
  // True when this table is table or descends from it.
  bool InheritsFrom(const TPropertyTable& table) const;

 private:
  std::string class_name_;
  const TPropertyTable* parent_;                 // not owned: the ancestor class's table
  std::vector<std::unique_ptr<TPropInfo>> own_;  // owned
};

// Raises EReadError "Invalid property value".
[[noreturn]] void ThrowInvalidPropertyValue();

namespace props_detail {

// Raises EInvalidOperation naming the table's misuse on an object of another class.
[[noreturn]] void ThrowWrongClass(const TPersistent& object);

template <class C>
C& Cast(const TPersistent& object) {
  auto* typed = dynamic_cast<const C*>(&object);
  if (typed == nullptr) ThrowWrongClass(object);
  return const_cast<C&>(*typed);
}

// Calls a getter: a member function, a data member, or a callable taking C&.
template <class C, class G>
decltype(auto) Get(G getter, C& object) {
  return std::invoke(getter, object);
}

// Calls a setter: a member function, a data member (assigned), or a callable (C&, value).
template <class C, class S, class V>
void Set(S setter, C& object, V&& value) {
  if constexpr (std::is_member_object_pointer_v<S>) {
    using Field = std::remove_cvref_t<decltype(object.*setter)>;
    object.*setter = static_cast<Field>(value);
  } else {
    std::invoke(setter, object, std::forward<V>(value));
  }
}

// The argument type a setter takes, for converting ordinal values to enumerations.
template <class S>
struct SetterArg {
  using type = void;
};
template <class C, class R, class A>
struct SetterArg<R (C::*)(A)> {
  using type = std::remove_cvref_t<A>;
};
template <class C, class F>
struct SetterArg<F C::*> {
  using type = std::remove_cvref_t<F>;
};

template <class T>
struct IsUniquePtr : std::false_type {};
template <class T, class D>
struct IsUniquePtr<std::unique_ptr<T, D>> : std::true_type {};

// The object a getter gave: by pointer, by reference or by unique_ptr.
template <class T>
TPersistent* AsPersistentRef(T&& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_pointer_v<V>) {
    return const_cast<TPersistent*>(static_cast<const TPersistent*>(value));
  } else if constexpr (IsUniquePtr<V>::value) {
    return const_cast<TPersistent*>(static_cast<const TPersistent*>(value.get()));
  } else {
    return const_cast<TPersistent*>(static_cast<const TPersistent*>(&value));
  }
}

}  // namespace props_detail

// Typed helpers that declare the properties of class C in table.
template <class C>
class TPropertyBuilder {
 public:
  explicit TPropertyBuilder(TPropertyTable& table) : table_(table) {}

  template <class G, class S>
  TPropInfo& Int(std::string name, G get, S set) {
    return Ordinal(std::move(name), TPropKind::pkInteger, {}, get, set);
  }
  // An integer that may also be given by an identifier (a charset name).
  template <class G, class S>
  TPropInfo& Int(std::string name, TIdentMap idents, G get, S set) {
    TPropInfo& info = Ordinal(std::move(name), TPropKind::pkInteger, {}, get, set);
    info.Idents = idents;
    return info;
  }
  template <class G, class S>
  TPropInfo& Bool(std::string name, G get, S set) {
    return Ordinal(std::move(name), TPropKind::pkBoolean, {}, get, set);
  }
  // TColor: a colour name or an integer.
  template <class G, class S>
  TPropInfo& Color(std::string name, G get, S set);
  template <class G, class S>
  TPropInfo& Enum(std::string name, std::vector<std::string> names, G get, S set) {
    return Ordinal(std::move(name), TPropKind::pkEnumeration, std::move(names), get, set);
  }
  // A set held as a bit mask: bit i stands for names[i].
  template <class G, class S>
  TPropInfo& Set(std::string name, std::vector<std::string> names, G get, S set) {
    return Ordinal(std::move(name), TPropKind::pkSet, std::move(names), get, set);
  }

  template <class G, class S>
  TPropInfo& Str(std::string name, G get, S set) {
    TPropInfo info;
    info.Name = std::move(name);
    info.Kind = TPropKind::pkString;
    info.GetString = [get](const TPersistent& o) -> std::string {
      return std::string(props_detail::Get(get, props_detail::Cast<C>(o)));
    };
    info.SetString = [set](TPersistent& o, const std::string& v) {
      props_detail::Set(set, props_detail::Cast<C>(o), v);
    };
    return table_.Add(std::move(info));
  }

  // A string that is shown but never stored nor read (ControlClass).
  template <class G>
  TPropInfo& ReadOnly(std::string name, G get) {
    TPropInfo info;
    info.Name = std::move(name);
    info.Kind = TPropKind::pkReadOnly;
    info.GetString = [get](const TPersistent& o) -> std::string {
      return std::string(props_detail::Get(get, props_detail::Cast<C>(o)));
    };
    info.Stored = [](const TPersistent&) { return false; };
    return table_.Add(std::move(info));
  }

  // An owned object (Font, Gradient, Tile, ...): get returns a pointer, a reference or a
  // unique_ptr to it.
  template <class G>
  TPropInfo& Object(std::string name, G get) {
    return ObjectKind(std::move(name), TPropKind::pkObject, get);
  }
  // An owned TStringList (Lines).
  template <class G>
  TPropInfo& Strings(std::string name, G get) {
    return ObjectKind(std::move(name), TPropKind::pkStrings, get);
  }
  // An owned TCollection (Items, List).
  template <class G>
  TPropInfo& Collection(std::string name, G get) {
    return ObjectKind(std::move(name), TPropKind::pkCollection, get);
  }

  // Binary data: read(C&, TStream&) gets a stream of exactly the value's bytes;
  // write(const C&, TStream&) writes them.
  template <class R, class W>
  TPropInfo& Binary(std::string name, R read, W write) {
    TPropInfo info;
    info.Name = std::move(name);
    info.Kind = TPropKind::pkBinary;
    info.ReadBinary = [read](TPersistent& o, TStream& s) { std::invoke(read, props_detail::Cast<C>(o), s); };
    info.WriteBinary = [write](const TPersistent& o, TStream& s) {
      std::invoke(write, static_cast<const C&>(props_detail::Cast<C>(o)), s);
    };
    return table_.Add(std::move(info));
  }

  // A reference to another component (not owned). get returns a pointer to a TComponent
  // or a class derived from it; set takes one. A component of another class than the
  // setter takes is refused with "Invalid property value".
  template <class G, class S>
  TPropInfo& Component(std::string name, G get, S set);

 private:
  template <class G, class S>
  TPropInfo& Ordinal(std::string name, TPropKind kind, std::vector<std::string> names, G get, S set) {
    TPropInfo info;
    info.Name = std::move(name);
    info.Kind = kind;
    info.Names = std::move(names);
    info.GetOrdinal = [get](const TPersistent& o) -> int64_t {
      return static_cast<int64_t>(props_detail::Get(get, props_detail::Cast<C>(o)));
    };
    info.SetOrdinal = [set](TPersistent& o, int64_t v) {
      using Arg = typename props_detail::SetterArg<S>::type;
      if constexpr (std::is_void_v<Arg>) {
        props_detail::Set(set, props_detail::Cast<C>(o), v);
      } else if constexpr (std::is_same_v<Arg, bool>) {
        props_detail::Set(set, props_detail::Cast<C>(o), v != 0);
      } else {
        props_detail::Set(set, props_detail::Cast<C>(o), static_cast<Arg>(v));
      }
    };
    return table_.Add(std::move(info));
  }

  template <class G>
  TPropInfo& ObjectKind(std::string name, TPropKind kind, G get) {
    TPropInfo info;
    info.Name = std::move(name);
    info.Kind = kind;
    info.GetObject = [get](const TPersistent& o) -> TPersistent* {
      return props_detail::AsPersistentRef(props_detail::Get(get, props_detail::Cast<C>(o)));
    };
    return table_.Add(std::move(info));
  }

  TPropertyTable& table_;
};

// The identifier maps of colours and charsets (color_names.h beside this file holds the lists).
TIdentMap ColorIdents();
TIdentMap CharsetIdents();

template <class C>
template <class G, class S>
TPropInfo& TPropertyBuilder<C>::Color(std::string name, G get, S set) {
  TPropInfo& info = Ordinal(std::move(name), TPropKind::pkColor, {}, get, set);
  info.Idents = ColorIdents();
  return info;
}

template <class C>
template <class G, class S>
TPropInfo& TPropertyBuilder<C>::Component(std::string name, G get, S set) {
  TPropInfo info;
  info.Name = std::move(name);
  info.Kind = TPropKind::pkComponent;
  info.GetComponent = [get](const TPersistent& o) -> TComponent* {
    auto* value = props_detail::Get(get, props_detail::Cast<C>(o));
    return const_cast<TComponent*>(static_cast<const TComponent*>(value));
  };
  info.SetComponent = [set](TPersistent& o, TComponent* value) {
    using Arg = typename props_detail::SetterArg<S>::type;
    if constexpr (std::is_void_v<Arg> || std::is_same_v<Arg, TComponent*>) {
      props_detail::Set(set, props_detail::Cast<C>(o), value);
    } else {
      using Target = std::remove_pointer_t<Arg>;
      Target* typed = dynamic_cast<Target*>(value);
      if (value != nullptr && typed == nullptr) ThrowInvalidPropertyValue();
      props_detail::Set(set, props_detail::Cast<C>(o), typed);
    }
  };
  return table_.Add(std::move(info));
}

// Declares the streamed properties of the platform's own persistent classes: TFont
// (Charset, Color, Height, Name, Pitch, Style) and TStringList (Strings). The class registry
// calls it when it is first used.
void DeclarePlatformProperties(TClassRegistry& registry);

}  // namespace tarvel
