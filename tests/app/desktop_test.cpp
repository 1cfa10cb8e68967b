// What the framework adds for a desktop: the frame's own keys, screenshot files that never
// replace one another, and the window's settings in CONFIG.INI.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/frame_keys.h"
#include "app/screenshot.h"
#include "app/window_settings.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/errors.h"
#include "platform/core/file_replace.h"
#include "platform/core/inifile.h"
#include "platform/gfx/png.h"
#include "platform/gfx/surface.h"
#include "support/temp_folder.h"

namespace tarvel {
namespace {

namespace fs = std::filesystem;

// Packs lParam the way Windows does: a repeat count of 1 in the low bits, bit 29 for Alt held, bit
// 30 for a key that was already down and bit 31 for a release. A release sets both upper bits, so
// F11 up carries 0xC0000001.
MSG Key(uint32_t message, int vk, bool alt = false, bool repeat = false) {
  MSG msg;
  msg.message = message;
  msg.wParam = static_cast<uint32_t>(vk);
  uint32_t flags = 1;
  if (alt) flags |= 1u << 29;
  if (repeat || message == WM_KEYUP) flags |= 1u << 30;
  if (message == WM_KEYUP) flags |= 1u << 31;
  msg.lParam = static_cast<int32_t>(flags);
  return msg;
}

// One TFrameKeys goes through all the steps, so a row can depend on the presses before it. Enter's
// release is taken after Alt+Enter even though Alt is already up, but is left to the program after
// a plain Enter.
TEST(FrameKeys, F11AltEnterAndF12AreTheFramesWithTheirReleases) {
  struct {
    const char* Name;
    MSG Msg;
    TFrameKey Key;
    bool Taken;
  } steps[] = {
      {"F11 down", Key(WM_KEYDOWN, VK_F11), TFrameKey::fkFullScreen, true},
      {"F11 held", Key(WM_KEYDOWN, VK_F11, false, true), TFrameKey::fkNone, true},
      {"F11 up", Key(WM_KEYUP, VK_F11), TFrameKey::fkNone, true},
      {"Enter alone", Key(WM_KEYDOWN, VK_RETURN), TFrameKey::fkNone, false},
      {"its release", Key(WM_KEYUP, VK_RETURN), TFrameKey::fkNone, false},
      {"Alt+Enter", Key(WM_KEYDOWN, VK_RETURN, true), TFrameKey::fkFullScreen, true},
      {"Alt let go first, Enter up", Key(WM_KEYUP, VK_RETURN), TFrameKey::fkNone, true},
      {"Alt+Enter as a system key", Key(WM_SYSKEYDOWN, VK_RETURN, true), TFrameKey::fkFullScreen, true},
      {"F12 down", Key(WM_KEYDOWN, VK_F12), TFrameKey::fkScreenshot, true},
      {"F12 up", Key(WM_KEYUP, VK_F12), TFrameKey::fkNone, true},
      {"A letter", Key(WM_KEYDOWN, 'A', true), TFrameKey::fkNone, false},
      {"F12 up without its press", Key(WM_KEYUP, VK_F12), TFrameKey::fkNone, false},
  };
  TFrameKeys keys;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Name);
    // Starts as the opposite of the expected answer, so a Take that leaves it unset fails the
    // step.
    bool taken = !step.Taken;
    EXPECT_EQ(keys.Take(step.Msg, taken), step.Key);
    EXPECT_EQ(taken, step.Taken);
  }
  MSG click;
  // A message that is no key at all must clear taken, which is why it starts as true.
  click.message = WM_LBUTTONDOWN;
  bool taken = true;
  EXPECT_EQ(keys.Take(click, taken), TFrameKey::fkNone);
  EXPECT_FALSE(taken);
}

