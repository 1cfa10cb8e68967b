// Access to the built data for the data tests: the DATA folder of the build, the JSON that
// `tarvel3-data dump` prints for a file, and small readers for what that JSON leaves out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvel::test {

// The build folder (T3_BINARY_DIR from the environment, else the one compiled in).
std::string BinaryDir();
// BinaryDir()/DATA/relative.
std::string DataPath(const std::string& relative);
// Runs `tarvel3-data dump FILE` and parses what it prints; fails the test (and returns null)
// when the tool exits with an error or prints no JSON.
nlohmann::json Dump(const std::string& file);

// The tempo map and length of one Standard MIDI File.
struct TMidiFacts {
  bool Valid = false;
  std::string Problem;  // why it is not valid
  int Format = 0;
  int Tracks = 0;
  int Division = 0;     // ticks per quarter note
  int64_t LastTick = 0;  // the latest end of track
  double Seconds = 0;   // length with the tempo changes applied
  int NoteOns = 0;
  std::vector<int> Channels;  // channels that play notes
  std::vector<int> Programs;  // instruments chosen by program changes, in file order, no repeats
};
TMidiFacts ReadMidi(const std::vector<uint8_t>& bytes);

}  // namespace tarvel::test
