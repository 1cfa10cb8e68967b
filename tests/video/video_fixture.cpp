/*
 * Supplies the video tests with two things of different lifetimes. The video files are made on
 * first request and shared until the program ends, while the backend, clock, owner and components
 * are built anew for each test. Expected colours are XRGB but the surface calls take TColor, with
 * red in the low byte, so the pixel helpers swap red and blue on the way in and out.
 */
#include "video_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/gfx/surface.h"

namespace tarvel {

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Removes the folder of test videos when the program ends.
struct TVideoFolder {
  TVideoFiles files;
  ~TVideoFolder() {
    std::error_code ignored;
    // Folder is still empty when mkdtemp has failed, and then there is nothing to remove.
    if (!files.Folder.empty()) std::filesystem::remove_all(files.Folder, ignored);
  }
};

TVideoFolder MakeFiles() {
  TVideoFolder folder;
  TVideoFiles& f = folder.files;
  std::string pattern = (std::filesystem::temp_directory_path() / "t3video-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  f.Folder = pattern;
  f.Colors = f.Folder + "/colors.nut";
  f.Keyed = f.Folder + "/keyed.avi";
  f.Lossy = f.Folder + "/lossy.avi";
  f.Corrupt = f.Folder + "/corrupt.avi";
  f.Truncated = f.Folder + "/truncated.nut";
  f.Missing = f.Folder + "/missing.avi";

  WriteTestVideo(f.Colors, ColorsVideo());

  TTestVideo keyed;
  keyed.Frames = 10;
  keyed.Painter = [](int, uint32_t* pixels, int width, int height, int pitch) {
    for (int y = 0; y < height; ++y) {
      // Rows are pitch words apart. At 64 x 48, pixel (10, 10) is black, (40, 10) lime and (40,
      // 30) red.
      for (int x = 0; x < width; ++x) pixels[y * pitch + x] = x < width / 2 ? 0x000000 : (y < height / 2 ? kLime : kRed);
    }
  };
  WriteTestVideo(f.Keyed, keyed);

  TTestVideo lossy = ColorsVideo();
  lossy.Codec = "mpeg4";
  // The copied settings include a sound track, which this file leaves out.
  lossy.AudioRate = 0;
  WriteTestVideo(f.Lossy, lossy);

  std::vector<uint8_t> noise(4096);
  // The fixed seed gives the same noise on every run. The top byte is used because the low bits of
  // such a generator repeat after short cycles.
  uint32_t seed = 12345;
  for (uint8_t& b : noise) {
    seed = seed * 134775813u + 1;
    b = static_cast<uint8_t>(seed >> 24);
  }
  WriteBytes(f.Corrupt, noise);

  // Colors must have been written by now, as its first 300 bytes at most become the truncated
  // file.
  std::vector<uint8_t> colors = ReadBytes(f.Colors);
  colors.resize(std::min<size_t>(colors.size(), 300));
  WriteBytes(f.Truncated, colors);
  return folder;
}

}  // namespace

const TTestVideo& ColorsVideo() {
  static const TTestVideo video = [] {
    TTestVideo v;
    // This rate differs from the 44100 that the sound tests ask for, so they exercise resampling.
    v.AudioRate = 22050;
    return v;
  }();
  return video;
}

const TVideoFiles& VideoFiles() {
  // Made once, on the first call. If MakeFiles throws, the next call tries again.
  static const TVideoFolder folder = MakeFiles();
  return folder.files;
}

void VideoTest::SetUp() {
  auto backend = std::make_unique<THeadlessBackend>();
  // The plain pointer is taken before the move, since the application owns the backend afterwards.
  backend_ = backend.get();
  Application.SetBackend(std::move(backend));
  clock_ = std::make_unique<THeadlessStreamClock>(backend_);
  owner_ = new TComponent(nullptr);
  draw_ = new TDXDraw(owner_);
  sound_ = new TDXSound(owner_);
  sound_->Initialize();
  InitDisplay(32);
}

void VideoTest::TearDown() {
  // The components go while the clock and the backend they use still exist; the backend is dropped
  // last.
  Free(owner_);
  owner_ = nullptr;
  Application.SetBackend(nullptr);
}

// Tests also call this halfway, to replace the display under a running stream. The back surface is
// then new, so it is filled again.
void VideoTest::InitDisplay(int bits) {
  backend_->SetDesktopBitCount(bits);
  draw_->Display().BitCount = bits;
  draw_->Initialize();
  ClearBack();
}

TVStream* VideoTest::NewStream() {
  auto* stream = new TVStream(owner_);
  stream->SetClock(clock_.get());
  return stream;
}

void VideoTest::ClearBack() {
  TDirectDrawSurface* back = draw_->Surface();
  // Swaps red and blue: 0x123456 becomes the TColor 0x563412.
  back->Fill(back->ColorMatch(static_cast<TColor>(((kBackground & 0xFF) << 16) | (kBackground & 0xFF00) |
                                                  (kBackground >> 16))));
}

uint32_t VideoTest::BackPixel(int x, int y) const {
  const TDirectDrawSurface* back = draw_->Surface();
  const auto color = static_cast<uint32_t>(back->DeviceToColor(back->GetPixel(x, y)));
  // The same swap in reverse; the last mask drops the top byte of the colour.
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// ends points to a counter that the caller's end handler must raise. Comparing it with its value
// on entry lets one counter serve several runs. A stream that never ends returns limit.
int VideoTest::RunToEnd(TVStream* stream, int* ends, int limit) {
  const int before = *ends;
  int polls = 0;
  while (*ends == before && polls < limit) {
    stream->UpdateFrame();
    ++polls;
  }
  return polls;
}

}  // namespace tarvel
