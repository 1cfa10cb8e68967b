// A song as the composer reads it: tracks of timed notes on General MIDI channels, with the
// tempo and metre that the Standard MIDI File carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvel {

// Ticks per quarter note of every file the composer writes.
inline constexpr int kTicksPerQuarter = 480;

struct TSongNote {
  int64_t Start = 0;  // ticks from the beginning
  int64_t Length = 0;  // ticks the key is held
  int Key = 60;        // MIDI key number, 0 to 127
  int Velocity = 80;   // 1 to 127
};

struct TSongTrack {
  std::string Name;
  int Channel = 0;  // 0 to 15; 9 is the General MIDI percussion channel
  int Program = 0;  // General MIDI instrument, 0 to 127 (unused on channel 9)
  int Volume = 100;
  int Pan = 64;
  int Reverb = 40;
  int Chorus = 0;
  int64_t Length = 0;  // ticks written, notes and rests
  std::vector<TSongNote> Notes;
};

struct TSong {
  std::string Title;
  int Tempo = 100;  // quarter notes per minute
  int MeterTop = 4;
  int MeterBottom = 4;
  std::vector<TSongTrack> Tracks;

  int64_t BarTicks() const { return int64_t{kTicksPerQuarter} * 4 * MeterTop / MeterBottom; }
  int64_t LengthTicks() const;
  double LengthSeconds() const { return LengthTicks() * 60.0 / (double{kTicksPerQuarter} * Tempo); }
};

}  // namespace tarvel
