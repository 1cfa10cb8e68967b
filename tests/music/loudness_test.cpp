// How loud the game's music reaches the ear: every song of the built MIDI list played to its
// end by the synthesizer through SDL's disk audio driver, which writes what a sound device would
// play into a file (here as fast as the synthesizer renders). At full volume the loudest song
// peaks between -6 and -3 dBFS and no sample clips; a lower volume is that loudness scaled by
// its share of 100. Each song's peak is reported (the test's properties and its output).
#include <cstdlib>
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lists/midi_list.h"
#include "music/midi_synth.h"
#include "music_fixture.h"
#include "support/temp_folder.h"

namespace tarvel {
namespace {

namespace fs = std::filesystem;

struct TSong {
  std::string Name;
  std::vector<uint8_t> Bytes;
};

std::vector<TSong> BuiltSongs() {
  TMIDList list(nullptr);
  list.Items().LoadFromFile((fs::path(T3_BINARY_DIR) / "DATA" / "MIDI.VML").string());
  std::vector<TSong> songs;
  for (int i = 0; i < list.Items().Count(); ++i) {
    const TMIDCollectionItem* item = list.Items().Items(i);
    songs.push_back(TSong{item->Name(), item->MID() != nullptr ? item->MID()->Bytes() : std::vector<uint8_t>{}});
  }
  return songs;
}

double Dbfs(int peak) { return peak > 0 ? 20.0 * std::log10(peak / 32768.0) : -200.0; }

// What SDL's disk driver wrote for one song: its samples, interleaved 16-bit stereo.
class DiskAudio {
 public:
  explicit DiskAudio(const fs::path& file) : file_(file) {}

  // Plays song at volume (0-100) to its end; false when the device or the song failed.
  bool Play(const TSong& song, int volume) {
    TMidiSynth synth(TMidiSynth::kDeviceSampleRate, true);
    synth.SetVolume(volume);
    const TMidiSynth::TSongId id = synth.AddSong(song.Bytes.data(), song.Bytes.size());
    if (id == 0 || !synth.LoadSoundFont()) return false;
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);  // no waiting for a real device's pace
    // The disk driver needs no session: with an X display, SDL's audio finds a session bus
    // through it, whose library keeps memory to the end of the process that the leak check
    // would report.
    ::unsetenv("DISPLAY");
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = TMidiSynth::kDeviceSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = [](void* synth, Uint8* stream, int len) {
      static_cast<TMidiSynth*>(synth)->Render(reinterpret_cast<int16_t*>(stream), len / 4);
    };
    want.userdata = &synth;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    bool ok = device != 0;
    if (ok) {
      synth.Play(id);
      SDL_PauseAudioDevice(device, 0);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
      while (synth.IsPlaying(id) && std::chrono::steady_clock::now() < deadline) SDL_Delay(5);
      ok = !synth.IsPlaying(id);
      SDL_CloseAudioDevice(device);  // waits for the callback to return
    }
    // All of SDL: also what its audio brought up besides the device (its D-Bus connection).
    SDL_Quit();
    samples_.clear();
    std::ifstream in(file_, std::ios::binary);
    for (int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples_.push_back(s);
    return ok && !samples_.empty();
  }

  const std::vector<int16_t>& Samples() const { return samples_; }
  // Samples at either end of the range: what a louder signal was cut to.
  size_t Clipped() const {
    return static_cast<size_t>(std::count_if(samples_.begin(), samples_.end(),
                                             [](int16_t s) { return s == INT16_MAX || s == INT16_MIN; }));
  }

 private:
  fs::path file_;
  std::vector<int16_t> samples_;
};

TEST(MusicLoudness, TheLoudestSongPeaksBetweenMinus6AndMinus3DbfsAtFullVolumeAndLowerVolumesScaleIt) {
  if (!test::SoundFontInstalled()) GTEST_SKIP() << "no General MIDI soundfont: the music plays in silence";
  const std::vector<TSong> songs = BuiltSongs();
  ASSERT_FALSE(songs.empty()) << "the build's DATA/MIDI.VML holds no songs";
  test::TTempFolder folder;
  DiskAudio audio(folder.Path() / "audio.raw");
  const TSong* loudest = nullptr;
  int loudestPeak = 0;
  for (const TSong& song : songs) {
    ASSERT_TRUE(audio.Play(song, 100)) << song.Name << ": " << SDL_GetError();
    const int peak = test::Peak(audio.Samples());
    char figure[64];
    std::snprintf(figure, sizeof figure, "%.1f dBFS (%d), %zu clipped", Dbfs(peak), peak, audio.Clipped());
    RecordProperty("Peak_" + song.Name, figure);
    std::printf("%-14s peaks at %s, %.1f s\n", song.Name.c_str(), figure,
                static_cast<double>(audio.Samples().size()) / 2 / TMidiSynth::kDeviceSampleRate);
    EXPECT_EQ(audio.Clipped(), 0u) << song.Name;
    if (peak > loudestPeak) {
      loudestPeak = peak;
      loudest = &song;
    }
  }
  ASSERT_NE(loudest, nullptr);
  EXPECT_GE(Dbfs(loudestPeak), -6.0) << loudest->Name << " is the loudest song";
  EXPECT_LE(Dbfs(loudestPeak), -3.0) << loudest->Name << " is the loudest song";

  // The volume's steps are shares of full volume: at 50 half the amplitude, at 0 silence.
  ASSERT_TRUE(audio.Play(*loudest, 50));
  const int half = test::Peak(audio.Samples());
  std::printf("%-14s at volume 50 peaks at %.1f dBFS (%d)\n", loudest->Name.c_str(), Dbfs(half), half);
  EXPECT_NEAR(static_cast<double>(half) / loudestPeak, 0.5, 0.02);
  ASSERT_TRUE(audio.Play(*loudest, 0));
  EXPECT_LE(test::Peak(audio.Samples()), 2) << "volume 0 is silent";
}

}  // namespace
}  // namespace tarvel
