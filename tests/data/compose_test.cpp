// tarvel3-compose refuses broken song sources with a message naming the line, and leaves
// no output behind, so a mistake in a song fails the build instead of shipping a bad file.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "data_files.h"

namespace tarvel::test {
namespace {

// Status is what pclose returns, a wait status and not a bare exit code, so the tests only compare
// it with zero.
struct Result {
  int Status = 0;
  std::string Output;
};

Result Compose(const std::string& source, const std::filesystem::path& dir) {
  const std::filesystem::path song = dir / "bad.song";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // song before the command reads it.
  std::ofstream(song) << source;
  // Single quotes keep paths with spaces whole, and 2>&1 brings error messages into Output along
  // with normal output.
  const std::string command = "'" + BinaryDir() + "/tarvel3-compose' midi '" + song.string() + "' -o '" +
                              (dir / "bad.mid").string() + "' 2>&1";
  Result r;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::array<char, 512> buffer;
  size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) r.Output.append(buffer.data(), n);
  // release() takes the pipe from its owner so that it is closed once, here, where the status can
  // be kept.
  r.Status = pclose(pipe.release());
  return r;
}

TEST(Compose, RejectsBrokenSongsWithTheLine) {
  const struct {
    const char* what;
    const char* source;
    const char* message;
  } cases[] = {
      {"bar line off the bar", "meter 4/4\ntrack \"A\"\n  C4:q D4 |\nend\n", "bad.song:3: bar line"},
      {"tracks of different length", "track \"A\"\n  C4:w\nend\ntrack \"B\"\n  C4:h\nend\n", "loops cleanly"},
      {"unknown note", "track \"A\"\n  H4:w\nend\n", "bad.song:2: 'H4' is not a note"},
      {"block without end", "track \"A\"\n  C4:w\n", "bad.song:1: block without 'end'"},
      {"unknown pattern", "track \"A\"\n  @NOPE\nend\n", "bad.song:2: no pattern named NOPE"},
      {"key out of range", "track \"A\"\n  A9:w\nend\n", "bad.song:2: 'A9' lies outside the MIDI keys"},
  };
  // The process id keeps test runs going on at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tarvel3-compose-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // All cases write to the same bad.mid, so the valid song has to come last; its output would make
  // the checks for a missing file fail.
  for (const auto& c : cases) {
    const Result r = Compose(c.source, dir);
    EXPECT_NE(r.Status, 0) << c.what;
    EXPECT_NE(r.Output.find(c.message), std::string::npos) << c.what << ": " << r.Output;
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.mid")) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.mid.part")) << c.what;
  }
  // A song without mistakes becomes a file.
  EXPECT_EQ(Compose("tempo 120\ntrack \"A\"\n  C4:w\nend\n", dir).Status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "bad.mid"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvel::test
