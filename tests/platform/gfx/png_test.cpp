// PNG files: surfaces of every depth written and read back, and broken or missing files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/errors.h"
#include "platform/gfx/png.h"
#include "surface_test_util.h"

namespace tarvel {
namespace {

using test::TestSurface;

// Saves surfaces as PNG files in the test folder, loads them back and compares colours, then
// provokes failures in opening, reading, creating and writing, each with its own exception type.
// Every test uses a file name of its own, and those that write a file remove it as their last
// step.
std::string TempPath(const std::string& name) { return testing::TempDir() + name; }

TEST(Png, RoundTripKeepsTheColours) {
  const TColor colours[] = {clRed, clLime, clBlue, clWhite, clBlack, clYellow, clFuchsia, RGB(0x84, 0x82, 0x84)};
  for (int bits : {8, 16, 24, 32}) {
    TestSurface s(bits, 8, 3);
    for (int x = 0; x < 8; ++x) s->FillRect(Rect(x, 0, x + 1, 3), s->ColorMatch(colours[x]));
    const std::string path = TempPath("round_trip_" + std::to_string(bits) + ".png");
    SavePNG(*s, path);
    std::unique_ptr<TDirectDrawSurface> back = LoadPNG(path);
    ASSERT_EQ(back->Width(), 8);
    ASSERT_EQ(back->Height(), 3);
    EXPECT_EQ(back->BitCount(), 32);
    for (int x = 0; x < 8; ++x) {
      // A loaded picture has 32 bits whatever was saved, so colours are compared and not device
      // values: red is 0xF800 at 16 bits but 0xFF0000 here. The reference is what the source
      // holds, since a shallow depth may have rounded the colour.
      EXPECT_EQ(back->DeviceToColor(back->GetPixel(x, 2)), s->DeviceToColor(s->GetPixel(x, 2))) << bits << " " << x;
    }
    // A finished save must leave no partial file beside the picture.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    std::filesystem::remove(path);
  }
}

TEST(Png, MissingFileRaisesCannotOpen) {
  const std::string path = TempPath("no_such_picture.png");
  // The message is checked as well as the type, which EXPECT_THROW alone would not do.
  try {
    LoadPNG(path);
    FAIL() << "no error raised";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
  }
}

TEST(Png, BrokenFilesRaiseReadErrors) {
  const std::string path = TempPath("broken.png");
  TestSurface s(32, 4, 4, 0x123456);
  SavePNG(*s, path);
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);  // cut short
  EXPECT_THROW(LoadPNG(path), EReadError);
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // LoadPNG opens it.
  std::ofstream(path, std::ios::trunc) << "not a picture at all";
  EXPECT_THROW(LoadPNG(path), EReadError);
  std::filesystem::remove(path);
}

TEST(Png, UnwritablePlaceRaisesAndLeavesNoFile) {
  TestSurface s(32, 2, 2);
  const std::string path = TempPath("no_such_folder/shot.png");
  EXPECT_THROW(SavePNG(*s, path), EFCreateError);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Png, FailedSaveKeepsTheOldFile) {
  const std::string path = TempPath("kept.png");
  TestSurface s(32, 3, 3, 0xABCDEF);
  SavePNG(*s, path);
  TDirectDrawSurface empty;
  // A surface without a size has no picture to write; the file saved before must survive the
  // refusal.
  EXPECT_THROW(SavePNG(empty, path), EWriteError);
  EXPECT_EQ(LoadPNG(path)->GetPixel(1, 1), 0xABCDEFu);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace tarvel
