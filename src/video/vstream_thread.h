// The thread of a video stream: while it runs it has the main thread poll the stream
// (UpdateFrame) and waits for it, again and again, with no pause; the stream's frame pacing
// sets the rate. It touches nothing of the stream itself.
#pragma once

#include <atomic>

#include "platform/core/thread.h"

namespace tarvel {

class TVStream;

class TVStreamThread : public TThread {
 public:
  // Created suspended; serves stream (nullptr: none, and Execute ends at once).
  explicit TVStreamThread(TVStream* stream);
  // Stops serving first, so that no poll it asked for can reach the stream any more.
  ~TVStreamThread() override;

  TVStream* Stream() const { return stream_.load(); }
  // From now on the thread polls nothing; a poll already asked for does nothing when run.
  void Release();

 protected:
  void Execute() override;

 private:
  void Poll();

  std::atomic<TVStream*> stream_;  // not owned
};

}  // namespace tarvel
