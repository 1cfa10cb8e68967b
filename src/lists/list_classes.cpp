/*
 * Fills the shared class registry with what component streaming needs: a class name, its parent's
 * name and, for classes with streamed properties of their own, a callback that ties property names
 * to accessors. Parents registered here come before their descendants. The tables nest as the
 * files do: a wrapper component leads to a collection, an entry adds Text or MID to the inherited
 * Name, and that object streams its content as one binary property.
 */
#include "lists/list_classes.h"

#include "lists/midi_list.h"
#include "lists/text_list.h"
#include "platform/registry/class_registry.h"

namespace tarvel {

void RegisterListClasses() {
  TClassRegistry& registry = TClassRegistry::Instance();
  // The test asks for the class registered at the very end, so if an earlier call broke off with
  // an exception, the next one starts again. A class added below that registration would not be
  // covered by it.
  if (registry.Lookup("TMIDCollectionComponent") != nullptr) return;

  // A name that is read goes through SetName, which moves the item from chain 0, where its
  // constructor put it, to the chain of its name. For "Intro" that is 16 * 5 + 105 + 114 = 299,
  // modulo 256 chain 43.
  registry.RegisterPersistent("THashCollectionItem", "TCollectionItem", [](TPropertyTable& table) {
    TPropertyBuilder<THashCollectionItem> props(table);
    props.Str("Name", &THashCollectionItem::Name, &THashCollectionItem::SetName);
  });

  registry.RegisterPersistent("TStr", "TPersistent", [](TPropertyTable& table) {
    TPropertyBuilder<TStr> props(table);
    props.Binary("Textdata", &TStr::ReadData, &TStr::WriteData);
  });
  registry.RegisterPersistent("TTextCollectionItem", "THashCollectionItem", [](TPropertyTable& table) {
    TPropertyBuilder<TTextCollectionItem> props(table);
    // Bound by its getter alone: the property stands for the TStr the entry created in its
    // constructor and still owns.
    props.Object("Text", &TTextCollectionItem::Text);
  });
  registry.RegisterPersistent("TCollection", "TPersistent");
  registry.RegisterPersistent("THashCollection", "TCollection");
  registry.RegisterPersistent("TTextCollection", "THashCollection");
  registry.RegisterComponent<TCustomTextList>("TCustomTextList", "TComponent");
  registry.RegisterComponent<TTextList>("TTextList", "TCustomTextList", [](TPropertyTable& table) {
    TPropertyBuilder<TTextList> props(table);
    // Items has a const and a non-const overload and returns a reference, so a lambda picks the
    // non-const one and hands over its address.
    props.Collection("Items", [](TTextList& list) { return &list.Items(); });
  });
  registry.RegisterComponent<TTextCollectionComponent>("TTextCollectionComponent", "TComponent",
                                                        [](TPropertyTable& table) {
                                                          TPropertyBuilder<TTextCollectionComponent> props(table);
                                                          props.Collection("List", &TTextCollectionComponent::List);
                                                        });

  registry.RegisterPersistent("TMID", "TPersistent", [](TPropertyTable& table) {
    TPropertyBuilder<TMID> props(table);
    props.Binary("MIDIfile", &TMID::ReadData, &TMID::WriteData);
  });
  registry.RegisterPersistent("TMIDCollectionItem", "THashCollectionItem", [](TPropertyTable& table) {
    TPropertyBuilder<TMIDCollectionItem> props(table);
    props.Object("MID", &TMIDCollectionItem::MID);
  });
  registry.RegisterPersistent("TMIDCollection", "THashCollection");
  registry.RegisterComponent<TCustomMIDList>("TCustomMIDList", "TComponent");
  registry.RegisterComponent<TMIDList>("TMIDList", "TCustomMIDList", [](TPropertyTable& table) {
    TPropertyBuilder<TMIDList> props(table);
    props.Collection("Items", [](TMIDList& list) { return &list.Items(); });
  });
  // Registered last: its presence tells that the whole set is there.
  registry.RegisterComponent<TMIDCollectionComponent>("TMIDCollectionComponent", "TComponent",
                                                       [](TPropertyTable& table) {
                                                         TPropertyBuilder<TMIDCollectionComponent> props(table);
                                                         props.Collection("List", &TMIDCollectionComponent::List);
                                                       });
}

}  // namespace tarvel
