/*
 * Keeps ordered lists of pointers, of collection items and of strings with an attached object. A
 * pointer list reports what enters and leaves through Notify, which the object list uses to free
 * what it owns. A collection and its items point at each other: InsertItem makes the link and
 * RemoveItem undoes it, also from the item's destructor, so freeing an item takes it out of the
 * collection. BeginUpdate and EndUpdate hold back Update calls and must be paired.
 */
#include "platform/core/classes.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/core/strings.h"

namespace tarvel {

namespace {

[[noreturn]] void IndexError(int index) {
  throw EListError(Format("List index out of bounds (%d)", index));
}

// newIndex is the entry's final position, counted after its removal: moving 0 to 2 in A B C D
// gives B C A D. Both indexes must have been checked by the caller.
template <class V>
void MoveEntry(V& items, int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  auto value = std::move(items[static_cast<size_t>(curIndex)]);
  items.erase(items.begin() + curIndex);
  items.insert(items.begin() + newIndex, std::move(value));
}

}  // namespace

// --- TList

TList::~TList() {
  // The base's own notification does nothing; a subclass has cleared the list already.
  items_.clear();
}

void TList::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) IndexError(index);
}

int TList::Add(void* item) {
  items_.push_back(item);
  if (item != nullptr) Notify(item, TListNotification::lnAdded);
  return Count() - 1;
}

void TList::Insert(int index, void* item) {
  // The limit is one more than Count, so that an index equal to Count appends.
  CheckIndex(index, Count() + 1);
  items_.insert(items_.begin() + index, item);
  if (item != nullptr) Notify(item, TListNotification::lnAdded);
}

void TList::Delete(int index) {
  CheckIndex(index, Count());
  void* item = items_[static_cast<size_t>(index)];
  // The entry leaves before Notify runs, so a handler that frees the item never leaves a dangling
  // pointer in the list.
  items_.erase(items_.begin() + index);
  if (item != nullptr) Notify(item, TListNotification::lnDeleted);
}

