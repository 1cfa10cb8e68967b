// The MIDI output of the music player: one FluidSynth synthesizer with a General MIDI
// soundfont, the Standard MIDI File images it can play, and the one song it plays at a time
// through FluidSynth's own MIDI file player. Positions and lengths are in MIDI ticks.
//
// The synthesizer is driven by the samples rendered from it (FluidSynth's sample timing):
// an audio device's callback calls Render, a test calls it directly, and without a device a
// clock may be set so that the synthesizer renders (and discards) the time passed whenever it
// is asked about a song, so positions still advance and songs still end, silently.
//
// Thread safety: Render may run on an audio thread while the main thread starts, stops and
// asks; every call takes the one internal lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// FluidSynth's handle types, so that users of this header need not include FluidSynth.
typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_player_t fluid_player_t;

namespace tarvel {

class TMidiSynth {
 public:
  using TSongId = int;  // 0: no song
  using TClock = std::function<uint32_t()>;  // milliseconds

  static constexpr int kDeviceSampleRate = 44100;
  // The rate of a synthesizer nobody listens to: the lowest FluidSynth accepts, so that
  // advancing it by the clock costs little.
  static constexpr int kSilentSampleRate = 8000;
  // The longest stretch of clock time one catch-up renders; a longer gap (the program
  // stopped in a debugger, the machine asleep) advances the songs by this much only.
  static constexpr uint32_t kMaxCatchUpMs = 60000;

  // The soundfont every synthesizer made afterwards loads. The default is the General MIDI
  // soundfont that the system's package installs.
  static void SetSoundFont(const std::string& path);
  static std::string SoundFont();
  static const char* DefaultSoundFont() { return "/usr/share/sounds/sf2/default-GM.sf2"; }

  // Makes the synthesizer at the given sample rate; with loadSoundFont it will play with
  // SoundFont() as it is now. The soundfont is a large file and a player who keeps the music
  // off never needs it: it is read when the first song starts (or by LoadSoundFont), not
  // here. Failures are not raised: see Valid and HasSoundFont.
  TMidiSynth(int sampleRate, bool loadSoundFont);
  ~TMidiSynth();
  TMidiSynth(const TMidiSynth&) = delete;
  TMidiSynth& operator=(const TMidiSynth&) = delete;

  // The synthesizer exists (FluidSynth could make it).
  bool Valid() const { return synth_ != nullptr; }
  // A soundfont is loaded: without one the synthesizer plays in silence.
  bool HasSoundFont() const;
  // The soundfont file was read (or tried, and could not be); false while it waits for the
  // first song, and for a synthesizer made without one.
  bool SoundFontRead() const;
  // Reads the soundfont now if it is due and not read yet; true when one is loaded.
  bool LoadSoundFont();
  // Told once, on the thread that started the song, when the soundfont turned out not to load.
  std::function<void(const std::string& path)> OnSoundFontMissing;
  int SampleRate() const { return sample_rate_; }

  // The length in ticks of a Standard MIDI File image, as FluidSynth's player reads it, or
  // -1 when FluidSynth cannot read the image.
  static int ProbeLength(const uint8_t* data, size_t size);

  // Adds a song from a Standard MIDI File image (copied). 0 when the synthesizer is not
  // valid or the image cannot be read.
  TSongId AddSong(const uint8_t* data, size_t size);
  // Forgets a song, stopping it if it plays. Unknown ids are ignored.
  void RemoveSong(TSongId song);
  bool HasSong(TSongId song) const;
  // How many songs the synthesizer holds a copy of.
  int SongCount() const;
  // Length in ticks; 0 for an unknown song.
  int SongLength(TSongId song) const;

  // Starts the song from its beginning; any other song stops first (one song at a time).
  void Play(TSongId song);
  // Stops the song if it is the one playing; it starts from its beginning when played again.
  void Stop(TSongId song);
  // The song started last and not stopped since (it may have run past its end).
  TSongId Active() const;
  // The song was started, has not been stopped, and its position is before its end.
  bool IsPlaying(TSongId song);
  // The play position in ticks of the active song (at least its length once FluidSynth's
  // player has finished it); 0 for a song that is not active.
  int Position(TSongId song);

  // The loudness of everything it plays, in steps of a hundredth of full volume: 0 silent,
  // 100 full (at which the loudest of the game's songs peaks a few decibels below the top of
  // the range). Clamped.
  void SetVolume(int percent);
  int Volume() const;

  // Fills frames frames of interleaved signed 16-bit stereo and advances the song.
  void Render(int16_t* samples, int frames);
  // Sets (or, with an empty function, clears) the clock that drives a synthesizer no device
  // pulls. The clock's current value becomes the starting point.
  void SetClock(TClock clock);

 private:
  struct Song {
    std::vector<uint8_t> bytes;  // FluidSynth's player reads from its own copy
    int length = 0;
  };

  bool LoadSoundFontLocked();       // lock held; true when the load failed just now
  void StopLive();                  // lock held
  void CatchUp();                   // lock held
  void RenderLocked(int16_t* samples, int frames);  // lock held
  int PositionLocked() const;       // lock held

  mutable std::mutex mutex_;
  int sample_rate_;
  fluid_settings_t* settings_ = nullptr;  // owned
  fluid_synth_t* synth_ = nullptr;        // owned
  std::string soundfont_path_;  // empty: none wanted, or already read
  int soundfont_id_ = -1;
  bool soundfont_read_ = false;
  int volume_ = 100;
  std::map<TSongId, Song> songs_;
  TSongId next_id_ = 1;
  TSongId active_ = 0;
  // A new player per start: a stopped FluidSynth player left on the synthesizer sends its
  // all-notes-off into the next block and would cut the first notes of the next song.
  fluid_player_t* live_ = nullptr;        // owned; plays active_
  TClock clock_;
  uint32_t clock_last_ = 0;
  std::vector<int16_t> scratch_;          // where catch-up renders go
};

}  // namespace tarvel