TEST(Screenshot, FilesAreNamedByTimeAndNeverReplaced) {
  std::tm t{};
  // Years count from 1900 and months from 0, so 126 and 11 mean December 2026.
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 25;
  t.tm_hour = 7;
  t.tm_min = 5;
  t.tm_sec = 9;
  // The number 1 leaves the name plain; 3 is appended to it.
  EXPECT_EQ(ScreenshotName(t, 1), "tarvel3-20261225-070509.png");
  EXPECT_EQ(ScreenshotName(t, 3), "tarvel3-20261225-070509-3.png");

  test::TTempFolder folder;
  TDirectDraw ddraw(32);
  TDirectDrawSurface picture(&ddraw);
  picture.SetSize(80, 60);
  picture.Fill(picture.ColorMatch(clRed));
  const std::string shots = folder.File("settings/Screenshots");  // made when missing
  const std::time_t now = 1798182309;
  std::set<std::string> paths;
  // All three saves get the same time, so their names would be equal without the numbering. The
  // set would merge equal paths and come out smaller than 3.
  for (int i = 0; i < 3; ++i) paths.insert(SaveScreenshot(picture, shots, now));
  EXPECT_EQ(paths.size(), 3u);
  for (const std::string& path : paths) {
    const auto png = LoadPNG(path);
    EXPECT_EQ(png->Width(), 80);
    EXPECT_EQ(png->Height(), 60);
  }
  // Counts what is really in the folder: three pictures and nothing left over beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(shots), fs::directory_iterator()), 3);
}

TEST(Screenshot, AShotThatCannotBeWrittenNamesItsFileAndCauseAndLeavesNothing) {
  class TFullDisk : public TFileWriter {
   public:
    bool WriteAll(int, const char*, size_t) override {
      errno = ENOSPC;
      return false;
    }
  } disk;
  test::TTempFolder folder;
  TDirectDraw ddraw(32);
  TDirectDrawSurface picture(&ddraw);
  picture.SetSize(8, 6);
  const std::string shots = folder.File("Screenshots");
  try {
    SaveScreenshot(picture, shots, 1798182309, disk);
    FAIL() << "a shot on a full disk reported success";
  } catch (const EFCreateError& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.rfind(shots + "/tarvel3-", 0), 0u) << text;
    EXPECT_NE(text.find(".png: No space left on device"), std::string::npos) << text;
  }
  EXPECT_FALSE(fs::exists(shots)) << "the folder made for it stays";
}

TEST(WindowSettings, ScalingAndThePlayersSizeGoBothWays) {
  test::TTempFolder folder;
  const std::string file = folder.Write("CONFIG.INI",
                                        "[Window]\r\nScaling=Integer\r\nWidth=3000\r\nHeight=1800\r\n"
                                        "GameWidth=800\r\nGameHeight=600\r\n");
  THeadlessBackend backend;
  TIniFile config(file);
  ReadWindowSettings(config, backend);
  EXPECT_EQ(backend.WindowLook().Scaling, TScaleMode::smWholeSteps);
  EXPECT_EQ(backend.WindowLook().PlayerWindow, (TSize{3000, 1800}));
  EXPECT_EQ(backend.WindowLook().PlayerClient, (TSize{800, 600}));

  // What cannot be read leaves the defaults: smooth, no size of the player's.
  THeadlessBackend fresh;
  // The scaling word is unknown, the width is negative and GameWidth has no GameHeight. The sound
  // Height=1800 is dropped as well, because half a size is no size.
  TIniFile bad(folder.Write("BAD.INI", "[Window]\r\nScaling=blurry\r\nWidth=-5\r\nHeight=1800\r\nGameWidth=800\r\n"));
  ReadWindowSettings(bad, fresh);
  EXPECT_EQ(fresh.WindowLook(), TWindowLook{});

  TIniFile out(folder.File("OUT.INI"));
  WriteWindowSettings(out, fresh);
  EXPECT_EQ(out.ReadString("Window", "Scaling", ""), "smooth");
  // A size the player never chose is left out of the file instead of being written as zeros.
  EXPECT_FALSE(out.ValueExists("Window", "Width"));
  // Writes into the same TIniFile again, so "smooth" must be replaced by "integer".
  WriteWindowSettings(out, backend);
  EXPECT_EQ(out.ReadString("Window", "Scaling", ""), "integer");
  EXPECT_EQ(out.ReadInteger("Window", "Width", 0), 3000);
  EXPECT_EQ(out.ReadInteger("Window", "GameHeight", 0), 600);
}

}  // namespace
}  // namespace tarvel
