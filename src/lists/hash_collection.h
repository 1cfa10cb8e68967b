// An ordered collection of named items that also finds an item's index by name in constant
// average time: 256 chains of items, one per hash of the name, each item carrying its own
// position so that a lookup yields an index without searching the item list. Names are
// compared without regard to case.
#pragma once

#include <array>
#include <string>

#include "platform/core/classes.h"

namespace tarvel {

class THashCollection;

// The chain of a name: 16 times its length plus, for two characters or more, the first and
// the second-to-last character of the lower-cased name, modulo 256.
int NameHash(const std::string& name);

class THashCollectionItem : public TCollectionItem {
 public:
  // Appended to collection, at the head of chain 0 under the empty name.
  explicit THashCollectionItem(TCollection* collection);
  // Lowers the stored positions of the items behind this one and unlinks it.
  ~THashCollectionItem() override;

  // From another THashCollectionItem the name only; anything else goes to the inherited
  // assignment.
  void Assign(const TPersistent* source) override;
  void SetIndex(int value) override;
  // Moving to another collection unlinks the item here and links it there.
  void SetCollection(TCollection* value) override;

  const std::string& Name() const { return name_; }
  // A different text (compared byte by byte) relinks the item at the head of its chain.
  void SetName(const std::string& value);

  int ChainNumber() const { return chain_; }
  int StoredPosition() const { return position_; }
  THashCollectionItem* PrevInChain() const { return prev_; }
  THashCollectionItem* NextInChain() const { return next_; }

 protected:
  // The name, or the inherited display name when it is empty.
  std::string GetDisplayName() const override;

 private:
  friend class THashCollection;
  THashCollection* HashOwner() const;
  void Link();
  void Unlink();
  void LowerPositionsBehind(const TCollection& owner);

  int chain_ = 0;
  int position_ = 0;
  std::string name_;
  THashCollectionItem* prev_ = nullptr;  // not owned
  THashCollectionItem* next_ = nullptr;  // not owned
};

class THashCollection : public TCollection {
 public:
  explicit THashCollection(TCollectionItemClass itemClass, TPersistent* owner = nullptr);
  // Frees the items while the chains still exist.
  ~THashCollection() override;

  // The stored position of the item with that name linked last, or -1.
  int IndexOf(const std::string& name) const;
  // The most recently linked item of a chain (0..255), or nullptr.
  THashCollectionItem* ChainHead(int chain) const { return heads_.at(static_cast<size_t>(chain)); }

 private:
  friend class THashCollectionItem;
  std::array<THashCollectionItem*, 256> heads_{};  // not owned: the items are the collection's
};

}  // namespace tarvel