int TList::Remove(void* item) {
  const int index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

// Takes the item out with lnExtracted instead of lnDeleted, so an owning TObjectList does not free
// it and the caller gets it back. Null means not found.
void* TList::Extract(void* item) {
  const int index = IndexOf(item);
  if (index < 0) return nullptr;
  items_.erase(items_.begin() + index);
  if (item != nullptr) Notify(item, TListNotification::lnExtracted);
  return item;
}

// Goes through Delete from the end, so that each item is notified and no remaining entries have to
// be shifted.
void TList::Clear() {
  while (!items_.empty()) Delete(Count() - 1);
  items_.shrink_to_fit();
}

void* TList::Items(int index) const {
  CheckIndex(index, Count());
  return items_[static_cast<size_t>(index)];
}

void TList::SetItems(int index, void* item) {
  CheckIndex(index, Count());
  void* old = items_[static_cast<size_t>(index)];
  // Storing the same pointer again must do nothing: an owning list would otherwise free the object
  // it goes on holding.
  if (old == item) return;
  items_[static_cast<size_t>(index)] = item;
  if (old != nullptr) Notify(old, TListNotification::lnDeleted);
  if (item != nullptr) Notify(item, TListNotification::lnAdded);
}

int TList::IndexOf(const void* item) const {
  const auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TList::Exchange(int index1, int index2) {
  CheckIndex(index1, Count());
  CheckIndex(index2, Count());
  std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
}

void TList::Move(int curIndex, int newIndex) {
  CheckIndex(curIndex, Count());
  CheckIndex(newIndex, Count());
  MoveEntry(items_, curIndex, newIndex);
}

// Null entries are dropped without Notify, just as they were added without it.
void TList::Pack() { items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end()); }

void TList::Sort(const std::function<int(void* a, void* b)>& compare) {
  // The sort is stable: items that compare as equal keep their order.
  std::stable_sort(items_.begin(), items_.end(), [&](void* a, void* b) { return compare(a, b) < 0; });
}

void TList::Notify(void*, TListNotification) {}

// --- TObjectList

TObjectList::~TObjectList() { Clear(); }

void TObjectList::SetItems(int index, TObject* object) { TList::SetItems(index, object); }

// Frees on lnDeleted only, which covers Delete, Remove, Clear and replacement by SetItems. The
// destructor of this class has to clear the list itself, because in the base destructor calls to
// Notify no longer reach this override.
void TObjectList::Notify(void* item, TListNotification action) {
  if (owns_objects_ && action == TListNotification::lnDeleted) Free(static_cast<TObject*>(item));
}

// --- TCollectionItem

TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

// Unlinking here is what makes the loops in TCollection's Clear and destructor end: they free the
// last item until none is left and never erase entries themselves.
TCollectionItem::~TCollectionItem() {
  if (collection_ != nullptr) collection_->RemoveItem(this);
}

// Leaves the old collection before joining the new one, where the item goes to the end and gets a
// new id.
void TCollectionItem::SetCollection(TCollection* value) {
  if (value == collection_) return;
  if (collection_ != nullptr) collection_->RemoveItem(this);
  if (value != nullptr) value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (collection_ == nullptr) return -1;
  const auto& items = collection_->items_;
  const auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int value) {
  const int current = Index();
  // An item without a collection has index -1, and the call is then ignored.
  if (current < 0 || value == current) return;
  if (value < 0 || value >= collection_->Count()) IndexError(value);
  collection_->MoveItem(current, value);
  Changed(true);
}

TPersistent* TCollectionItem::GetOwner() const { return collection_; }

std::string TCollectionItem::GetDisplayName() const { return ClassName(); }

// Null tells Update that the collection as a whole changed, otherwise it gets the one item.
// Nothing is passed on while an update is open.
void TCollectionItem::Changed(bool allItems) {
  if (collection_ != nullptr && collection_->update_count_ == 0) collection_->ItemChanged(allItems ? nullptr : this);
}

// --- TCollection

TCollection::TCollection(TCollectionItemClass itemClass, TPersistent* owner)
    : item_class_(std::move(itemClass)), owner_(owner) {}

TCollection::~TCollection() {
  ++update_count_;  // no Update calls while tearing down
  while (!items_.empty()) Free(items_.back());
}

TCollectionItem* TCollection::Add() {
  if (!item_class_) throw EInvalidOperation(Format("%s has no item class", ClassName().c_str()));
  TCollectionItem* item = item_class_(this);
  // The item class may have linked the item already through the constructor; this links it only if
  // that did not happen, so it is not inserted twice.
  if (item != nullptr && item->collection_ != this) item->SetCollection(this);
  ItemChanged(nullptr);
  return item;
}

TCollectionItem* TCollection::Insert(int index) {
  if (index < 0 || index > Count()) IndexError(index);
  // Add and SetIndex would each call Update; the bracket joins them into one call after the item
  // has reached its place.
  BeginUpdate();
  TCollectionItem* item = nullptr;
  try {
    item = Add();
    item->SetIndex(index);
  } catch (...) {
    // The count must go down on failure too, or the collection would never call Update again.
    EndUpdate();
    throw;
  }
  EndUpdate();
  return item;
}

void TCollection::Delete(int index) {
  if (index < 0 || index >= Count()) IndexError(index);
  // No erase is needed: the item's destructor removes its entry through RemoveItem.
  Free(items_[static_cast<size_t>(index)]);
}

void TCollection::Clear() {
  if (items_.empty()) return;
  BeginUpdate();
  while (!items_.empty()) Free(items_.back());
  EndUpdate();
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return items_[static_cast<size_t>(index)];
}

// Ids stay with an item when its index changes, so this finds it after moves; null when no item
// has the id.
TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* item : items_) {
    if (item->id_ == id) return item;
  }
  return nullptr;
}

void TCollection::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TCollection*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Assigning to itself must stop here, since Clear would empty the source.
  if (other == this) return;
  BeginUpdate();
  try {
    Clear();
    // Each copy is made by this collection's own item class and gets a new id; only the content
    // comes from the source item.
    for (TCollectionItem* item : other->items_) Add()->Assign(item);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::BeginUpdate() { ++update_count_; }

void TCollection::EndUpdate() {
  // Calls nest, and only the outermost one reports, once and for the whole collection. A call
  // without an open update does nothing.
  if (update_count_ > 0 && --update_count_ == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

// Calls Notify but not Update; Add follows with ItemChanged itself.
void TCollection::InsertItem(TCollectionItem* item) {
  items_.push_back(item);
  item->collection_ = this;
  item->id_ = next_id_++;
  Notify(item, TCollectionNotification::cnAdded);
}

void TCollection::RemoveItem(TCollectionItem* item) {
  // Notify comes first, while the item is still in the list and its Index is valid. When the
  // item's destructor led here, the parts of derived classes are already gone, so a handler may
  // use only the base part.
  Notify(item, TCollectionNotification::cnDeleting);
  items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
  item->collection_ = nullptr;
  ItemChanged(nullptr);
}

void TCollection::MoveItem(int curIndex, int newIndex) { MoveEntry(items_, curIndex, newIndex); }

void TCollection::ItemChanged(TCollectionItem* item) {
  if (update_count_ == 0) Update(item);
}

// --- TStringList

void TStringList::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) IndexError(index);
}

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

// The object is only referred to: deleting the entry or clearing the list does not free it.
int TStringList::AddObject(const std::string& s, TObject* object) {
  items_.push_back(Entry{s, object});
  return Count() - 1;
}

void TStringList::AddStrings(const TStringList& strings) {
  if (&strings == this) {
    // Inserting a vector's own range into itself is not allowed, as growing it would invalidate
    // the source iterators, so a copy is added.
    const std::vector<Entry> copy = items_;
    items_.insert(items_.end(), copy.begin(), copy.end());
    return;
  }
  items_.insert(items_.end(), strings.items_.begin(), strings.items_.end());
}

void TStringList::Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const std::string& s, TObject* object) {
  CheckIndex(index, Count() + 1);
  items_.insert(items_.begin() + index, Entry{s, object});
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  items_.erase(items_.begin() + index);
}

