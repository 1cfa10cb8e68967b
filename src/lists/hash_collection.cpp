/*
 * Finds named collection items without walking the whole list. The collection holds the heads of
 * 256 chains, and the items link themselves into the chain their name hashes to. Each item also
 * stores its own index, so a lookup can answer at once after finding the item. Renaming, moving,
 * joining, leaving and destroying an item must therefore keep both the chain links and the stored
 * positions right.
 */
#include "lists/hash_collection.h"

#include <algorithm>

#include "platform/core/strings.h"

namespace tarvel {

// Lower case puts names that differ only in case into one chain, as the lookup requires. "Unit"
// has length 4, so 64 + 117 ('u') + 105 ('i') = 286, which gives chain 30. An empty name gives 0
// and a single character 16.
int NameHash(const std::string& name) {
  const std::string lower = AnsiLowerCase(name);
  const size_t length = lower.size();
  uint32_t h = static_cast<uint32_t>(16 * length);
  if (length >= 2) h += static_cast<uint8_t>(lower[0]) + static_cast<uint8_t>(lower[length - 2]);
  return static_cast<int>(h % 256);
}

// --- THashCollectionItem

THashCollectionItem::THashCollectionItem(TCollection* collection) : TCollectionItem(collection) {
  // The base constructor has already appended the item, so it is the last one.
  if (Collection() != nullptr) position_ = Collection()->Count() - 1;
  Link();
}

THashCollectionItem::~THashCollectionItem() {
  // The base part is still alive here, so the collection and its chain heads can still be reached.
  if (TCollection* owner = Collection(); owner != nullptr) {
    LowerPositionsBehind(*owner);
  }
  Unlink();
}

// Must run while the item is still in the list. When item 2 of five leaves, the items at 3 and 4
// become 2 and 3.
void THashCollectionItem::LowerPositionsBehind(const TCollection& owner) {
  const auto& items = owner.ItemList();
  // The stored position is the index while the invariant holds; search only if it does not.
  size_t index = static_cast<size_t>(position_);
  if (position_ < 0 || index >= items.size() || items[index] != this) index = static_cast<size_t>(std::max(Index(), 0));
  for (size_t i = index + 1; i < items.size(); ++i) {
    if (auto* behind = dynamic_cast<THashCollectionItem*>(items[i]); behind != nullptr) --behind->position_;
  }
}

THashCollection* THashCollectionItem::HashOwner() const { return dynamic_cast<THashCollection*>(Collection()); }

// Items go in at the head, so among equal names the one linked last is found first.
void THashCollectionItem::Link() {
  chain_ = NameHash(name_);
  THashCollection* owner = HashOwner();
  if (owner == nullptr) return;
  THashCollectionItem*& head = owner->heads_[static_cast<size_t>(chain_)];
  prev_ = nullptr;
  next_ = head;
  if (head != nullptr) head->prev_ = this;
  head = this;
}

// Works from the stored chain_, not from the name, which lets SetName change the name first. An
// item that is in no chain is left alone.
void THashCollectionItem::Unlink() {
  THashCollection* owner = HashOwner();
  if (prev_ != nullptr) {
    prev_->next_ = next_;
    if (next_ != nullptr) next_->prev_ = prev_;
  } else if (owner != nullptr && owner->heads_[static_cast<size_t>(chain_)] == this) {
    owner->heads_[static_cast<size_t>(chain_)] = next_;
    if (next_ != nullptr) next_->prev_ = nullptr;
  }
  prev_ = nullptr;
  next_ = nullptr;
}

void THashCollectionItem::SetName(const std::string& value) {
  if (value == name_) return;  // the same bytes: nothing to relink
  name_ = value;
  Unlink();
  Link();
}

void THashCollectionItem::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const THashCollectionItem*>(source); other != nullptr) {
    SetName(other->name_);
    return;
  }
  TCollectionItem::Assign(source);
}

std::string THashCollectionItem::GetDisplayName() const {
  return name_.empty() ? TCollectionItem::GetDisplayName() : name_;
}

// A move shifts the items in between as well, so all positions are taken afresh from the list.
void THashCollectionItem::SetIndex(int value) {
  if (value == position_) return;
  TCollectionItem::SetIndex(value);
  if (TCollection* owner = Collection(); owner != nullptr) {
    const auto& items = owner->ItemList();
    for (size_t i = 0; i < items.size(); ++i) {
      if (auto* item = dynamic_cast<THashCollectionItem*>(items[i]); item != nullptr) item->position_ = static_cast<int>(i);
    }
  }
}

void THashCollectionItem::SetCollection(TCollection* value) {
  if (value == Collection()) return;
  if (TCollection* old = Collection(); old != nullptr) {
    // Both steps need the old collection, so they come before the base class changes it.
    LowerPositionsBehind(*old);
    Unlink();
  }
  TCollectionItem::SetCollection(value);
  if (Collection() != nullptr) {
    position_ = Collection()->Count() - 1;
    Link();
  }
}

// --- THashCollection

THashCollection::THashCollection(TCollectionItemClass itemClass, TPersistent* owner)
    : TCollection(std::move(itemClass), owner) {}

// Clearing must happen here: in the base destructor the chain heads would be gone and the items
// could no longer unlink themselves.
THashCollection::~THashCollection() { Clear(); }

// Different names can share a chain, so each candidate's name is compared in full, ignoring case.
int THashCollection::IndexOf(const std::string& name) const {
  for (const THashCollectionItem* item = heads_[static_cast<size_t>(NameHash(name))]; item != nullptr;
       item = item->next_) {
    if (SameText(item->name_, name)) return item->position_;
  }
  return -1;
}

}  // namespace tarvel
