// render: a window of a layout painted on the headless display with its libraries, and what
// the screen shows saved as PNG. Pixels are checked where the windows' backgrounds lie.
#include <gtest/gtest.h>

#include "platform/gfx/png.h"
#include "platform/gfx/surface.h"
#include "tools/tool_runner.h"

namespace tarvel::test {
namespace {

constexpr uint32_t kNavy = 0x000080;  // $RRGGBB as the PNG holds it
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kLime = 0x00FF00;

// DESK fills the screen; WIN_A stands at (100, 100) and is 200 x 100; WIN_B, 100 x 50, is
// centred when shown.
constexpr const char* kLayout = R"(layout 'SHOT'
  images 'PICS' in 'GFX'
  sounds 'SFX' in ''
object DESK: TVForm
  Left = 0
  Top = 0
  Width = 800
  Height = 600
  Color = clNavy
  Tile.Visible = False
end
object WIN_A: TVForm
  Left = 100
  Top = 100
  Width = 200
  Height = 100
  Color = clRed
  Tile.Visible = False
end
object WIN_B: TVForm
  Width = 100
  Height = 50
  ShowCentered = True
  Color = clLime
  Tile.Visible = False
end
)";

// A data folder as the game has it: the layout in DATA/, its libraries beside it.
class Render : public ::testing::Test {
 protected:
  // Builds the inputs with the tool itself. The layout names PICS in GFX and SFX in an empty
  // folder, so the libraries must end up as DATA/GFX/PICS.vtl and DATA/SFX.vsl next to
  // DATA/SHOT.VWP. If an ASSERT fails here, GoogleTest skips the body of the test.
  void SetUp() override {
    TDirectDrawSurface picture;
    picture.SetSize(4, 4);
    // SavePNG is the first to write here, so src/ has to be made before it.
    std::filesystem::create_directories(folder_.Path() / "src");
    SavePNG(picture, folder_.File("src/dot.png"));
    const std::string manifest = folder_.Write("src/pics.txt", "Dot dot.png 0 0 0\n");
    // Writing an empty file first brings DATA/GFX/ into being and gives back the path; the tool
    // then puts the real library in its place.
    ASSERT_EQ(RunTool({"build-images", manifest, "-o", folder_.Write("DATA/GFX/PICS.vtl", "")}).Status, 0);
    // A mono WAV of 22050 Hz and 16 bits with two silent samples. It is 48 bytes long, and its
    // RIFF size is 48 - 8 = 40 (0x28). The length is passed because of the zero bytes.
    const std::string wav = folder_.Write("src/blip.wav", std::string("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xAC\0\0\x02\0\x10\0data\x04\0\0\0\0\0\0\0", 48));
    ASSERT_EQ(RunTool({"build-sounds", "-o", folder_.File("DATA/SFX.vsl"), wav}).Status, 0);
    const TToolResult built = RunTool({"build-layout", folder_.Write("src/shot.txt", kLayout), "-o", Layout()});
    ASSERT_EQ(built.Status, 0) << built.Err;
  }

  std::string Layout() const { return folder_.File("DATA/SHOT.VWP"); }

  std::unique_ptr<TDirectDrawSurface> Shot(const std::string& png) const {
    auto surface = LoadPNG(png);
    // EXPECT is used since ASSERT leaves with a plain return, which works only in a function that
    // returns void.
    EXPECT_NE(surface, nullptr);
    return surface;
  }

  // Drops the top byte, so the result compares with the $RRGGBB constants whatever that byte
  // holds.
  uint32_t At(const TDirectDrawSurface& s, int x, int y) const { return s.GetPixel(x, y) & 0xFFFFFF; }

