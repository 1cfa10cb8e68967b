// The music player: plays background music from Standard MIDI Files on one synthesizer,
// one segment at a time, and notices the end of the playing segment by polling it from its
// play thread; at the end it loops its own song, advances its play list, or stops.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "music/midi_synth.h"
#include "music/music_output.h"
#include "music/option_set.h"
#include "platform/core/component.h"
#include "platform/media/sound.h"

namespace tarvel {

class TSegment;
class TSegList;
class TPort;
class TPlayThread;
class TMIDPlayList;

enum TMidOptFlags : unsigned { moAutoInit, moAutoPlay, moUseDXSound, moLoop };
using TMIDOptions = TOptionSet<TMidOptFlags>;

// Told at every end of the current segment, before the player loops, advances or stops.
using TEndOfMIDI = std::function<void(TObject* Sender, TSegment* Segment)>;

// The play thread's modes: what the current segment is.
enum : uint8_t { pmOwnSong = 0, pmPlayList = 1, pmSegment = 2 };

class TMIDPlay : public TComponent {
 public:
  explicit TMIDPlay(TComponent* owner);
  ~TMIDPlay() override;

  // After the component was read: unless moUseDXSound, with moAutoInit InitMusic and, with
  // moAutoPlay, Play. With moUseDXSound, initialisation waits for the sound component.
  virtual void Loaded();

  // The sound component the music may go out on (not owned).
  TDXSound* DXSound() const { return dxsound_; }
  void SetDXSound(TDXSound* sound);
  TMIDOptions& Options() { return options_; }
  const TMIDOptions& Options() const { return options_; }
  // The player's own song; setting it stores the name and calls Play.
  const std::string& FileName() const { return file_name_; }
  void SetFileName(const std::string& fileName);
  TMIDPlayList* PlayList() const { return play_list_; }
  TEndOfMIDI EndOfMIDI;

  // Builds the synthesizer and its output anew (stopping what plays first). The player is
  // initialised when the synthesizer exists; it may still be silent (no device, no
  // soundfont), which it says once on standard error.
  void InitMusic();
  // The own song: loads FileName (as it stands, else in the program's folder) if it is not
  // loaded, then plays it (thread mode 0). Nothing when it cannot be loaded.
  void Play();
  void Stop();
  // Stops the segment started last, if there is one.
  void StopCurrent();
  bool IsPlaying() const;
  // The music's loudness, 0 to 100 (clamped); kept for every synthesizer InitMusic makes.
  void SetVolume(int percent);
  int Volume() const { return volume_; }
  // Run by the play thread in the main thread: at the end of the current segment tells
  // EndOfMIDI, then loops the own song (moLoop) or stops it, advances the play list, or
  // stops the segment, by the thread's mode.
  void CheckEnd();

  // What segments and the play list work with.
  bool Initialized() const { return initialized_; }
  // The synthesizer, or nullptr before InitMusic (or when FluidSynth could not make one).
  const std::shared_ptr<TMidiSynth>& Synth() const { return synth_; }
  TSegment* CurrentSegment() const { return current_; }
  void SetCurrentSegment(TSegment* segment) { current_ = segment; }
  // A segment that is going away is no longer the current one.
  void SegmentDestroyed(TSegment* segment);
  TSegment* OwnSegment() const { return own_segment_; }
  TSegList* SegList() const { return seg_list_; }
  TPlayThread* PlayThread() const { return play_thread_; }
  TPort* Port() const { return port_; }
  // How the music reaches the listener.
  const TMusicOutput& Output() const { return output_; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void DXSoundNotify(TDXSound* sound, TDXSoundNotifyType kind);
  void CloseDown();

  TDXSound* dxsound_ = nullptr;  // not owned
  TMIDOptions options_{moAutoInit, moAutoPlay};
  std::string file_name_;
  bool initialized_ = false;
  std::shared_ptr<TMidiSynth> synth_;  // shared with the audio source that renders it
  int volume_ = 100;
  TMusicOutput output_;
  TSegList* seg_list_ = nullptr;        // owned, owns its segments
  TMIDPlayList* play_list_ = nullptr;   // owned
  TPort* port_ = nullptr;               // owned
  TPlayThread* play_thread_ = nullptr;  // owned
  TSegment* own_segment_ = nullptr;     // owned
  TSegment* current_ = nullptr;         // not owned: the segment started last
};

}  // namespace tarvel
