// tarvel3-compose: turns the team's song sources into Standard MIDI Files and its sound
// effect sources into WAVE files.
//
//   tarvel3-compose midi SONG.song -o OUT.mid   the song, with its length on standard output
//   tarvel3-compose wave EFFECT.sfx -o OUT.wav  a short effect
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "midi_writer.h"
#include "song_parser.h"
#include "sound_synth.h"
#include "tarvel3_version.h"

namespace tarvel {

namespace {

int Usage() {
  std::cerr << "usage: tarvel3-compose midi SONG.song -o OUT.mid\n"
               "       tarvel3-compose wave EFFECT.sfx -o OUT.wav\n"
               "       tarvel3-compose --version\n";
  return 1;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ESongError("Cannot open file " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes beside the target and renames, so a failed run never leaves half a file.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw ESongError("Cannot create file " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      out.close();
      std::remove(temp.c_str());
      throw ESongError("Stream write error");
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    throw ESongError("Cannot create file " + path);
  }
}

int Run(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::fputs(kTarvel3VersionLine, stdout);
    return 0;
  }
  if (argc != 5 || std::string(argv[3]) != "-o") return Usage();
  const std::string command = argv[1];
  const std::string source = argv[2];
  const std::string target = argv[4];
  if (command == "midi") {
    const TSong song = ParseSong(ReadAll(source), source);
    WriteAll(target, WriteMidiFile(song));
    std::printf("%s: \"%s\", %zu tracks, %.1f s\n", target.c_str(), song.Title.c_str(), song.Tracks.size(),
                song.LengthSeconds());
    return 0;
  }
  if (command == "wave") {
    WriteAll(target, SynthesizeWave(ReadAll(source), source));
    return 0;
  }
  return Usage();
}

}  // namespace

}  // namespace tarvel

int main(int argc, char** argv) {
  try {
    return tarvel::Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
