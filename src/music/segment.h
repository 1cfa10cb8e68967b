// One song of the music player: a Standard MIDI File image turned into something the
// player's synthesizer can play, started, stopped and polled for its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "music/midi_synth.h"
#include "platform/core/component.h"

namespace tarvel {

class TMIDPlay;

class TSegment : public TPersistent {
 public:
  explicit TSegment(TMIDPlay* player);  // player: not owned
  ~TSegment() override;

  // Both load only while the player has a synthesizer; an image it cannot read leaves the
  // segment unloaded. With playNow the segment then plays.
  void LoadFromFile(const std::string& fileName, bool playNow);
  // The bytes are copied: the caller's buffer (a MIDI list entry) is not kept.
  void LoadFromMemory(const uint8_t* data, size_t size, bool playNow);

  // From the beginning; only when loaded and the player is initialised. The segment becomes
  // the player's current segment and the play thread runs in mode 2.
  void Play();
  // Only when loaded and the player is initialised; suspends the play thread. A stopped
  // segment starts again from its beginning.
  void Stop();
  // Forgets the song; the destructor calls it.
  void Unload();

  bool IsPlaying() const;
  // Both in MIDI ticks.
  int SegmentLength() const;
  int PlayPosition() const;

  bool Loaded() const { return loaded_; }
  TMIDPlay* Player() const { return player_; }

 private:
  // The song on the player's current synthesizer, registered anew when the player has made
  // a new one since (InitMusic again); 0 without one.
  TMidiSynth::TSongId SongOn(const std::shared_ptr<TMidiSynth>& synth) const;

  TMIDPlay* player_;                      // not owned
  std::vector<uint8_t> bytes_;            // the image, for registering on a new synthesizer
  int length_ = 0;                        // ticks
  bool loaded_ = false;
  bool started_ = false;                  // played at least once: it has a play state
  mutable std::weak_ptr<TMidiSynth> synth_;  // the synthesizer song_ lives on
  mutable TMidiSynth::TSongId song_ = 0;
};

}  // namespace tarvel
