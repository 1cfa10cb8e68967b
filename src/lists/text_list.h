// The text list: named multi-line texts, loaded from .VTX files (one component resource
// whose wrapper component holds the entries as its List collection).
#pragma once

#include <string>

#include "lists/hash_collection.h"
#include "platform/core/classes.h"
#include "platform/core/component.h"

namespace tarvel {

class TCustomTextList;
class TStream;

// The lines of one text.
class TStr : public TPersistent {
 public:
  TStr() = default;
  ~TStr() override = default;

  TStringList& Lines() { return lines_; }
  const TStringList& Lines() const { return lines_; }
  // From another TStr: its lines.
  void Assign(const TPersistent* source) override;

  // Replaces the lines by the text from the stream's position to its end: lines end at
  // CR LF, CR or LF, a zero byte ends the text. The binary property Textdata.
  virtual void ReadData(TStream& stream);
  // Every line followed by CR LF.
  virtual void WriteData(TStream& stream) const;

 private:
  TStringList lines_;
};

class TTextCollectionItem : public THashCollectionItem {
 public:
  explicit TTextCollectionItem(TCollection* collection);
  ~TTextCollectionItem() override;

  TStr* Text() const { return text_; }
  // Copies the given text's lines.
  void SetText(const TStr* value);
  // From another text entry: its name (THashCollectionItem) and its lines.
  void Assign(const TPersistent* source) override;

 private:
  TStr* text_;  // owned
};

class TTextCollection : public THashCollection {
 public:
  explicit TTextCollection(TCustomTextList* owner);

  TPersistent* GetOwner() const override;
  TTextCollectionItem* Items(int index) const;
  // The entry with that name (the one linked last), or nullptr.
  TTextCollectionItem* Find(const std::string& name) const;

  // "Cannot open file %s" before anything changes; otherwise as LoadFromStream.
  void LoadFromFile(const std::string& fileName);
  // Empties the collection and reads the component resource into a wrapper whose List is
  // this collection. On an error the entries read before it stay.
  void LoadFromStream(TStream& stream);
  // The file format LoadFromStream reads.
  void SaveToStream(TStream& stream) const;
  // Built in memory first, so a failing write leaves no half-made data behind in memory.
  void SaveToFile(const std::string& fileName) const;

 private:
  TCustomTextList* list_;  // not owned: the list component that owns this collection
};

class TCustomTextList : public TComponent {
 public:
  explicit TCustomTextList(TComponent* owner);
  ~TCustomTextList() override;

  TTextCollection& Items() { return *items_; }
  const TTextCollection& Items() const { return *items_; }

 private:
  TTextCollection* items_;  // owned
};

class TTextList : public TCustomTextList {
 public:
  using TCustomTextList::TCustomTextList;
  // Assigns the given collection's entries.
  void SetItems(const TTextCollection* value);
};

// The wrapper a text list file holds: its one property List is the collection being read.
class TTextCollectionComponent : public TComponent {
 public:
  using TComponent::TComponent;
  TTextCollection* List() const { return list_; }
  void SetList(TTextCollection* value) { list_ = value; }

 private:
  TTextCollection* list_ = nullptr;  // not owned
};

}  // namespace tarvel
