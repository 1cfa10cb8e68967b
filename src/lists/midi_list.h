// The MIDI list: named Standard MIDI File images, loaded from .VML files (one component
// resource whose wrapper component holds the entries as its List collection).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lists/hash_collection.h"
#include "platform/core/classes.h"
#include "platform/core/component.h"

namespace tarvel {

class TCustomMIDList;
class TStream;

// The bytes of one MIDI file, kept exactly as stored.
class TMID : public TPersistent {
 public:
  TMID() = default;
  ~TMID() override = default;

  const uint8_t* Memory() const { return data_.data(); }
  int64_t Size() const { return static_cast<int64_t>(data_.size()); }
  const std::vector<uint8_t>& Bytes() const { return data_; }
  void SetBytes(std::vector<uint8_t> bytes) { data_ = std::move(bytes); }

  // No source empties the buffer; another TMID has its bytes copied (itself: nothing);
  // anything else goes to the inherited assignment.
  void Assign(const TPersistent* source) override;

  // Empties the buffer, then copies the whole stream into it. The binary property MIDIfile.
  virtual void ReadData(TStream& stream);
  virtual void WriteData(TStream& stream) const;

 private:
  std::vector<uint8_t> data_;
};

class TMIDCollectionItem : public THashCollectionItem {
 public:
  explicit TMIDCollectionItem(TCollection* collection);
  ~TMIDCollectionItem() override;

  TMID* MID() const { return mid_; }
  // Copies the given object's bytes.
  void SetMID(const TMID* value);
  // From another MIDI entry: its name, then its bytes; otherwise the inherited assignment.
  void Assign(const TPersistent* source) override;

 private:
  TMID* mid_;  // owned
};

class TMIDCollection : public THashCollection {
 public:
  explicit TMIDCollection(TCustomMIDList* owner);

  TPersistent* GetOwner() const override;
  TMIDCollectionItem* Items(int index) const;
  // The entry with that name (the one linked last), or nullptr.
  TMIDCollectionItem* Find(const std::string& name) const;

  // "Cannot open file %s" before anything changes; otherwise as LoadFromStream.
  void LoadFromFile(const std::string& fileName);
  // Empties the collection and reads the component resource into a wrapper whose List is
  // this collection. On an error the entries read before it stay.
  void LoadFromStream(TStream& stream);
  // The file format LoadFromStream reads.
  void SaveToStream(TStream& stream) const;
  void SaveToFile(const std::string& fileName) const;

 private:
  TCustomMIDList* list_;  // not owned: the list component that owns this collection
};

class TCustomMIDList : public TComponent {
 public:
  explicit TCustomMIDList(TComponent* owner);
  ~TCustomMIDList() override;

  TMIDCollection& Items() { return *items_; }
  const TMIDCollection& Items() const { return *items_; }

 private:
  TMIDCollection* items_;  // owned
};

class TMIDList : public TCustomMIDList {
 public:
  using TCustomMIDList::TCustomMIDList;
  // Assigns the given collection's entries.
  void SetItems(const TMIDCollection* value);
};

// The wrapper a MIDI list file holds: its one property List is the collection being read.
class TMIDCollectionComponent : public TComponent {
 public:
  using TComponent::TComponent;
  TMIDCollection* List() const { return list_; }
  void SetList(TMIDCollection* value) { list_ = value; }

 private:
  TMIDCollection* list_ = nullptr;  // not owned
};

}  // namespace tarvel
