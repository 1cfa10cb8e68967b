// The sound component: the application's audio device (44100 Hz, stereo, signed 16 bits)
// with a mixer of sources that other code adds (the music, a video's sound track). Without
// a device it is initialised all the same and stays silent, saying nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/component.h"
#include "platform/core/notify_list.h"

namespace tarvel {

class TDXSound;

// What the sound component tells its handlers. The numbers are part of the contract.
enum TDXSoundNotifyType : int {
  snDestroying = 0,
  snInitializing = 1,
  snInitialized = 2,
  snFinalized = 3,
  snRestored = 4,
};

using TDXSoundNotifyEvent = TNotifyHandler<TDXSound, TDXSoundNotifyType>;

template <class T>
TDXSoundNotifyEvent DXSoundNotifyEvent(T* object, void (T::*method)(TDXSound*, TDXSoundNotifyType)) {
  TDXSoundNotifyEvent event;
  event.Object = object;
  event.Callback = [object, method](TDXSound* sender, TDXSoundNotifyType kind) { (object->*method)(sender, kind); };
  event.Method = MakeMethodKey(method);
  return event;
}
template <class F>
TDXSoundNotifyEvent DXSoundNotifyEvent(const void* object, F&& callback) {
  TDXSoundNotifyEvent event;
  event.Object = object;
  event.Callback = std::forward<F>(callback);
  return event;
}

enum TDXSoundOption : unsigned { soGlobalFocus, soStickyFocus, soExclusive };

class TDXSoundOptions {
 public:
  TDXSoundOptions() = default;
  TDXSoundOptions(std::initializer_list<TDXSoundOption> options) {
    for (TDXSoundOption o : options) Include(o);
  }
  bool Contains(TDXSoundOption o) const { return (bits_ & (1u << o)) != 0; }
  void Include(TDXSoundOption o) { bits_ |= 1u << o; }
  void Exclude(TDXSoundOption o) { bits_ &= ~(1u << o); }
  friend bool operator==(const TDXSoundOptions&, const TDXSoundOptions&) = default;

 private:
  uint32_t bits_ = 0;
};

class TDXSound : public TComponent {
 public:
  static constexpr int kSampleRate = 44100;

  explicit TDXSound(TComponent* owner);
  ~TDXSound() override;
  // Finalises (3 to the handlers), then tells every handler 0 and forgets them all.
  void BeforeDestruction() override;

  bool AutoInitialize() const { return auto_initialize_; }
  void SetAutoInitialize(bool value) { auto_initialize_ = value; }
  TDXSoundOptions& Options() { return options_; }
  const TDXSoundOptions& Options() const { return options_; }
  // Called by the owner once its components are set up: Initialize when AutoInitialize.
  void Loaded();

  // Finalises, tells 1, opens the backend's audio device with the mixer as its callback,
  // then tells 2 and 4. Without a device (or without a backend) the component is
  // initialised and silent.
  void Initialize();
  // Closes the device and tells 3; nothing when not initialised.
  void Finalize();
  bool Initialized() const { return initialized_; }
  // True while a device pulls from the mixer.
  bool HasDevice() const { return has_device_; }
  int SampleRate() const { return kSampleRate; }

  // Sources fill `frames` frames of interleaved stereo at 44100 Hz. They run on the audio
  // thread and are summed with saturation. Adding a source under an id that is in use
  // replaces it. After RemoveSource returns, the source is never called again (a mix that
  // was running has ended), so its owner may go away. Thread-safe; sources may add and
  // remove sources while they run.
  void AddSource(int id, TAudioCallback source);
  void RemoveSource(int id);
  int SourceCount() const;

  // Fills out with the sum of all sources. The device's callback; callable directly to
  // render without a device.
  void Mix(int16_t* out, int frames);

  // Adding tells the handler 2, 4 when the component is initialised; removing tells it 3
  // when initialised. A handler registered already is not added twice.
  void RegisterNotifyEvent(const TDXSoundNotifyEvent& handler);
  void UnRegisterNotifyEvent(const TDXSoundNotifyEvent& handler);

 private:
  struct Source {
    int id;
    TAudioCallback callback;
    std::atomic<bool> alive{true};
  };

  void Notify(TDXSoundNotifyType kind) { handlers_.Send(this, kind); }

  bool auto_initialize_ = true;
  TDXSoundOptions options_{soExclusive};
  bool initialized_ = false;
  bool has_device_ = false;
  bool destroyed_ = false;
  TNotifyList<TDXSound, TDXSoundNotifyType> handlers_;

  mutable std::recursive_mutex mix_mutex_;  // held by a running mix and by every change
  std::vector<std::shared_ptr<Source>> sources_;
  std::vector<std::shared_ptr<Source>> mixing_;  // the snapshot a mix works on
  std::vector<int32_t> sum_;
  std::vector<int16_t> scratch_;
};

}  // namespace tarvel
