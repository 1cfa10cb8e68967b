#include "music/music_output.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "music/music_platform.h"

namespace tarvel {

namespace {

// Mixer ids of the music: one range of its own, so that the video's sound track and the
// music never replace each other's source.
int NextSourceId() {
  static std::atomic<int> next{0x4D550000};
  return next++;
}

}  // namespace

bool TMusicOutput::SaySilent(const std::string& reason) {
  static std::atomic<bool> said{false};
  if (said.exchange(true)) return false;
  std::fprintf(stderr, "Music is silent: %s.\n", reason.c_str());
  return true;
}

namespace {

// The soundfont is read when the first song starts; a failure is told then.
void SayWhenTheSoundFontIsMissing(TMidiSynth& synth) {
  synth.OnSoundFontMissing = [](const std::string& path) {
    TMusicOutput::SaySilent("the soundfont " + path + " cannot be loaded");
  };
}

}  // namespace

std::shared_ptr<TMidiSynth> TMusicOutput::Open(TDXSound* sound) {
  Close();
  if (sound) {
    synth_ = std::make_shared<TMidiSynth>(TDXSound::kSampleRate, true);
    if (!synth_->Valid()) {
      synth_.reset();
      return nullptr;
    }
    SayWhenTheSoundFontIsMissing(*synth_);
    sound_ = sound;
    source_id_ = NextSourceId();
    std::shared_ptr<TMidiSynth> synth = synth_;
    sound_->AddSource(source_id_, [synth](int16_t* samples, int frames) { synth->Render(samples, frames); });
    route_ = TMusicRoute::mrSound;
    UpdateDrive();
    ReportIfSilent();
    // The component may get (or lose) its device later; follow it.
    sound_->RegisterNotifyEvent(DXSoundNotifyEvent(this, &TMusicOutput::SoundNotify));
    return synth_;
  }

  // No sound component: the player opens the application's device itself.
  synth_ = std::make_shared<TMidiSynth>(TMidiSynth::kDeviceSampleRate, true);
  if (synth_->Valid()) {
    SayWhenTheSoundFontIsMissing(*synth_);
    std::shared_ptr<TMidiSynth> synth = synth_;
    if (MusicOpenDevice(TMidiSynth::kDeviceSampleRate,
                        [synth](int16_t* samples, int frames) { synth->Render(samples, frames); })) {
      route_ = TMusicRoute::mrBackend;
      ReportIfSilent();
      return synth_;
    }
  }
  // Nobody will listen: a small synthesizer without soundfont, advanced by the clock.
  synth_ = std::make_shared<TMidiSynth>(TMidiSynth::kSilentSampleRate, false);
  if (!synth_->Valid()) {
    synth_.reset();
    return nullptr;
  }
  route_ = TMusicRoute::mrClock;
  UpdateDrive();
  SaySilent("no sound device");
  return synth_;
}

void TMusicOutput::Close() {
  if (route_ == TMusicRoute::mrSound && sound_) {
    sound_->UnRegisterNotifyEvent(DXSoundNotifyEvent(this, &TMusicOutput::SoundNotify));
    sound_->RemoveSource(source_id_);  // no mix renders the synthesizer after this
  } else if (route_ == TMusicRoute::mrBackend) {
    MusicCloseDevice();
  }
  if (synth_) synth_->SetClock(nullptr);
  synth_.reset();
  sound_ = nullptr;
  source_id_ = 0;
  route_ = TMusicRoute::mrNone;
}

bool TMusicOutput::Audible() const {
  if (!synth_ || !synth_->HasSoundFont()) return false;
  if (route_ == TMusicRoute::mrBackend) return true;
  return route_ == TMusicRoute::mrSound && sound_ && sound_->HasDevice();
}

void TMusicOutput::SoundGone(TDXSound* sound) {
  if (sound == nullptr || sound != sound_ || route_ != TMusicRoute::mrSound) return;
  sound_->UnRegisterNotifyEvent(DXSoundNotifyEvent(this, &TMusicOutput::SoundNotify));
  sound_->RemoveSource(source_id_);
  sound_ = nullptr;
  source_id_ = 0;
  route_ = TMusicRoute::mrClock;
  UpdateDrive();
}

void TMusicOutput::Forget(const TComponent* component) {
  if (component == nullptr || component != sound_) return;
  sound_ = nullptr;
  source_id_ = 0;
  route_ = TMusicRoute::mrClock;
  UpdateDrive();
}

void TMusicOutput::SoundNotify(TDXSound* sound, TDXSoundNotifyType kind) {
  if (sound != sound_) return;
  switch (kind) {
    case snDestroying:
      SoundGone(sound);
      break;
    case snInitialized:
    case snRestored:
    case snFinalized:
      UpdateDrive();
      if (kind == snInitialized) ReportIfSilent();
      break;
    default:
      break;
  }
}

void TMusicOutput::UpdateDrive() {
  if (!synth_) return;
  const bool pulled = route_ == TMusicRoute::mrBackend ||
                      (route_ == TMusicRoute::mrSound && sound_ && sound_->HasDevice());
  if (pulled) {
    synth_->SetClock(nullptr);
  } else {
    synth_->SetClock(MusicClockNow);
  }
}

void TMusicOutput::ReportIfSilent() {
  if (!synth_) return;
  // A sound component that is not initialised yet may still get its device.
  if (route_ == TMusicRoute::mrSound && sound_ && !sound_->Initialized()) return;
  const bool pulled = route_ == TMusicRoute::mrBackend ||
                      (route_ == TMusicRoute::mrSound && sound_ && sound_->HasDevice());
  if (!pulled) {
    SaySilent("no sound device");
  } else if (synth_->SoundFontRead() && !synth_->HasSoundFont()) {
    SaySilent("the soundfont " + TMidiSynth::SoundFont() + " cannot be loaded");
  }
}

}  // namespace tarvel
