// Sound libraries: named PCM waves read from and written to .vsl files (docs/formats.md).
// The system loads them with its layouts but never plays them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace tarvel {

class TStream;
class TWaveCollection;
class TDXSound;

// The format of a PCM wave.
struct TWaveFormat {
  int Channels = 1;         // 1 or 2
  int SamplesPerSec = 22050;
  int BitsPerSample = 16;   // 8 (unsigned) or 16 (signed, little-endian)

  int BlockAlign() const { return Channels * BitsPerSample / 8; }
  friend bool operator==(const TWaveFormat&, const TWaveFormat&) = default;
};

class TWaveCollectionItem : public TPersistent {
 public:
  explicit TWaveCollectionItem(TWaveCollection* collection) : collection_(collection) {}

  TWaveCollection* Collection() const { return collection_; }
  int Index() const;
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

  const TWaveFormat& Format() const { return format_; }
  // The samples, interleaved, in Format; a partial last frame is dropped.
  const std::vector<uint8_t>& Data() const { return data_; }
  void SetWave(const TWaveFormat& format, std::vector<uint8_t> data);
  int FrameCount() const;
  // Length in milliseconds.
  int64_t Duration() const;

  // True after Restore: the wave is ready on its library's sound component (which plays
  // nothing in this system).
  bool Restored() const { return restored_; }
  void Restore(bool available) { restored_ = available && !data_.empty(); }

  void Assign(const TPersistent* source) override;

 private:
  TWaveCollection* collection_;  // not owned: the collection owns this item
  std::string name_;
  TWaveFormat format_;
  std::vector<uint8_t> data_;
  bool restored_ = false;
};

class TCustomDXWaveList;

class TWaveCollection : public TPersistent {
 public:
  explicit TWaveCollection(TCustomDXWaveList* owner = nullptr) : owner_(owner) {}
  ~TWaveCollection() override;

  TCustomDXWaveList* Owner() const { return owner_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EListError "List index out of bounds (%d)" for a bad index.
  TWaveCollectionItem* Items(int index) const;
  TWaveCollectionItem* operator[](int index) const { return Items(index); }
  TWaveCollectionItem* Add();
  void Delete(int index);
  void Clear();
  int IndexOf(const TWaveCollectionItem* item) const;
  // The first wave whose name equals name ignoring case, or nullptr.
  TWaveCollectionItem* Find(const std::string& name) const;

  void Restore();

  // .vsl. Loading replaces the waves only when the whole file is good; a bad file raises
  // EReadError "Invalid stream format" (or "Stream read error" when it ends early) and
  // leaves the waves as they were.
  void LoadFromFile(const std::string& fileName);
  void LoadFromStream(TStream& stream);
  void SaveToFile(const std::string& fileName) const;
  void SaveToStream(TStream& stream) const;

  void Assign(const TPersistent* source) override;

 private:
  TCustomDXWaveList* owner_;  // not owned
  std::vector<std::unique_ptr<TWaveCollectionItem>> items_;
};

class TCustomDXWaveList : public TComponent {
 public:
  explicit TCustomDXWaveList(TComponent* owner) : TComponent(owner) {}

  // The sound component the waves would play on; not owned, none in this system.
  TDXSound* DXSound() const { return dxsound_; }
  void SetDXSound(TDXSound* sound);

  TWaveCollection& Items() { return items_; }
  const TWaveCollection& Items() const { return items_; }
  TWaveCollectionItem* Find(const std::string& name) const { return items_.Find(name); }
  int Count() const { return items_.Count(); }

  void LoadFromFile(const std::string& fileName) { items_.LoadFromFile(fileName); }
  void LoadFromStream(TStream& stream) { items_.LoadFromStream(stream); }
  void SaveToFile(const std::string& fileName) const { items_.SaveToFile(fileName); }
  void SaveToStream(TStream& stream) const { items_.SaveToStream(stream); }
  // Readies every wave on the sound component; without one, nothing is ready.
  void Restore() { items_.Restore(); }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TDXSound* dxsound_ = nullptr;  // not owned
  TWaveCollection items_{this};
};

class TDXWaveList : public TCustomDXWaveList {
 public:
  explicit TDXWaveList(TComponent* owner) : TCustomDXWaveList(owner) {}
};

}  // namespace tarvel
