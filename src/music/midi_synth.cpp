#include "music/midi_synth.h"

#include <dlfcn.h>
#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace tarvel {

namespace {

// The synthesizer's gain at full volume. FluidSynth's own default, 0.2, left the loudest of
// the game's songs peaking near -18 dBFS; at 0.9 it peaks near -5 dBFS, loud and still clear
// of clipping (the music tests measure every song through an audio driver).
constexpr float kFullGain = 0.9f;

// FluidSynth writes its warnings and errors to standard error itself; the music player says
// what matters in its own words, once.
void QuietFluidSynth() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = 0; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
  });
}

// FluidSynth loads a soundfont's samples with OpenMP tasks. A team of one thread keeps the
// loading on the calling thread: no pool of worker threads is left behind, spinning idle
// after each load, and nothing runs outside the threads the program knows of. The setting
// holds for the calling thread; the OpenMP runtime is FluidSynth's, so it is looked up.
void LoadOnThisThread() {
  using SetThreads = void (*)(int);
  static const auto setThreads = reinterpret_cast<SetThreads>(::dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
  if (setThreads) setThreads(1);
}

std::mutex& SoundFontMutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& SoundFontPath() {
  static std::string path = TMidiSynth::DefaultSoundFont();
  return path;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The settings every synthesizer of the player uses: FluidSynth's player is timed by the
// samples rendered, so time passes exactly as fast as someone renders.
fluid_settings_t* NewSettings(int sampleRate, int polyphony) {
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) return nullptr;
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  fluid_settings_setint(settings, "synth.polyphony", polyphony);
  return settings;
}

// A Standard MIDI File begins with its header chunk.
bool HasMidiHeader(const uint8_t* data, size_t size) {
  return data != nullptr && size >= 14 && std::memcmp(data, "MThd", 4) == 0;
}

}  // namespace

void TMidiSynth::SetSoundFont(const std::string& path) {
  std::lock_guard<std::mutex> lock(SoundFontMutex());
  SoundFontPath() = path;
}

std::string TMidiSynth::SoundFont() {
  std::lock_guard<std::mutex> lock(SoundFontMutex());
  return SoundFontPath();
}

TMidiSynth::TMidiSynth(int sampleRate, bool loadSoundFont) : sample_rate_(sampleRate) {
  QuietFluidSynth();
  settings_ = NewSettings(sampleRate, 256);
  if (!settings_) return;
  synth_ = new_fluid_synth(settings_);
  if (!synth_) return;
  fluid_synth_set_gain(synth_, kFullGain * static_cast<float>(volume_) / 100.0f);
  if (loadSoundFont) soundfont_path_ = SoundFont();
}

bool TMidiSynth::HasSoundFont() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return soundfont_id_ >= 0;
}

bool TMidiSynth::SoundFontRead() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return soundfont_read_;
}

bool TMidiSynth::LoadSoundFont() {
  bool failed;
  std::string path;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    path = soundfont_path_;
    failed = LoadSoundFontLocked();
  }
  if (failed && OnSoundFontMissing) OnSoundFontMissing(path);
  return HasSoundFont();
}

bool TMidiSynth::LoadSoundFontLocked() {
  if (soundfont_path_.empty() || !synth_) return false;
  std::string path;
  path.swap(soundfont_path_);  // read once, whatever comes of it
  soundfont_read_ = true;
  if (IsRegularFile(path)) {
    LoadOnThisThread();
    const int id = fluid_synth_sfload(synth_, path.c_str(), 1);
    if (id != FLUID_FAILED) soundfont_id_ = id;
  }
  return soundfont_id_ < 0;
}

void TMidiSynth::SetVolume(int percent) {
  std::lock_guard<std::mutex> lock(mutex_);
  volume_ = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
  if (synth_) fluid_synth_set_gain(synth_, kFullGain * static_cast<float>(volume_) / 100.0f);
}

int TMidiSynth::Volume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return volume_;
}

TMidiSynth::~TMidiSynth() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (live_) {
    fluid_player_stop(live_);
    delete_fluid_player(live_);
    live_ = nullptr;
  }
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
}

int TMidiSynth::ProbeLength(const uint8_t* data, size_t size) {
  if (!HasMidiHeader(data, size)) return -1;
  QuietFluidSynth();
  // FluidSynth's player reads a file when it first plays it: play it on a small synthesizer
  // of its own for one block and ask for the length.
  fluid_settings_t* settings = NewSettings(kSilentSampleRate, 16);
  if (!settings) return -1;
  int length = -1;
  if (fluid_synth_t* synth = new_fluid_synth(settings)) {
    if (fluid_player_t* player = new_fluid_player(synth)) {
      if (fluid_player_add_mem(player, data, size) == FLUID_OK && fluid_player_play(player) == FLUID_OK) {
        int16_t block[2 * 64];
        fluid_synth_write_s16(synth, 64, block, 0, 2, block, 1, 2);
        // A file it could not read leaves the player finished at once.
        if (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING) {
          length = std::max(0, fluid_player_get_total_ticks(player));
        }
        fluid_player_stop(player);
      }
      delete_fluid_player(player);
    }
    delete_fluid_synth(synth);
  }
  delete_fluid_settings(settings);
  return length;
}

