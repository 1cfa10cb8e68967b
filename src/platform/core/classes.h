// The container classes of the component model: a list of pointers, a list that owns its
// objects, collections of items made by a factory, and a list of strings.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace tarvel {

class TStream;

enum class TListNotification { lnAdded, lnExtracted, lnDeleted };

// An ordered list of untyped pointers. Index errors raise EListError
// "List index out of bounds (%d)". A subclass that acts on removal (Notify with lnDeleted)
// must call Clear in its own destructor, because the base destructor cannot reach it.
class TList : public TObject {
 public:
  TList() = default;
  ~TList() override;

  int Add(void* item);  // appends; returns the new index
  void Insert(int index, void* item);
  void Delete(int index);
  // Removes the first entry equal to item; returns its former index or -1.
  int Remove(void* item);
  // Removes the first entry equal to item without deleting it (lnExtracted); returns it or
  // nullptr.
  void* Extract(void* item);
  // Removes every entry, the last first.
  virtual void Clear();

  int Count() const { return static_cast<int>(items_.size()); }
  void* Items(int index) const;
  void SetItems(int index, void* item);
  int IndexOf(const void* item) const;
  void* First() const { return Items(0); }
  void* Last() const { return Items(Count() - 1); }
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  // Removes every nullptr entry.
  void Pack();
  // Orders the list by compare (negative: a before b), keeping equal entries in order.
  void Sort(const std::function<int(void* a, void* b)>& compare);
  const std::vector<void*>& List() const { return items_; }

 protected:
  // Told after an entry came in (lnAdded) and after one left by Delete, Remove or Clear
  // (lnDeleted) or by Extract (lnExtracted). nullptr entries are not told.
  virtual void Notify(void* item, TListNotification action);
  void CheckIndex(int index, int limit) const;

 private:
  std::vector<void*> items_;
};

// A list of objects that, while OwnsObjects is set, frees (with Free) every object that
// leaves it by Delete, Remove, Clear, SetItems or its own destruction.
class TObjectList : public TList {
 public:
  explicit TObjectList(bool ownsObjects = true) : owns_objects_(ownsObjects) {}
  ~TObjectList() override;

  bool OwnsObjects() const { return owns_objects_; }
  void SetOwnsObjects(bool value) { owns_objects_ = value; }

  int Add(TObject* object) { return TList::Add(object); }
  void Insert(int index, TObject* object) { TList::Insert(index, object); }
  int Remove(TObject* object) { return TList::Remove(object); }
  TObject* Extract(TObject* object) { return static_cast<TObject*>(TList::Extract(object)); }
  TObject* Items(int index) const { return static_cast<TObject*>(TList::Items(index)); }
  void SetItems(int index, TObject* object);
  int IndexOf(const TObject* object) const { return TList::IndexOf(object); }
  template <class T>
  T* ItemAs(int index) const {
    return dynamic_cast<T*>(Items(index));
  }

 protected:
  void Notify(void* item, TListNotification action) override;

 private:
  bool owns_objects_;
};

class TCollection;

// One entry of a collection. Creating an item with a collection appends it there;
// destroying it (with Free) removes it again.
class TCollectionItem : public TPersistent {
 public:
  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;

  TCollection* Collection() const { return collection_; }
  // Moves the item to another collection (appended there) or out of any (nullptr).
  virtual void SetCollection(TCollection* value);
  int Index() const;
  // Moves the item to that place of its collection.
  virtual void SetIndex(int value);
  // A number unique within the collection, given in order of creation, never reused.
  int ID() const { return id_; }
  std::string DisplayName() const { return GetDisplayName(); }
  TPersistent* GetOwner() const override;

 protected:
  // The class name by default.
  virtual std::string GetDisplayName() const;
  // Tells the collection that this item (or, with allItems, every item) changed.
  void Changed(bool allItems);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;  // not owned: the collection owns this item
  int id_ = 0;
};

// Makes one new item appended to the given collection: the collection's item class.
using TCollectionItemClass = std::function<TCollectionItem*(TCollection* collection)>;

template <class T>
TCollectionItemClass ItemClassOf() {
  return [](TCollection* collection) -> TCollectionItem* { return new T(collection); };
}

enum class TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// An ordered, owning collection of items of one item class.
class TCollection : public TPersistent {
 public:
  // owner: what GetOwner reports (the list component holding the collection), not owned.
  explicit TCollection(TCollectionItemClass itemClass, TPersistent* owner = nullptr);
  ~TCollection() override;  // frees every item

  TCollectionItem* Add();
  // A new item at index (0..Count).
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  TCollectionItem* Items(int index) const;
  const std::vector<TCollectionItem*>& ItemList() const { return items_; }
  TCollectionItem* FindItemID(int id) const;
  // From another collection: Clear, then one new item per source item, assigned from it.
  void Assign(const TPersistent* source) override;
  TPersistent* GetOwner() const override { return owner_; }

  void BeginUpdate();
  void EndUpdate();  // the last one calls Update(nullptr)
  int UpdateCount() const { return update_count_; }

 protected:
  // A change of item (nullptr: of the whole collection), outside BeginUpdate/EndUpdate.
  virtual void Update(TCollectionItem* item);
  // cnAdded runs from the item's base constructor (the item's own class is not complete
  // yet); cnDeleting from its base destructor.
  virtual void Notify(TCollectionItem* item, TCollectionNotification action);

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);
  void MoveItem(int curIndex, int newIndex);
  void ItemChanged(TCollectionItem* item);

  TCollectionItemClass item_class_;
  TPersistent* owner_;                   // not owned
  std::vector<TCollectionItem*> items_;  // owned
  int next_id_ = 0;
  int update_count_ = 0;
};

// A list of strings, each with an optional object (not owned). Lookups by string ignore
// case by the Windows-1250 table.
class TStringList : public TPersistent {
 public:
  TStringList() = default;

  int Add(const std::string& s);
  int AddObject(const std::string& s, TObject* object);
  void AddStrings(const TStringList& strings);
  void Insert(int index, const std::string& s);
  void InsertObject(int index, const std::string& s, TObject* object);
  void Delete(int index);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }

  const std::string& Strings(int index) const;
  void SetStrings(int index, const std::string& s);
  TObject* Objects(int index) const;
  void SetObjects(int index, TObject* object);
  int IndexOf(const std::string& s) const;
  int IndexOfObject(const TObject* object) const;
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  // Orders the strings ignoring case (AnsiCompareText), keeping equal ones in order.
  void Sort();

  // "name=value" entries: the part before the first '=', the part after it.
  std::string Names(int index) const;
  int IndexOfName(const std::string& name) const;
  std::string Values(const std::string& name) const;
  void SetValues(const std::string& name, const std::string& value);

  // Every string followed by CR LF.
  std::string Text() const;
  // Replaces the strings by the lines of text: lines end at CR LF, CR or LF; a final line
  // break makes no empty last line; a zero byte ends the text.
  void SetText(const std::string& text);

  void Assign(const TPersistent* source) override;
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

  // Equal strings in the same order (objects are not compared).
  bool Equals(const TStringList& other) const;

 private:
  struct Entry {
    std::string text;
    TObject* object = nullptr;  // not owned
  };
  void CheckIndex(int index, int limit) const;
  std::vector<Entry> items_;
};

}  // namespace tarvel
