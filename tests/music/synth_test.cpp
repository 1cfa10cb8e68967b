// The synthesizer wrapper on its own: reading songs, rendering them, and the clock that
// drives it when no device pulls.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "music/midi_synth.h"
#include "music_fixture.h"
#include "smf.h"

namespace tarvel::test {
namespace {

// The expected length is notes times ticks per note, as in 4 x 96 = 384. A valid song without
// notes gives 0, which callers can tell apart from the -1 given for bytes that are no song.
TEST(MusicSynth, ProbeLengthReadsTheSongsTicks) {
  struct Case {
    int notes, ticksPerNote, expected;
  } cases[] = {{4, 96, 384}, {1, 10, 10}, {3, 500, 1500}, {0, 96, 0}};
  for (const Case& c : cases) {
    std::vector<uint8_t> song = QuickSong(c.notes, c.ticksPerNote);
    EXPECT_EQ(TMidiSynth::ProbeLength(song.data(), song.size()), c.expected) << c.notes << " x " << c.ticksPerNote;
  }
}

TEST(MusicSynth, ProbeLengthRejectsWhatIsNoMidiFile) {
  std::vector<uint8_t> empty;
  // Fourteen bytes, as many as a complete MThd chunk takes, so it is the content and not the
  // length that gets this one rejected.
  std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'};
  std::vector<uint8_t> truncated = QuickSong(4);
  // Cuts inside the header chunk, which takes 8 bytes of tag and length plus 6 of data.
  truncated.resize(10);
  // The header is whole and announces one track, but that track claims 50 bytes while only 3
  // follow. Reading must stop at the end of the buffer, not at the claimed length.
  std::vector<uint8_t> badTrack = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                   'M', 'T', 'r', 'k', 0, 0, 0, 50, 1, 2, 3};
  for (const auto* bytes : {&empty, &text, &truncated, &badTrack}) {
    EXPECT_EQ(TMidiSynth::ProbeLength(bytes->data(), bytes->size()), -1);
  }
  // The size is not zero here, so the null pointer has to be noticed by itself.
  EXPECT_EQ(TMidiSynth::ProbeLength(nullptr, 100), -1);
}

TEST(MusicSynth, RenderedSongIsHeardAndStopIsSilence) {
  if (!SoundFontInstalled()) GTEST_SKIP() << "no General MIDI soundfont installed";
  TMidiSynth synth(TMidiSynth::kDeviceSampleRate, true);
  ASSERT_TRUE(synth.Valid());
  SongSpec spec;  // 120 beats per minute: 4 notes of half a second
  std::vector<uint8_t> bytes = MakeSong(spec);
  const TMidiSynth::TSongId song = synth.AddSong(bytes.data(), bytes.size());
  ASSERT_NE(song, 0);

  // Samples are interleaved stereo, two per frame: 4410 frames are a tenth of a second and fill
  // 8820 values.
  std::vector<int16_t> block(2 * 4410);
  synth.Render(block.data(), 4410);
  EXPECT_LT(Peak(block), 64) << "nothing plays yet";

  synth.Play(song);
  // Asked only after Play, because the first song that starts is what reads the soundfont.
  ASSERT_TRUE(synth.HasSoundFont());
  synth.Render(block.data(), 4410);
  EXPECT_GT(Peak(block), 300);
  EXPECT_TRUE(synth.IsPlaying(song));
  EXPECT_GT(synth.Position(song), 0);

  synth.Stop(song);
  // Twenty blocks make two seconds. Each overwrites the one before, so the peak below is that of
  // the last tenth of a second.
  for (int i = 0; i < 20; ++i) synth.Render(block.data(), 4410);  // the reverb's tail dies away
  EXPECT_LT(Peak(block), 64);
  EXPECT_FALSE(synth.IsPlaying(song));
  EXPECT_EQ(synth.Position(song), 0);
}

TEST(MusicSynth, SwitchingSongsKeepsTheNewSongsFirstNotes) {
  if (!SoundFontInstalled()) GTEST_SKIP() << "no General MIDI soundfont installed";
  TMidiSynth synth(TMidiSynth::kDeviceSampleRate, true);
  std::vector<uint8_t> a = MakeSong(SongSpec{});
  SongSpec high;
  // Another first key than song A has, so the two songs do not begin on the same note.
  high.firstKey = 72;
  std::vector<uint8_t> b = MakeSong(high);
  const auto songA = synth.AddSong(a.data(), a.size());
  const auto songB = synth.AddSong(b.data(), b.size());
  std::vector<int16_t> block(2 * 2205);
  synth.Play(songA);
  synth.Render(block.data(), 2205);
  synth.Play(songB);  // stops A
  EXPECT_EQ(synth.Active(), songB);
  EXPECT_FALSE(synth.IsPlaying(songA));
  synth.Render(block.data(), 2205);
  // The peak is taken from this second block, 50 to 100 ms into song B. Its first note lasts half
  // a second, so it must still be sounding; a late note-off from stopping A would show up here as
  // silence.
  synth.Render(block.data(), 2205);
  EXPECT_GT(Peak(block), 300) << "the stopped song must not cut the new one's notes";
}

TEST(MusicSynth, PositionAdvancesWithRenderedSamples) {
  // Made without a soundfont, so the test runs on every machine: the position follows the frames
  // rendered, heard or not.
  TMidiSynth synth(TMidiSynth::kDeviceSampleRate, false);
  std::vector<uint8_t> bytes = MakeSong(SongSpec{});  // 192 ticks a second
  const auto song = synth.AddSong(bytes.data(), bytes.size());
  EXPECT_EQ(synth.SongLength(song), 384);
  synth.Play(song);
  EXPECT_EQ(synth.Position(song), 0) << "a started song is at its beginning";
  std::vector<int16_t> block(2 * 44100);
  synth.Render(block.data(), 44100);  // one second
  // The tolerance of 3 ticks is about 16 ms at 192 ticks a second.
  EXPECT_NEAR(synth.Position(song), 192, 3);
  synth.Render(block.data(), 44100);
  // Two seconds cover all 384 ticks. A song that ran out keeps its end position, while a stopped
  // one goes back to 0.
  EXPECT_GE(synth.Position(song), 384);
  EXPECT_FALSE(synth.IsPlaying(song)) << "at its end a song no longer plays";
}

TEST(MusicSynth, ClockDrivesASynthesizerNobodyPulls) {
  TMidiSynth synth(TMidiSynth::kSilentSampleRate, false);
  // A start other than zero shows that the position counts from the moment of Play and not from
  // the clock's own zero.
  uint32_t now = 1000;
  synth.SetClock([&now] { return now; });
  std::vector<uint8_t> bytes = MakeSong(SongSpec{});
  const auto song = synth.AddSong(bytes.data(), bytes.size());
  synth.Play(song);
  EXPECT_EQ(synth.Position(song), 0);
  now += 500;
  // Nothing calls Render in this test; asking for the position is enough to catch up with the
  // clock. 500 ms at 192 ticks a second are 96 ticks.
  EXPECT_NEAR(synth.Position(song), 96, 3);
  now += 500;
  EXPECT_NEAR(synth.Position(song), 192, 3);
  EXPECT_TRUE(synth.IsPlaying(song));
  // Now 2500 ms after the start, past the song's two seconds.
  now += 1500;
  EXPECT_GE(synth.Position(song), 384);
  EXPECT_FALSE(synth.IsPlaying(song));
}

TEST(MusicSynth, UnknownSongsAreIgnored) {
  TMidiSynth synth(TMidiSynth::kSilentSampleRate, false);
  synth.Play(42);
  synth.Stop(42);
  synth.RemoveSong(42);
  // 0 is the id of no song: Active gives it when nothing plays and AddSong when the bytes can not
  // be read.
  EXPECT_EQ(synth.Active(), 0);
  EXPECT_FALSE(synth.IsPlaying(42));
  EXPECT_EQ(synth.Position(42), 0);
  EXPECT_EQ(synth.SongLength(42), 0);
  std::vector<uint8_t> junk(100, 0x55);
  EXPECT_EQ(synth.AddSong(junk.data(), junk.size()), 0);
}

TEST(MusicSynth, MissingSoundFontLeavesAWorkingSilentSynthesizer) {
  TMidiSynth::SetSoundFont("/nonexistent/none.sf2");
  TMidiSynth synth(TMidiSynth::kDeviceSampleRate, true);
  // The path is shared by all synthesizers, so it is put back at once for the tests that follow.
  // This one keeps the path it was made with.
  TMidiSynth::SetSoundFont(TMidiSynth::DefaultSoundFont());
  EXPECT_TRUE(synth.Valid());
  std::vector<std::string> told;
  synth.OnSoundFontMissing = [&](const std::string& path) { told.push_back(path); };
  EXPECT_FALSE(synth.HasSoundFont());
  std::vector<uint8_t> bytes = QuickSong(2);
  const auto song = synth.AddSong(bytes.data(), bytes.size());
  synth.Play(song);
  // The second start must not report the missing file again.
  synth.Play(song);
  // The path as it was when the synthesizer was made, told once.
  EXPECT_EQ(told, std::vector<std::string>{"/nonexistent/none.sf2"});
  // SoundFontRead tells that the reading was tried, HasSoundFont that it succeeded.
  EXPECT_TRUE(synth.SoundFontRead());
  EXPECT_FALSE(synth.HasSoundFont());
  std::vector<int16_t> block(2 * 1024);
  synth.Render(block.data(), 1024);
  EXPECT_LT(Peak(block), 64);
  // 1024 frames are only about 23 ms, yet the quick song is already through: the position advances
  // without a soundfont too.
  EXPECT_GE(synth.Position(song), 192);
}

TEST(MusicSynth, TheSoundFontIsReadWhenTheFirstSongStartsNotBefore) {
  TMidiSynth synth(TMidiSynth::kSilentSampleRate, true);
  ASSERT_TRUE(synth.Valid());
  std::vector<uint8_t> bytes = QuickSong(2);
  const auto song = synth.AddSong(bytes.data(), bytes.size());
  std::vector<int16_t> block(2 * 256);
  // Rendering while nothing plays must not trigger the reading either.
  synth.Render(block.data(), 256);
  synth.Play(0);  // no such song: nothing starts, nothing is read
  EXPECT_FALSE(synth.SoundFontRead());
  synth.Play(song);
  EXPECT_TRUE(synth.SoundFontRead());
  // Holds on machines with and without a soundfont, so this test needs no skip.
  EXPECT_EQ(synth.HasSoundFont(), SoundFontInstalled());
  // Made without one, it never reads any.
  TMidiSynth bare(TMidiSynth::kSilentSampleRate, false);
  const auto bareSong = bare.AddSong(bytes.data(), bytes.size());
  bare.Play(bareSong);
  EXPECT_FALSE(bare.SoundFontRead());
  // Even an explicit request is refused when the constructor was told to go without.
  EXPECT_FALSE(bare.LoadSoundFont());
}

}  // namespace
}  // namespace tarvel::test
