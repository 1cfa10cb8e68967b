/*
 * Registers a MIDI image with the player's synthesizer and plays it through the song id it gets
 * back. Loading keeps a copy of the bytes, so SongOn can register the song again when the player
 * has changed synthesizers. synth_ names the synthesizer song_ belongs to; Stop and the queries
 * use the id only while that is still the player's current one. Play and Stop also set the play
 * thread going or suspend it.
 */
#include "music/segment.h"

#include "music/midplay.h"
#include "music/play_thread.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"

namespace tarvel {

TSegment::TSegment(TMIDPlay* player) : player_(player) {}

TSegment::~TSegment() {
  Unload();
  if (player_) player_->SegmentDestroyed(this);
}

void TSegment::LoadFromFile(const std::string& fileName, bool playNow) {
  if (!player_ || !player_->Synth()) return;
  TMemoryStream file;
  try {
    file.LoadFromFile(fileName);
  } catch (const Exception&) {
    Unload();  // the previous song is released before the new one is looked for
    return;
  }
  LoadFromMemory(file.Memory(), static_cast<size_t>(file.Size()), playNow);
}

void TSegment::LoadFromMemory(const uint8_t* data, size_t size, bool playNow) {
  if (!player_) return;
  std::shared_ptr<TMidiSynth> synth = player_->Synth();
  if (!synth) return;
  // The old song goes before the new image is tried, so a refused image leaves the segment empty
  // rather than on its former song.
  Unload();
  const TMidiSynth::TSongId song = synth->AddSong(data, size);
  if (song == 0) return;  // not a file the synthesizer can play: the segment stays unloaded
  bytes_.assign(data, data + size);
  length_ = synth->SongLength(song);
  synth_ = synth;
  song_ = song;
  loaded_ = true;
  if (playNow) Play();
}

void TSegment::Play() {
  if (!loaded_ || !player_ || !player_->Initialized()) return;
  std::shared_ptr<TMidiSynth> synth = player_->Synth();
  const TMidiSynth::TSongId song = SongOn(synth);
  // A song that cannot be registered again leaves the player's current segment and the thread's
  // mode untouched.
  if (song == 0) return;
  synth->Play(song);
  started_ = true;
  player_->SetCurrentSegment(this);
  if (TPlayThread* thread = player_->PlayThread()) thread->SetMode(pmSegment);
}

void TSegment::Stop() {
  if (!loaded_ || !player_ || !player_->Initialized()) return;
  std::shared_ptr<TMidiSynth> synth = player_->Synth();
  // An id from an earlier synthesizer must not reach the new one, where it could name another
  // song. The thread is suspended either way.
  if (synth && synth_.lock() == synth) synth->Stop(song_);
  if (TPlayThread* thread = player_->PlayThread()) thread->Suspend();
}

void TSegment::Unload() {
  if (song_ != 0) {
    if (std::shared_ptr<TMidiSynth> synth = synth_.lock()) synth->RemoveSong(song_);
  }
  // Remembered because loaded_ is reset before the player is told.
  const bool wasLoaded = loaded_;
  song_ = 0;
  synth_.reset();
  bytes_.clear();
  length_ = 0;
  loaded_ = false;
  started_ = false;
  // A current segment without a song would count as ended at every poll: it stops being
  // the current one, and the polling pauses.
  if (wasLoaded && player_ && player_->CurrentSegment() == this) {
    player_->SegmentDestroyed(this);
    if (TPlayThread* thread = player_->PlayThread()) thread->Suspend();
  }
}

bool TSegment::IsPlaying() const {
  if (!loaded_ || !player_ || !player_->Initialized()) return false;
  const std::shared_ptr<TMidiSynth>& synth = player_->Synth();
  if (!synth || synth_.lock() != synth) return false;
  return synth->IsPlaying(song_);
}

int TSegment::SegmentLength() const { return loaded_ ? length_ : 0; }

int TSegment::PlayPosition() const {
  if (!loaded_ || !started_ || !player_) return 0;
  const std::shared_ptr<TMidiSynth>& synth = player_->Synth();
  if (!synth || synth_.lock() != synth) return 0;
  return synth->Position(song_);
}

TMidiSynth::TSongId TSegment::SongOn(const std::shared_ptr<TMidiSynth>& synth) const {
  if (!synth) return 0;
  // An expired synth_ locks to null, which differs from synth, so it also leads to a new
  // registration.
  if (synth_.lock() != synth || !synth->HasSong(song_)) {
    // The player has a new synthesizer since this segment was loaded.
    song_ = synth->AddSong(bytes_.data(), bytes_.size());
    synth_ = synth;
  }
  return song_;
}

}  // namespace tarvel
