// Opens arbitrary bytes as a video file through the video stream player on a headless
// display: the bytes go to a temporary file, the stream opens and plays it, polls a few
// frames, seeks into the middle and polls a few more. Inputs are kept small so that every
// run is bounded.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backend/headless/headless_backend.h"
#include "platform/core/component.h"
#include "platform/system/application.h"
#include "platform/system/display.h"
#include "video/stream_clock.h"
#include "video/vstream.h"

namespace {

using namespace tarvel;

// Waiting moves the headless clock, so that no real time passes.
class TFuzzClock : public TStreamClock {
 public:
  explicit TFuzzClock(THeadlessBackend* backend) : backend_(backend) {}
  int64_t Ticks() override { return backend_->TickCount(); }
  void WaitUntil(int64_t tick) override {
    if (tick > Ticks()) backend_->SetClock(static_cast<uint32_t>(tick));
  }

 private:
  THeadlessBackend* backend_;
};

struct TWorld {
  THeadlessBackend* backend = nullptr;
  TComponent* owner = nullptr;
  TDXDraw* draw = nullptr;
  std::unique_ptr<TFuzzClock> clock;
  std::string path;

  TWorld() {
    auto headless = std::make_unique<THeadlessBackend>();
    backend = headless.get();
    Application.SetBackend(std::move(headless));
    owner = new TComponent(nullptr);
    draw = new TDXDraw(owner);
    draw->Initialize();
    clock = std::make_unique<TFuzzClock>(backend);
    char name[] = "/tmp/t3fuzz-video-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path = name;
  }
  ~TWorld() { std::remove(path.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TWorld world;
  if (size > (1u << 16)) return 0;
  FILE* out = std::fopen(world.path.c_str(), "wb");
  if (out == nullptr) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  auto* stream = new TVStream(world.owner);
  stream->SetClock(world.clock.get());
  stream->SetTransparent(size % 2 == 0);
  stream->Viewport()->SetWidth(100 + static_cast<int>(size % 300));
  stream->OpenAndPlay(world.path);
  for (int i = 0; i < 6; ++i) stream->UpdateFrame();
  stream->SeekTo(stream->StreamDuration() / 2);
  for (int i = 0; i < 4; ++i) stream->UpdateFrame();
  stream->Stop();
  Free(stream);
  return 0;
}
