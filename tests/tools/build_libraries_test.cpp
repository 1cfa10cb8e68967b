// build-images and build-sounds: image libraries from a manifest of PNG files and sound
// libraries from PCM WAV files, read back by the game's libraries.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gfx/png.h"
#include "platform/gfx/surface.h"
#include "tools/tool_runner.h"

namespace tarvel::test {
namespace {

using json = nlohmann::ordered_json;

// A PNG of the size with each pixel's $RRGGBB given by colour(x, y).
void WritePng(const std::string& path, int width, int height, const std::function<uint32_t(int, int)>& colour) {
  // In a fresh folder pics/ does not exist yet, and the tests write their pictures before the
  // manifest, so the folders on the way to the file are made here first.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  TDirectDrawSurface surface;
  // The surface gets its size before any pixel is set; each pixel of width x height is then given
  // once, row by row.
  surface.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) surface.SetPixel(x, y, colour(x, y));
  }
  SavePNG(surface, path);
}

// The low byte comes first, so 22050 (0x5622) gives the bytes 22 56. The braces build the string
// from two characters, which keeps zero bytes that a C string would end at.
std::string Le16(int v) { return std::string{static_cast<char>(v & 255), static_cast<char>((v >> 8) & 255)}; }
// The low half comes first and each half goes through Le16: 200 gives C8 00 00 00, and 44100
// (0xAC44) gives 44 AC 00 00.
std::string Le32(uint32_t v) { return Le16(static_cast<int>(v & 0xFFFF)) + Le16(static_cast<int>(v >> 16)); }

// A RIFF WAVE file; formatTag 1 is PCM.
std::string Wav(int channels, int rate, int bits, const std::string& samples, int formatTag = 1) {
  // The fields add up to 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes, the size written for the fmt chunk
  // below. The bytes per second and per frame are worked out from the other arguments: mono, 22050
  // and 16 bits give 44100 and 2.
  const std::string fmt = Le16(formatTag) + Le16(channels) + Le32(static_cast<uint32_t>(rate)) +
                          Le32(static_cast<uint32_t>(rate * channels * bits / 8)) + Le16(channels * bits / 8) + Le16(bits);
  // An odd-sized chunk before the data, padded to an even length, as readers must skip it.
  const std::string list = "LIST" + Le32(3) + "abc" + std::string(1, '\0');
  // With the 12 bytes of "WAVE" and the LIST header and its padded text counted in, the body holds
  // 4 + 24 + 12 + 8 = 48 bytes before the samples. The length of the data chunk is the true length
  // of the samples, so a test that wants a wrong length must cut the finished file.
  const std::string body = "WAVE" + std::string("fmt ") + Le32(16) + fmt + list + "data" +
                           Le32(static_cast<uint32_t>(samples.size())) + samples;
  // The RIFF size leaves out its own 8 bytes, so the samples begin at byte 56 of the file.
  return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

// Checks what the library stores about each picture: its size, its pattern and its transparent
// colour. The pixels themselves are not compared.
TEST(BuildImages, PicturesFromTheManifest) {
  TToolFolder folder;
  // The colour changes along both axes, from 0x008000 at the top left to 0x00805E at the bottom
  // right.
  WritePng(folder.File("pics/grass.png"), 48, 48, [](int x, int y) { return 0x008000u + static_cast<uint32_t>(x + y); });
  // The left frame is all fuchsia, the colour the manifest names as transparent, and the right
  // frame is all red.
  WritePng(folder.File("pics/mage.png"), 96, 48, [](int x, int) { return x < 48 ? 0xFF00FFu : 0xC01010u; });
  WritePng(folder.File("pics/logo.png"), 30, 20, [](int, int) { return 0x123456u; });
  // The lines cover the syntax of a manifest: whole-line and trailing comments, an empty line, a
  // quoted name with a space, runs of spaces, and a colour by name, by number or left out. The PNG
  // names carry no folder because the manifest stands beside the pictures. Colours are $BBGGRR, so
  // $563412 is the logo's 0x123456 with its bytes turned round.
  const std::string manifest = folder.Write("pics/TERRAIN.txt",
                                            "# terrain and figures\n"
                                            "GRASS grass.png 48 48 0\n"
                                            "\n"
                                            "'Red Mage'  mage.png  48 48  1  clFuchsia   # two frames\n"
                                            "Quillon logo.png 0 0 1 $563412\n");
  const TToolResult built = RunTool({"build-images", manifest, "-o", folder.File("TERRAIN.VTL")});
  ASSERT_EQ(built.Status, 0) << built.Err;
  const json dump = RunTool({"dump", folder.File("TERRAIN.VTL")}).Json();
  // A 96 x 48 picture cut into 48 x 48 patterns holds (96 / 48) * (48 / 48) = 2 of them, while a
  // pattern of 0 x 0 counts as one. The colours are decimal: 16711935 is 0xFF00FF and 5649426 is
  // 0x563412.
  const json expected = json::parse(R"({"kind": "images", "pictures": [
      {"name": "GRASS", "width": 48, "height": 48, "patternWidth": 48, "patternHeight": 48, "patternCount": 1,
       "transparent": false, "transparentColor": 0},
      {"name": "Red Mage", "width": 96, "height": 48, "patternWidth": 48, "patternHeight": 48, "patternCount": 2,
       "transparent": true, "transparentColor": 16711935},
      {"name": "Quillon", "width": 30, "height": 20, "patternWidth": 0, "patternHeight": 0, "patternCount": 1,
       "transparent": true, "transparentColor": 5649426}]})");
  // A wrong number of pictures must end the test here, before the loop indexes three of them.
  ASSERT_EQ(dump["pictures"].size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // The loop runs over the expected keys, so a dump may hold more fields for a picture without
    // failing. Pictures are matched by position, which also checks that they keep the order of the
    // manifest.
    for (auto it = expected["pictures"][i].begin(); it != expected["pictures"][i].end(); ++it)
      EXPECT_EQ(dump["pictures"][i][it.key()], it.value()) << i << " " << it.key();
  }
}