TMidiSynth::TSongId TMidiSynth::AddSong(const uint8_t* data, size_t size) {
  if (!Valid()) return 0;
  const int length = ProbeLength(data, size);
  if (length < 0) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  const TSongId id = next_id_++;
  Song& song = songs_[id];
  song.bytes.assign(data, data + size);
  song.length = length;
  return id;
}

void TMidiSynth::RemoveSong(TSongId song) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (active_ == song) StopLive();
  songs_.erase(song);
}

bool TMidiSynth::HasSong(TSongId song) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return songs_.count(song) != 0;
}

int TMidiSynth::SongCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(songs_.size());
}

int TMidiSynth::SongLength(TSongId song) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = songs_.find(song);
  return it == songs_.end() ? 0 : it->second.length;
}

void TMidiSynth::Play(TSongId song) {
  if (HasSong(song)) LoadSoundFont();  // the first song is when the soundfont is needed
  std::lock_guard<std::mutex> lock(mutex_);
  CatchUp();
  StopLive();
  auto it = songs_.find(song);
  if (it == songs_.end() || !synth_) return;
  fluid_player_t* player = new_fluid_player(synth_);
  if (!player) return;
  const std::vector<uint8_t>& bytes = it->second.bytes;
  if (fluid_player_add_mem(player, bytes.data(), bytes.size()) != FLUID_OK ||
      fluid_player_play(player) != FLUID_OK) {
    delete_fluid_player(player);
    return;
  }
  live_ = player;
  active_ = song;
}

void TMidiSynth::Stop(TSongId song) {
  std::lock_guard<std::mutex> lock(mutex_);
  CatchUp();
  if (active_ == song) StopLive();
}

TMidiSynth::TSongId TMidiSynth::Active() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return active_;
}

bool TMidiSynth::IsPlaying(TSongId song) {
  std::lock_guard<std::mutex> lock(mutex_);
  CatchUp();
  if (song == 0 || active_ != song || !live_) return false;
  if (fluid_player_get_status(live_) != FLUID_PLAYER_PLAYING) return false;
  auto it = songs_.find(song);
  return it != songs_.end() && PositionLocked() < it->second.length;
}

int TMidiSynth::Position(TSongId song) {
  std::lock_guard<std::mutex> lock(mutex_);
  CatchUp();
  if (song == 0 || active_ != song) return 0;
  return PositionLocked();
}

void TMidiSynth::Render(int16_t* samples, int frames) {
  if (frames <= 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  RenderLocked(samples, frames);
}

void TMidiSynth::SetClock(TClock clock) {
  std::lock_guard<std::mutex> lock(mutex_);
  clock_ = std::move(clock);
  clock_last_ = clock_ ? clock_() : 0;
}

void TMidiSynth::StopLive() {
  if (live_) {
    fluid_player_stop(live_);
    delete_fluid_player(live_);
    live_ = nullptr;
    // Stopping is immediate: what still sounds of the stopped song ends now.
    if (synth_) fluid_synth_all_sounds_off(synth_, -1);
  }
  active_ = 0;
}

void TMidiSynth::CatchUp() {
  if (!clock_) return;
  const uint32_t now = clock_();
  const uint32_t elapsed = std::min(now - clock_last_, kMaxCatchUpMs);
  clock_last_ = now;
  if (elapsed == 0 || !live_) return;
  int64_t frames = static_cast<int64_t>(elapsed) * sample_rate_ / 1000;
  constexpr int kChunk = 1024;
  scratch_.resize(2 * kChunk);
  while (frames > 0) {
    const int n = static_cast<int>(std::min<int64_t>(frames, kChunk));
    RenderLocked(scratch_.data(), n);
    frames -= n;
  }
}

void TMidiSynth::RenderLocked(int16_t* samples, int frames) {
  if (!synth_) {
    std::fill(samples, samples + 2 * static_cast<size_t>(frames), int16_t{0});
    return;
  }
  fluid_synth_write_s16(synth_, frames, samples, 0, 2, samples, 1, 2);
}

int TMidiSynth::PositionLocked() const {
  if (!live_) return 0;
  const int tick = std::max(0, fluid_player_get_current_tick(live_));
  // FluidSynth's player counts on for a while after the last event; once it has finished,
  // the song is at its end whatever the count says.
  if (fluid_player_get_status(live_) == FLUID_PLAYER_DONE) {
    auto it = songs_.find(active_);
    if (it != songs_.end()) return std::max(tick, it->second.length);
  }
  return tick;
}

}  // namespace tarvel
