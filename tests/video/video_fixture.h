// The video tests' world: the application on a fresh headless backend, an owner with a
// display (initialised windowed at 800 x 600) and a sound component, a stream clock that
// moves the headless clock forward when waited on, and the test videos, written once per
// run into a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/headless/headless_backend.h"
#include "platform/core/component.h"
#include "platform/media/sound.h"
#include "platform/system/application.h"
#include "platform/system/display.h"
#include "test_video.h"
#include "video/stream_clock.h"
#include "video/vstream.h"

namespace tarvel {

// The headless clock as a stream clock: waiting moves it forward to the moment waited for,
// so a video runs at its own pace without any real time passing.
class THeadlessStreamClock : public TStreamClock {
 public:
  explicit THeadlessStreamClock(THeadlessBackend* backend) : backend_(backend) {}
  int64_t Ticks() override { return backend_->TickCount(); }
  void WaitUntil(int64_t tick) override {
    if (tick > Ticks()) {
      backend_->SetClock(static_cast<uint32_t>(tick));
      ++waits_;
    }
  }
  int Waits() const { return waits_; }

 private:
  THeadlessBackend* backend_;  // owned by the application
  int waits_ = 0;
};

// The files every test may use. Colors: 64 x 48, 10 frames a second, 3 seconds, red, green,
// blue a second each, a 440 Hz tone. Keyed: the left half black, the right half lime in the
// top rows and red below, for colour keys.
struct TVideoFiles {
  std::string Folder;
  std::string Colors;     // colors.nut
  std::string Keyed;      // keyed.avi
  std::string Lossy;      // lossy.avi: mpeg4 with a key frame every 5 frames, like Colors
  std::string Corrupt;    // random bytes
  std::string Truncated;  // the first part of Colors
  std::string Missing;    // a name that no file has
};
const TVideoFiles& VideoFiles();
const TTestVideo& ColorsVideo();

inline constexpr int64_t kSecond = 10000000;  // in stream units (100 ns)
inline constexpr uint32_t kRed = 0xFF0000;      // XRGB device values on 32 bits
inline constexpr uint32_t kGreen = 0x00FF00;
inline constexpr uint32_t kBlue = 0x0000FF;
inline constexpr uint32_t kLime = 0x00FF00;
inline constexpr uint32_t kBackground = 0x123456;

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The display made anew at bits per pixel (windowed).
  void InitDisplay(int bits);
  // A stream of the owner with the test clock.
  TVStream* NewStream();
  // The back surface filled with kBackground (in its format).
  void ClearBack();
  uint32_t BackPixel(int x, int y) const;
  // UpdateFrame until OnStreamEnd has been called (at most limit polls); the polls made.
  int RunToEnd(TVStream* stream, int* ends, int limit = 200);

  THeadlessBackend& Backend() { return *backend_; }
  THeadlessStreamClock& Clock() { return *clock_; }

  TComponent* owner_ = nullptr;  // owns draw_, sound_ and the streams
  TDXDraw* draw_ = nullptr;
  TDXSound* sound_ = nullptr;

 private:
  THeadlessBackend* backend_ = nullptr;  // owned by the application
  std::unique_ptr<THeadlessStreamClock> clock_;
};

}  // namespace tarvel
