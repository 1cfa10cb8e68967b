#include "music/midplay.h"

#include <exception>

#include "draw/helpers.h"
#include "music/play_thread.h"
#include "music/playlist.h"
#include "music/port.h"
#include "music/seg_list.h"
#include "music/segment.h"

namespace tarvel {

namespace {

// The last sound component among owner's components: the platform's one sound device,
// which the music uses when it is not told to wait for a sound component of its own.
TDXSound* SoundOf(const TComponent* owner) {
  if (owner == nullptr) return nullptr;
  TDXSound* found = nullptr;
  for (TComponent* component : owner->ComponentList()) {
    if (auto* sound = dynamic_cast<TDXSound*>(component)) found = sound;
  }
  return found;
}

}  // namespace

TMIDPlay::TMIDPlay(TComponent* owner) : TComponent(owner) {
  seg_list_ = new TSegList(true);
  play_list_ = new TMIDPlayList(this);
  port_ = new TPort(this);
  play_thread_ = new TPlayThread(this, play_list_);
  own_segment_ = new TSegment(this);
}

TMIDPlay::~TMIDPlay() {
  StopCurrent();  // suspends the play thread
  FreeAndNil(play_thread_);
  FreeAndNil(play_list_);
  FreeAndNil(seg_list_);
  FreeAndNil(own_segment_);
  FreeAndNil(port_);
  current_ = nullptr;
  CloseDown();
  SetDXSound(nullptr);
}

void TMIDPlay::Loaded() {
  if (IsDesigning() || options_.Contains(moUseDXSound)) return;
  if (options_.Contains(moAutoInit)) {
    InitMusic();
    if (options_.Contains(moAutoPlay)) Play();
  }
}

void TMIDPlay::SetDXSound(TDXSound* sound) {
  if (sound == dxsound_) return;
  if (dxsound_) {
    dxsound_->UnRegisterNotifyEvent(DXSoundNotifyEvent(this, &TMIDPlay::DXSoundNotify));
    dxsound_->RemoveFreeNotification(this);
  }
  dxsound_ = sound;
  if (dxsound_) {
    dxsound_->FreeNotification(this);
    // An initialised component tells the new handler at once.
    dxsound_->RegisterNotifyEvent(DXSoundNotifyEvent(this, &TMIDPlay::DXSoundNotify));
  }
}

void TMIDPlay::SetFileName(const std::string& fileName) {
  if (fileName != file_name_ && own_segment_->Loaded()) {
    // A new name means a new song: the one loaded under the old name goes.
    own_segment_->Stop();
    own_segment_->Unload();
  }
  file_name_ = fileName;
  Play();
}

void TMIDPlay::InitMusic() {
  // What plays stops while the flag still says the player can stop it.
  if (initialized_) StopCurrent();
  initialized_ = false;
  CloseDown();
  try {
    TDXSound* sound = options_.Contains(moUseDXSound) ? dxsound_ : SoundOf(Owner());
    synth_ = output_.Open(sound);
    if (!synth_) return;
    synth_->SetVolume(volume_);
    initialized_ = true;
  } catch (const std::exception&) {
    // The player stays silent; the next InitMusic or the destructor cleans up.
  }
}

void TMIDPlay::SetVolume(int percent) {
  volume_ = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
  if (synth_) synth_->SetVolume(volume_);
}

void TMIDPlay::CloseDown() {
  output_.Close();
  synth_.reset();
}

void TMIDPlay::Play() {
  if (!own_segment_->Loaded() && !file_name_.empty()) {
    own_segment_->LoadFromFile(file_name_, false);
    if (!own_segment_->Loaded()) own_segment_->LoadFromFile(ExeDir() + file_name_, false);
  }
  if (own_segment_->Loaded()) {
    own_segment_->Play();
    play_thread_->SetMode(pmOwnSong);
  }
}

void TMIDPlay::Stop() { own_segment_->Stop(); }

void TMIDPlay::StopCurrent() {
  if (current_) current_->Stop();
}

bool TMIDPlay::IsPlaying() const { return current_ != nullptr && current_->IsPlaying(); }

void TMIDPlay::CheckEnd() {
  if (current_ == nullptr) return;
  if (current_->PlayPosition() < current_->SegmentLength()) return;
  if (EndOfMIDI) EndOfMIDI(this, current_);
  const uint8_t mode = play_thread_ ? play_thread_->Mode() : uint8_t{pmSegment};
  switch (mode) {
    case pmOwnSong:
      if (options_.Contains(moLoop)) {
        Stop();
        Play();
      } else {
        Stop();
      }
      break;
    case pmPlayList:
      play_list_->Next();
      break;
    default:
      if (current_) current_->Stop();
      break;
  }
}

void TMIDPlay::SegmentDestroyed(TSegment* segment) {
  if (current_ == segment) current_ = nullptr;
}

void TMIDPlay::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != TOperation::opRemove || component == nullptr) return;
  // It is being destroyed: no calls into it any more.
  if (component == dxsound_) dxsound_ = nullptr;
  output_.Forget(component);
}

void TMIDPlay::DXSoundNotify(TDXSound* sound, TDXSoundNotifyType kind) {
  if (sound != dxsound_) return;
  if (kind == snDestroying) {
    SetDXSound(nullptr);
  } else if (kind == snInitialized && !initialized_ && options_.Contains(moAutoInit) &&
             options_.Contains(moUseDXSound)) {
    InitMusic();
    if (options_.Contains(moAutoPlay)) Play();
  }
}

}  // namespace tarvel