  // GoogleTest makes a new fixture object for each test, so every test has its own folder and may
  // change or remove files in it.
  TToolFolder folder_;
};

TEST_F(Render, ShowsDeskThenTheWindowAlone) {
  const TToolResult result = RunTool({"render", Layout(), "WIN_A", "-o", folder_.File("a.png")});
  ASSERT_EQ(result.Status, 0) << result.Err;
  const auto shot = Shot(folder_.File("a.png"));
  ASSERT_EQ(shot->Width(), 800);
  ASSERT_EQ(shot->Height(), 600);
  // WIN_A covers x from 100 to 299 and y from 100 to 199.
  EXPECT_EQ(At(*shot, 200, 150), kRed);    // the middle of WIN_A
  EXPECT_EQ(At(*shot, 600, 500), kNavy);   // the desk
  // Centred on 800 x 600, WIN_B would cover x from 350 to 449 and y from 275 to 324.
  EXPECT_EQ(At(*shot, 400, 300), kNavy);   // where WIN_B would stand: it is not shown
}

TEST_F(Render, CentresAWindowThatAsksForIt) {
  // The name is given in small letters and must still find WIN_B. Its left edge comes to (800 -
  // 100) / 2 = 350 and its top to (600 - 50) / 2 = 275, so (400, 300) is its middle.
  ASSERT_EQ(RunTool({"render", Layout(), "win_b", "-o", folder_.File("b.png")}).Status, 0);
  const auto shot = Shot(folder_.File("b.png"));
  EXPECT_EQ(At(*shot, 400, 300), kLime);
  // This is the middle of WIN_A, which must not be shown along with WIN_B.
  EXPECT_EQ(At(*shot, 200, 150), kNavy);
}

TEST_F(Render, SizeAndDepthOfTheDisplay) {
  ASSERT_EQ(RunTool({"render", Layout(), "WIN_A", "-o", folder_.File("s.png"), "--size", "1024x768x16"}).Status, 0);
  const auto shot = Shot(folder_.File("s.png"));
  EXPECT_EQ(shot->Width(), 1024);
  EXPECT_EQ(shot->Height(), 768);
  // WIN_A has a fixed place, so the larger display does not move it and the same point lies inside
  // it.
  EXPECT_EQ(At(*shot, 200, 150), kRed);  // pure red survives 16 bits unchanged
}

TEST_F(Render, AllWindowsIntoAFolderAsTheSinglePictures) {
  ASSERT_EQ(RunTool({"render", Layout(), "--all", "-o", folder_.File("shots")}).Status, 0);
  for (const char* name : {"DESK", "WIN_A", "WIN_B"}) EXPECT_TRUE(folder_.Exists(std::string("shots/") + name + ".png"));
  ASSERT_EQ(RunTool({"render", Layout(), "WIN_B", "-o", folder_.File("b.png")}).Status, 0);
  // WIN_B is painted on its own and in a run with the other windows. Equal bytes show that nothing
  // of them is left in its picture.
  EXPECT_EQ(folder_.Read("shots/WIN_B.png"), folder_.Read("b.png"));
  ASSERT_EQ(RunTool({"render", Layout(), "WIN_B", "-o", folder_.File("b2.png")}).Status, 0);
  EXPECT_EQ(folder_.Read("b2.png"), folder_.Read("b.png"));
}

TEST_F(Render, Refuses) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // A depth of 24 is refused, and so is a size without a depth. The fourth case names neither a
  // window nor --all, which brings up the usage text. Every case names x.png as its output, so no
  // picture may appear after any of them.
  const Case cases[] = {
      {{"render", Layout(), "WIN_NONE", "-o", folder_.File("x.png")}, "Window WIN_NONE not found"},
      {{"render", Layout(), "WIN_A", "-o", folder_.File("x.png"), "--size", "800x600x24"}, "Invalid size 800x600x24"},
      {{"render", Layout(), "WIN_A", "-o", folder_.File("x.png"), "--size", "800x600"}, "Invalid size 800x600"},
      {{"render", Layout(), "-o", folder_.File("x.png")}, "Usage: render"},
      {{"render", folder_.File("DATA/NONE.VWP"), "WIN_A", "-o", folder_.File("x.png")}, "Cannot open file"},
  };
  for (const Case& c : cases) {
    const TToolResult result = RunTool(c.args);
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find(c.message), std::string::npos) << result.Err;
    EXPECT_FALSE(folder_.Exists("x.png"));
  }
}

TEST_F(Render, MissingLibraryIsAnError) {
  // SetUp has built the library, so it is taken away again here. WIN_A shows no picture from it,
  // yet the missing file must stop the render.
  std::filesystem::remove(folder_.File("DATA/GFX/PICS.vtl"));
  const TToolResult result = RunTool({"render", Layout(), "WIN_A", "-o", folder_.File("x.png")});
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Err.find("Cannot open file"), std::string::npos) << result.Err;
  EXPECT_FALSE(folder_.Exists("x.png"));
}

}  // namespace
}  // namespace tarvel::test