TEST(BuildImages, SameSourcesGiveTheSameBytes) {
  TToolFolder folder;
  WritePng(folder.File("a.png"), 5, 3, [](int x, int y) { return static_cast<uint32_t>(x * 40 + y); });
  const std::string manifest = folder.Write("m.txt", "A a.png 0 0 0\n");
  ASSERT_EQ(RunTool({"build-images", manifest, "-o", folder.File("1.vtl")}).Status, 0);
  ASSERT_EQ(RunTool({"build-images", manifest, "-o", folder.File("2.vtl")}).Status, 0);
  // The whole files are compared, so storing the name of the output, or bytes that were never set,
  // could show up as a difference.
  EXPECT_EQ(folder.Read("1.vtl"), folder.Read("2.vtl"));
}

// One refused manifest line. The label becomes the last part of the test's name, so it may hold
// only letters, digits and underscores and must differ from the others; the message need only be a
// part of standard error.
struct BadManifest {
  const char* label;
  const char* line;
  const char* message;
};

class BuildImagesRefuses : public ::testing::TestWithParam<BadManifest> {};

TEST_P(BuildImagesRefuses, NamingTheLineAndWritingNothing) {
  TToolFolder folder;
  WritePng(folder.File("p.png"), 10, 10, [](int, int) { return 0u; });
  const std::string manifest = folder.Write("m.txt", std::string("OK p.png 0 0 0\n") + GetParam().line + "\n");
  const TToolResult result = RunTool({"build-images", manifest, "-o", folder.File("out.vtl")});
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Err.find(GetParam().message), std::string::npos) << result.Err;
  EXPECT_FALSE(folder.Exists("out.vtl"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BuildImagesRefuses,
    ::testing::Values(BadManifest{"TooFewFields", "X p.png 0 0", "m.txt line 2: expected NAME FILE.png"},
                      BadManifest{"BadTransparent", "X p.png 0 0 yes", "TRANSPARENT must be 0 or 1"},
                      BadManifest{"BadPattern", "X p.png -4 0 0", "PATTERN_W must be a whole number"},
                      BadManifest{"SystemColour", "X p.png 0 0 1 clBtnFace", "is not an RGB colour"},
                      BadManifest{"BadColour", "X p.png 0 0 1 $1234567", "must be $BBGGRR or a colour name"},
                      BadManifest{"PatternTooLarge", "X p.png 20 5 0", "does not fit"},
                      BadManifest{"UnclosedQuote", "'X p.png 0 0 0", "no closing quote"},
                      BadManifest{"NameTwice", "ok p.png 0 0 0", "was given already on line 1"},
                      BadManifest{"MissingPicture", "X gone.png 0 0 0", "Cannot open file"},
                      BadManifest{"NotAPicture", "X m.txt 0 0 0", "Invalid PNG file"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(BuildSounds, WavesWithTheirFormats) {
  TToolFolder folder;
  // 200 bytes are 100 mono samples of 16 bits. The entry's name drops both the folder sfx/ and the
  // extension.
  const std::string click = folder.Write("sfx/Click.wav", Wav(1, 22050, 16, std::string(200, '\x10')));
  // 100 bytes are 50 stereo frames of 8 bits. The extension in capitals must be accepted and
  // dropped as well.
  const std::string tick = folder.Write("Tick.WAV", Wav(2, 11025, 8, std::string(100, '\x80')));
  const TToolResult built = RunTool({"build-sounds", "-o", folder.File("MENU.VSL"), click, tick});
  ASSERT_EQ(built.Status, 0) << built.Err;
  const json dump = RunTool({"dump", folder.File("MENU.VSL")}).Json();
  ASSERT_EQ(dump["waves"].size(), 2u);
  EXPECT_EQ(dump["kind"], "sounds");
  EXPECT_EQ(dump["waves"][0]["name"], "Click");
  // The size counts bytes of sample data alone, without the headers or the LIST chunk that Wav
  // puts before the data.
  EXPECT_EQ(dump["waves"][0]["size"], 200);
  EXPECT_EQ(dump["waves"][0]["samplesPerSec"], 22050);
  EXPECT_EQ(dump["waves"][1]["name"], "Tick");
  EXPECT_EQ(dump["waves"][1]["size"], 100);
  EXPECT_EQ(dump["waves"][1]["channels"], 2);
  EXPECT_EQ(dump["waves"][1]["bitsPerSample"], 8);
}

TEST(BuildSounds, RefusesWhatIsNotPcm) {
  struct Case {
    std::string bytes;
    const char* message;
  };
  // Each Wav row changes one property of a file that would otherwise pass: the format tag, the
  // channels, the bits or the length. In the last row the samples start at byte 56, so cutting at
  // 58 leaves 2 of the 4 bytes that the data chunk declares.
  const Case cases[] = {
      {"RIFF\x04\0\0\0WAVX", "not a WAV file"},
      {Wav(1, 22050, 16, "ab", 3), "only uncompressed PCM"},
      {Wav(3, 22050, 16, "ab"), "only mono and stereo"},
      {Wav(1, 22050, 24, "abc"), "only 8 and 16 bit"},
      {Wav(1, 22050, 16, "abcd").substr(0, 58), "runs past the end"},
  };
  // The cases share one folder, so a library left behind by one of them would also fail the checks
  // of those after it.
  TToolFolder folder;
  for (const Case& c : cases) {
    const TToolResult result = RunTool({"build-sounds", "-o", folder.File("out.vsl"), folder.Write("s.wav", c.bytes)});
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find(c.message), std::string::npos) << result.Err;
    EXPECT_FALSE(folder.Exists("out.vsl"));
  }
}

}  // namespace
}  // namespace tarvel::test
