/*
 * Holds MIDI files as named entries and moves them to and from component resources. Loading and
 * saving share one path: register the classes, create a temporary wrapper component, point its
 * List at this collection and let the component reader or writer work through it. The entry owns
 * its TMID, the list component owns the collection, and the wrapper merely borrows it. The file
 * variants go through a memory stream.
 */
#include "lists/midi_list.h"

#include <memory>

#include "controller/component_reader.h"
#include "controller/component_writer.h"
#include "lists/list_classes.h"
#include "platform/core/stream.h"

namespace tarvel {

namespace {

// Lets unique_ptr release a wrapper through Free, also when reading or writing throws.
struct FreeComponent {
  void operator()(TComponent* component) const { Free(component); }
};

}  // namespace

// --- TMID

void TMID::Assign(const TPersistent* source) {
  // SetMID passes its argument straight on, so SetMID(nullptr) empties an entry through this
  // branch.
  if (source == nullptr) {
    data_.clear();
    return;
  }
  if (const auto* other = dynamic_cast<const TMID*>(source); other != nullptr) {
    if (other != this) data_ = other->data_;
    return;
  }
  TPersistent::Assign(source);
}

void TMID::ReadData(TStream& stream) {
  data_.clear();
  // The whole stream counts, wherever its position stood. TStr::ReadData does not rewind.
  stream.SetPosition(0);
  // Read in pieces until the stream ends, so the buffer never grows beyond the real data.
  uint8_t buffer[0x4000];
  for (;;) {
    // With full reads, 40000 bytes arrive as 16384, 16384 and 7232; the next read returns 0 and
    // ends the loop.
    const int64_t n = stream.Read(buffer, sizeof buffer);
    if (n <= 0) break;
    data_.insert(data_.end(), buffer, buffer + n);
  }
}

void TMID::WriteData(TStream& stream) const { stream.WriteBuffer(data_.data(), Size()); }

// --- TMIDCollectionItem

TMIDCollectionItem::TMIDCollectionItem(TCollection* collection) : THashCollectionItem(collection), mid_(new TMID) {}

TMIDCollectionItem::~TMIDCollectionItem() { Free(mid_); }

void TMIDCollectionItem::SetMID(const TMID* value) { mid_->Assign(value); }

void TMIDCollectionItem::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TMIDCollectionItem*>(source); other != nullptr) {
    SetName(other->Name());
    SetMID(other->mid_);
    return;
  }
  // A hash item that is no MIDI entry still gives its name here, and the bytes stay as they are.
  THashCollectionItem::Assign(source);
}

// --- TMIDCollection

TMIDCollection::TMIDCollection(TCustomMIDList* owner)
    : THashCollection(ItemClassOf<TMIDCollectionItem>(), owner), list_(owner) {}

TPersistent* TMIDCollection::GetOwner() const { return list_; }

TMIDCollectionItem* TMIDCollection::Items(int index) const {
  // The cast relies on the item class passed to the base constructor, TMIDCollectionItem.
  return static_cast<TMIDCollectionItem*>(TCollection::Items(index));
}

TMIDCollectionItem* TMIDCollection::Find(const std::string& name) const {
  const int index = IndexOf(name);
  return index < 0 ? nullptr : Items(index);
}

void TMIDCollection::LoadFromFile(const std::string& fileName) {
  TMemoryStream data;
  data.LoadFromFile(fileName);
  LoadFromStream(data);
}

void TMIDCollection::LoadFromStream(TStream& stream) {
  RegisterListClasses();
  Clear();
  std::unique_ptr<TMIDCollectionComponent, FreeComponent> wrapper(new TMIDCollectionComponent(nullptr));
  // The wrapper does not own its List, so freeing it at the end of the scope leaves this
  // collection alive.
  wrapper->SetList(this);
  ReadComponentResource(stream, *wrapper);
}

void TMIDCollection::SaveToStream(TStream& stream) const {
  RegisterListClasses();
  std::unique_ptr<TMIDCollectionComponent, FreeComponent> wrapper(new TMIDCollectionComponent(nullptr));
  wrapper->SetName("MIDIList");
  wrapper->SetList(const_cast<TMIDCollection*>(this));
  WriteComponentResource(stream, *wrapper);
}

void TMIDCollection::SaveToFile(const std::string& fileName) const {
  TMemoryStream data;
  // The resource is complete in memory before the file is touched, so an exception while writing
  // the components leaves an existing file as it was.
  SaveToStream(data);
  data.SaveToFile(fileName);
}

// --- TCustomMIDList, TMIDList

TCustomMIDList::TCustomMIDList(TComponent* owner) : TComponent(owner), items_(new TMIDCollection(this)) {}

TCustomMIDList::~TCustomMIDList() { Free(items_); }

void TMIDList::SetItems(const TMIDCollection* value) { Items().Assign(value); }

}  // namespace tarvel
