// Standard MIDI Files made in the tests: short songs of our own, with a tempo fast enough
// that a song ends after a few hundred rendered frames.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvel::test {

inline void PutBE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A variable-length quantity as the file format writes delta times.
inline void PutVarLen(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t buf[5];
  int n = 0;
  do {
    buf[n++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (n > 0) {
    --n;
    out.push_back(static_cast<uint8_t>(buf[n] | (n > 0 ? 0x80 : 0)));
  }
}

struct SongSpec {
  int notes = 4;                 // one after another, each ticksPerNote long
  int ticksPerNote = 96;
  int division = 96;             // ticks per quarter note
  uint32_t usPerQuarter = 500000;  // 120 beats per minute
  int firstKey = 60;
  int program = 0;               // General MIDI instrument
};

// Its length in ticks is notes * ticksPerNote.
inline std::vector<uint8_t> MakeSong(const SongSpec& spec) {
  std::vector<uint8_t> track;
  // Tempo, then the instrument.
  track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03});
  PutBE(track, spec.usPerQuarter, 3);
  track.insert(track.end(), {0x00, 0xC0, static_cast<uint8_t>(spec.program)});
  for (int i = 0; i < spec.notes; ++i) {
    const auto key = static_cast<uint8_t>(spec.firstKey + i % 24);
    track.insert(track.end(), {0x00, 0x90, key, 100});
    PutVarLen(track, static_cast<uint32_t>(spec.ticksPerNote));
    track.insert(track.end(), {0x80, key, 0});
  }
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});

  std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
  PutBE(file, 6, 4);
  PutBE(file, 0, 2);  // format 0
  PutBE(file, 1, 2);  // one track
  PutBE(file, static_cast<uint32_t>(spec.division), 2);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  PutBE(file, static_cast<uint32_t>(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

// A quick song: 96 ticks to the quarter at 10 ms a quarter, so 96 ticks take 441 frames.
inline std::vector<uint8_t> QuickSong(int notes = 2, int ticksPerNote = 96) {
  SongSpec spec;
  spec.notes = notes;
  spec.ticksPerNote = ticksPerNote;
  spec.usPerQuarter = 10000;
  return MakeSong(spec);
}

}  // namespace tarvel::test
