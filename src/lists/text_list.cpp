/*
 * Holds named texts and streams them in the same way as the MIDI list: a short-lived wrapper
 * component borrows the collection as its List while the component reader or writer runs. Each
 * entry owns a TStr, whose lines travel as plain text through the string list's own stream
 * methods. Lookup by name goes through the hash chains to an index and from there to the entry.
 */
#include "lists/text_list.h"

#include <memory>

#include "controller/component_reader.h"
#include "controller/component_writer.h"
#include "lists/list_classes.h"
#include "platform/core/stream.h"

namespace tarvel {

namespace {

struct FreeComponent {
  void operator()(TComponent* component) const { Free(component); }
};

}  // namespace

// --- TStr

void TStr::Assign(const TPersistent* source) {
  // The cast of a null source yields null, so unlike TMID, which empties itself, a TStr hands that
  // case to the inherited assignment.
  if (const auto* other = dynamic_cast<const TStr*>(source); other != nullptr) {
    if (other != this) lines_.Assign(&other->lines_);
    return;
  }
  TPersistent::Assign(source);
}

void TStr::ReadData(TStream& stream) { lines_.LoadFromStream(stream); }

void TStr::WriteData(TStream& stream) const { lines_.SaveToStream(stream); }

// --- TTextCollectionItem

TTextCollectionItem::TTextCollectionItem(TCollection* collection)
    : THashCollectionItem(collection), text_(new TStr) {}

TTextCollectionItem::~TTextCollectionItem() { Free(text_); }

void TTextCollectionItem::SetText(const TStr* value) { text_->Assign(value); }

void TTextCollectionItem::Assign(const TPersistent* source) {
  // Runs for any source, since another text entry is a hash item too and gets its name copied
  // here. From a hash item of another kind the name is taken and the lines stay.
  THashCollectionItem::Assign(source);
  if (const auto* other = dynamic_cast<const TTextCollectionItem*>(source); other != nullptr) SetText(other->text_);
}

// --- TTextCollection

TTextCollection::TTextCollection(TCustomTextList* owner)
    : THashCollection(ItemClassOf<TTextCollectionItem>(), owner), list_(owner) {}

TPersistent* TTextCollection::GetOwner() const { return list_; }

TTextCollectionItem* TTextCollection::Items(int index) const {
  return static_cast<TTextCollectionItem*>(TCollection::Items(index));
}

TTextCollectionItem* TTextCollection::Find(const std::string& name) const {
  // IndexOf gives -1 for an unknown name, which must not reach Items.
  const int index = IndexOf(name);
  return index < 0 ? nullptr : Items(index);
}

void TTextCollection::LoadFromFile(const std::string& fileName) {
  TMemoryStream data;
  data.LoadFromFile(fileName);
  LoadFromStream(data);
}

void TTextCollection::LoadFromStream(TStream& stream) {
  // Must come before the reader runs, which finds classes and properties through the registry.
  RegisterListClasses();
  Clear();
  std::unique_ptr<TTextCollectionComponent, FreeComponent> wrapper(new TTextCollectionComponent(nullptr));
  wrapper->SetList(this);
  ReadComponentResource(stream, *wrapper);
}

void TTextCollection::SaveToStream(TStream& stream) const {
  RegisterListClasses();
  std::unique_ptr<TTextCollectionComponent, FreeComponent> wrapper(new TTextCollectionComponent(nullptr));
  wrapper->SetName("TextList");
  // SetList takes a non-const pointer because loading uses the same wrapper; the cast serves that
  // signature.
  wrapper->SetList(const_cast<TTextCollection*>(this));
  WriteComponentResource(stream, *wrapper);
}

void TTextCollection::SaveToFile(const std::string& fileName) const {
  TMemoryStream data;
  SaveToStream(data);
  data.SaveToFile(fileName);
}

// --- TCustomTextList, TTextList

TCustomTextList::TCustomTextList(TComponent* owner) : TComponent(owner), items_(new TTextCollection(this)) {}

// The collection is freed here, before the TComponent part of its owner is destroyed.
TCustomTextList::~TCustomTextList() { Free(items_); }

void TTextList::SetItems(const TTextCollection* value) { Items().Assign(value); }

}  // namespace tarvel
