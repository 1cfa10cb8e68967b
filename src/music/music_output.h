// Where the music player's synthesizer is heard: a source of the sound component's mixer,
// else the application's audio device opened by the player itself, else nowhere, in which
// case the program's clock drives the synthesizer so that songs still advance and end.
#pragma once

#include <memory>
#include <string>

#include "music/midi_synth.h"
#include "platform/media/sound.h"

namespace tarvel {

enum class TMusicRoute {
  mrNone,     // closed
  mrSound,    // a source of a sound component (driven by the clock while it has no device)
  mrBackend,  // the application's audio device, opened by the player
  mrClock,    // no device: silent, driven by the clock
};

class TMusicOutput {
 public:
  TMusicOutput() = default;
  ~TMusicOutput() { Close(); }
  TMusicOutput(const TMusicOutput&) = delete;
  TMusicOutput& operator=(const TMusicOutput&) = delete;

  // Makes a synthesizer and connects it: to sound when given, else to the application's
  // audio device, else to the clock. nullptr when FluidSynth cannot make a synthesizer.
  // Says once per program on standard error when the music will not be heard.
  std::shared_ptr<TMidiSynth> Open(TDXSound* sound);
  // Disconnects; after it returns no audio thread renders the synthesizer any more.
  void Close();

  TMusicRoute Route() const { return route_; }
  TDXSound* Sound() const { return sound_; }
  // A device pulls the synthesizer and it has a soundfont (read when the first song starts).
  bool Audible() const;
  // The sound component is going away: disconnect from it and go on driven by the clock.
  void SoundGone(TDXSound* sound);
  // The component is being destroyed and may not be called any more: only forget it.
  void Forget(const TComponent* component);

  // The one line the player writes when its music will not be heard; written once per
  // program. Returns true when this call wrote it.
  static bool SaySilent(const std::string& reason);

 private:
  void SoundNotify(TDXSound* sound, TDXSoundNotifyType kind);
  // The clock drives the synthesizer exactly while no device pulls it.
  void UpdateDrive();
  void ReportIfSilent();

  TMusicRoute route_ = TMusicRoute::mrNone;
  std::shared_ptr<TMidiSynth> synth_;
  TDXSound* sound_ = nullptr;  // not owned
  int source_id_ = 0;
};

}  // namespace tarvel
