/*
 * Mixes sample sources into one stereo stream and ties that mixer to the backend's audio device.
 * Initialize hands the backend a callback into Mix, Finalize closes the device, and both report
 * their steps to the registered handlers. The source list is separate from this state: sources may
 * be added before a device exists, and they stay listed through a Finalize.
 */
#include "platform/media/sound.h"

#include <algorithm>
#include <cstring>

#include "platform/system/application.h"

namespace tarvel {

namespace {

IBackend* CurrentBackend() {
  return Application.Backend();
}

}  // namespace

TDXSound::TDXSound(TComponent* owner) : TComponent(owner) {}

TDXSound::~TDXSound() {
  // Covers an object destroyed without BeforeDestruction having run; destroyed_ keeps the teardown
  // from happening twice.
  if (!destroyed_) TDXSound::BeforeDestruction();
}

void TDXSound::BeforeDestruction() {
  if (!destroyed_) {
    destroyed_ = true;
    // Comes first because it still needs the handlers: they get snFinalized, then snDestroying,
    // and only then is the list emptied.
    Finalize();
    Notify(snDestroying);
    handlers_.Clear();
  }
  TComponent::BeforeDestruction();
}

void TDXSound::Loaded() {
  if (auto_initialize_) Initialize();
}

void TDXSound::Initialize() {
  Finalize();
  Notify(snInitializing);
  IBackend* backend = CurrentBackend();
  has_device_ = backend != nullptr &&
                backend->OpenAudio(kSampleRate, [this](int16_t* samples, int frames) { Mix(samples, frames); });
  // Set even when no device opened; HasDevice tells the two cases apart.
  initialized_ = true;
  Notify(snInitialized);
  Notify(snRestored);
}

void TDXSound::Finalize() {
  if (!initialized_) return;
  if (has_device_) {
    if (IBackend* backend = CurrentBackend()) backend->CloseAudio();
    has_device_ = false;
  }
  // Cleared before the message, so a handler that asks Initialized gets false.
  initialized_ = false;
  Notify(snFinalized);
}

void TDXSound::AddSource(int id, TAudioCallback source) {
  std::lock_guard<std::recursive_mutex> lock(mix_mutex_);
  for (auto it = sources_.begin(); it != sources_.end(); ++it) {
    if ((*it)->id == id) {
      (*it)->alive = false;
      // The flag cleared above is for a snapshot that a mix may still be walking when a source
      // makes this call; erasing from sources_ alone would not stop that mix from calling the old
      // source.
      sources_.erase(it);
      break;
    }
  }
  auto entry = std::make_shared<Source>();
  entry->id = id;
  entry->callback = std::move(source);
  sources_.push_back(std::move(entry));
}

void TDXSound::RemoveSource(int id) {
  // Taking the lock waits for a mix running on another thread.
  std::lock_guard<std::recursive_mutex> lock(mix_mutex_);
  for (auto it = sources_.begin(); it != sources_.end(); ++it) {
    if ((*it)->id == id) {
      (*it)->alive = false;
      sources_.erase(it);
      return;
    }
  }
}

int TDXSound::SourceCount() const {
  std::lock_guard<std::recursive_mutex> lock(mix_mutex_);
  return static_cast<int>(sources_.size());
}

void TDXSound::Mix(int16_t* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  size_t count = static_cast<size_t>(frames) * 2;
  std::lock_guard<std::recursive_mutex> lock(mix_mutex_);
  if (sources_.empty()) {
    std::memset(out, 0, count * sizeof(int16_t));
    return;
  }
  // A source may change the list while it runs: work on a copy, skip the removed.
  std::vector<std::shared_ptr<Source>> mixing;
  mixing.swap(mixing_);
  mixing.assign(sources_.begin(), sources_.end());
  if (mixing.size() == 1) {
    // One source needs no sum.
    std::memset(out, 0, count * sizeof(int16_t));
    if (mixing[0]->alive && mixing[0]->callback) mixing[0]->callback(out, frames);
  } else {
    sum_.assign(count, 0);
    scratch_.resize(count);
    for (const auto& source : mixing) {
      if (!source->alive || !source->callback) continue;
      // Zeroed for each source, so one that writes fewer frames adds silence instead of the
      // previous source's samples.
      std::fill(scratch_.begin(), scratch_.end(), int16_t{0});
      source->callback(scratch_.data(), frames);
      for (size_t i = 0; i < count; ++i) sum_[i] += scratch_[i];
    }
    // Sums are held in 32 bits and limited only here: 30000 + 10000 gives 40000, written as 32767
    // rather than wrapping.
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(std::clamp(sum_[i], -32768, 32767));
  }
  mixing.clear();
  mixing_.swap(mixing);  // keeps the capacity for the next mix
}

void TDXSound::RegisterNotifyEvent(const TDXSoundNotifyEvent& handler) {
  if (!handlers_.Add(handler)) return;
  if (initialized_ && handlers_.SendTo(handler, this, snInitialized)) handlers_.SendTo(handler, this, snRestored);
}

void TDXSound::UnRegisterNotifyEvent(const TDXSoundNotifyEvent& handler) {
  if (!handlers_.Contains(handler)) return;
  // Sent while the handler is still listed; the component itself stays initialised.
  if (initialized_) handlers_.SendTo(handler, this, snFinalized);
  handlers_.Remove(handler);
}

}  // namespace tarvel
