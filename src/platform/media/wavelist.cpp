/*
 * Keeps an ordered list of named PCM waves and moves it to and from a binary stream. The stream
 * holds a header, a count, then for each wave its name, format, data length and samples;
 * LoadFromStream and SaveToStream must agree on field order and widths. The component on top links
 * the list to a sound component, and a wave's restored flag depends on that component being set
 * and initialised. Loading or changing a wave clears its flag, so Restore has to be called again
 * afterwards.
 */
#include "platform/media/wavelist.h"

#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/core/strings.h"
#include "platform/media/libfile.h"
#include "platform/media/sound.h"

namespace tarvel {

namespace {

constexpr char kMagic[4] = {'T', 'V', 'S', 'L'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kMaxRate = 384000;
// Name length, channels, rate, bits and data length of an empty wave.
constexpr int64_t kMinRecord = 2 + 2 + 4 + 2 + 4;

}  // namespace

// ---- item -------------------------------------------------------------------------------

int TWaveCollectionItem::Index() const { return collection_ ? collection_->IndexOf(this) : -1; }

void TWaveCollectionItem::SetWave(const TWaveFormat& format, std::vector<uint8_t> data) {
  format_ = format;
  int align = format.BlockAlign();
  // Cuts off an incomplete last frame: in 16-bit stereo a frame is 4 bytes, so 10 bytes become 8.
  // An alignment of 0 would divide by zero, so such data is kept whole.
  if (align > 0) data.resize(data.size() - data.size() % static_cast<size_t>(align));
  data_ = std::move(data);
  restored_ = false;
}

int TWaveCollectionItem::FrameCount() const {
  int align = format_.BlockAlign();
  return align > 0 ? static_cast<int>(data_.size() / static_cast<size_t>(align)) : 0;
}

int64_t TWaveCollectionItem::Duration() const {
  if (format_.SamplesPerSec <= 0) return 0;
  // Widened before the multiplication, which would overflow int above about 2.1 million frames.
  // The division drops the fraction: 100 frames at 22050 Hz give 4 ms.
  return static_cast<int64_t>(FrameCount()) * 1000 / format_.SamplesPerSec;
}

// Copies name, format and samples but not collection_, so the item stays with the list that owns
// it. A null source or one of another type fails the cast and is left to the base class.
void TWaveCollectionItem::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TWaveCollectionItem*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (other == this) return;
  name_ = other->name_;
  format_ = other->format_;
  data_ = other->data_;
  restored_ = false;
}

// ---- collection -------------------------------------------------------------------------

TWaveCollection::~TWaveCollection() = default;

TWaveCollectionItem* TWaveCollection::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(tarvel::Format("List index out of bounds (%d)", index));
  return items_[static_cast<size_t>(index)].get();
}

TWaveCollectionItem* TWaveCollection::Add() {
  items_.push_back(std::make_unique<TWaveCollectionItem>(this));
  return items_.back().get();
}

void TWaveCollection::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError(tarvel::Format("List index out of bounds (%d)", index));
  // Destroys the item, so pointers to it obtained from Items, Add or Find dangle; later items move
  // down one index.
  items_.erase(items_.begin() + index);
}

void TWaveCollection::Clear() { items_.clear(); }

int TWaveCollection::IndexOf(const TWaveCollectionItem* item) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == item) return static_cast<int>(i);
  }
  return -1;
}

TWaveCollectionItem* TWaveCollection::Find(const std::string& name) const {
  for (const auto& item : items_) {
    if (SameText(item->Name(), name)) return item.get();
  }
  return nullptr;
}

void TWaveCollection::Restore() {
  // A collection made without an owner has no sound component to ask, so its waves are marked not
  // ready.
  bool available = owner_ != nullptr && owner_->DXSound() != nullptr && owner_->DXSound()->Initialized();
  for (auto& item : items_) item->Restore(available);
}

void TWaveCollection::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TWaveCollection*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Without this test Clear would empty the source before it is copied.
  if (other == this) return;
  Clear();
  for (const auto& item : other->items_) Add()->Assign(item.get());
}

void TWaveCollection::LoadFromFile(const std::string& fileName) {
  TFileStream stream(fileName, fmOpenRead);
  LoadFromStream(stream);
}

void TWaveCollection::LoadFromStream(TStream& stream) {
  TLibReader in(stream);
  in.Header(kMagic, kVersion);
  uint32_t count = in.U32();
  // A record takes at least 14 bytes, so a count of 1000 needs 14000 bytes left. An absurd count
  // is refused here, before the loop starts; the product is taken in 64 bits and cannot overflow.
  in.Need(static_cast<int64_t>(count) * kMinRecord);

  std::vector<std::unique_ptr<TWaveCollectionItem>> loaded;
  for (uint32_t i = 0; i < count; ++i) {
    auto item = std::make_unique<TWaveCollectionItem>(this);
    item->SetName(in.Name());
    TWaveFormat format;
    format.Channels = in.U16();
    format.SamplesPerSec = static_cast<int>(in.U32() & 0x7FFFFFFFu);
    format.BitsPerSample = in.U16();
    uint32_t length = in.U32();
    TLibReader::Check(format.Channels == 1 || format.Channels == 2);
    TLibReader::Check(format.BitsPerSample == 8 || format.BitsPerSample == 16);
    TLibReader::Check(format.SamplesPerSec > 0 && static_cast<uint32_t>(format.SamplesPerSec) <= kMaxRate);
    // Relies on the checks above: with 1 or 2 channels of 8 or 16 bits, BlockAlign is 1, 2 or 4
    // and never 0. A length that passes is whole frames, so SetWave has nothing to cut.
    TLibReader::Check(length % static_cast<uint32_t>(format.BlockAlign()) == 0);
    item->SetWave(format, in.Bytes(length));
    loaded.push_back(std::move(item));
  }
  // The old items are destroyed only now; an exception before this point drops loaded and leaves
  // items_ alone.
  items_ = std::move(loaded);
}

void TWaveCollection::SaveToFile(const std::string& fileName) const {
  // Written in memory first, so a failure never leaves half a file behind.
  TMemoryStream memory;
  SaveToStream(memory);
  memory.SaveToFile(fileName);
}

void TWaveCollection::SaveToStream(TStream& stream) const {
  TLibWriter out(stream);
  out.Header(kMagic, kVersion);
  out.U32(static_cast<uint32_t>(items_.size()));
  for (const auto& item : items_) {
    const TWaveFormat& format = item->Format();
    out.Name(item->Name());
    out.U16(static_cast<uint16_t>(format.Channels));
    out.U32(static_cast<uint32_t>(format.SamplesPerSec));
    out.U16(static_cast<uint16_t>(format.BitsPerSample));
    out.U32(static_cast<uint32_t>(item->Data().size()));
    out.Bytes(item->Data().data(), static_cast<int64_t>(item->Data().size()));
  }
}

// ---- library component --------------------------------------------------------------------

void TCustomDXWaveList::SetDXSound(TDXSound* sound) {
  if (sound == dxsound_) return;
  // The link does not own the component, so the request for notification moves with it, from the
  // old component to the new. Restored flags are not updated here.
  if (dxsound_ != nullptr) dxsound_->RemoveFreeNotification(this);
  dxsound_ = sound;
  if (dxsound_ != nullptr) dxsound_->FreeNotification(this);
}

void TCustomDXWaveList::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == TOperation::opRemove && component == dxsound_) {
    // Cleared before Restore, which then finds no sound component and marks every wave not ready.
    dxsound_ = nullptr;
    items_.Restore();
  }
}

}  // namespace tarvel