void TStringList::Clear() { items_.clear(); }

const std::string& TStringList::Strings(int index) const {
  CheckIndex(index, Count());
  return items_[static_cast<size_t>(index)].text;
}

void TStringList::SetStrings(int index, const std::string& s) {
  CheckIndex(index, Count());
  // Only the text changes; the attached object stays.
  items_[static_cast<size_t>(index)].text = s;
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index, Count());
  return items_[static_cast<size_t>(index)].object;
}

void TStringList::SetObjects(int index, TObject* object) {
  CheckIndex(index, Count());
  items_[static_cast<size_t>(index)].object = object;
}

// Gives the first match by SameText, whereas Equals compares the exact bytes.
int TStringList::IndexOf(const std::string& s) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (SameText(items_[i].text, s)) return static_cast<int>(i);
  }
  return -1;
}

int TStringList::IndexOfObject(const TObject* object) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].object == object) return static_cast<int>(i);
  }
  return -1;
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1, Count());
  CheckIndex(index2, Count());
  std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
}

void TStringList::Move(int curIndex, int newIndex) {
  CheckIndex(curIndex, Count());
  CheckIndex(newIndex, Count());
  MoveEntry(items_, curIndex, newIndex);
}

void TStringList::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Entry& a, const Entry& b) { return AnsiCompareText(a.text, b.text) < 0; });
}

std::string TStringList::Names(int index) const {
  const std::string& s = Strings(index);
  const size_t eq = s.find('=');
  // The name ends at the first equals sign: "a=b=c" has the name "a" and the value "b=c". An entry
  // without the sign has an empty name.
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

int TStringList::IndexOfName(const std::string& name) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    const std::string& s = items_[i].text;
    const size_t eq = s.find('=');
    if (eq != std::string::npos && SameText(s.substr(0, eq), name)) return static_cast<int>(i);
  }
  return -1;
}

// A missing name and an entry with nothing after the sign both give an empty string; IndexOfName
// tells them apart.
std::string TStringList::Values(const std::string& name) const {
  const int index = IndexOfName(name);
  if (index < 0) return std::string();
  const std::string& s = items_[static_cast<size_t>(index)].text;
  return s.substr(s.find('=') + 1);
}

void TStringList::SetValues(const std::string& name, const std::string& value) {
  const int index = IndexOfName(name);
  // An empty value removes the entry, so "name=" is never stored this way.
  if (value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  if (index >= 0) {
    items_[static_cast<size_t>(index)].text = name + "=" + value;
  } else {
    Add(name + "=" + value);
  }
}

// Every entry, the last included, ends with a line break, which SetText takes as an end and not as
// the start of another entry.
std::string TStringList::Text() const {
  std::string out;
  for (const Entry& e : items_) {
    out += e.text;
    out += "\r\n";
  }
  return out;
}

// Replaces all entries, dropping their objects, and stops at the first zero byte. CR, LF and CR LF
// each end a line: "a", CR LF, CR LF, "b" gives "a", an empty entry and "b". An entry that itself
// holds a line break therefore comes back from Text as several.
void TStringList::SetText(const std::string& text) {
  items_.clear();
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] != '\0') {
    const size_t start = i;
    while (i < n && text[i] != '\0' && text[i] != '\r' && text[i] != '\n') ++i;
    items_.push_back(Entry{text.substr(start, i - start), nullptr});
    // Taking CR and then LF in one round keeps the pair from counting as two line ends.
    if (i < n && text[i] == '\r') ++i;
    if (i < n && text[i] == '\n') ++i;
  }
}

bool TStringList::Equals(const TStringList& other) const {
  if (Count() != other.Count()) return false;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].text != other.items_[i].text) return false;
  }
  return true;
}

void TStringList::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TStringList*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (other != this) items_ = other->items_;
}

void TStringList::LoadFromStream(TStream& stream) {
  // Reads from the current position, not from the start; a position past the end counts as nothing
  // left and empties the list.
  const int64_t size = stream.Size() - stream.Position();
  std::string text(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
  if (!text.empty()) stream.ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
  SetText(text);
}

void TStringList::SaveToStream(TStream& stream) const {
  const std::string text = Text();
  stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TStringList::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TStringList::SaveToFile(const std::string& fileName) const {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}

}  // namespace tarvel
