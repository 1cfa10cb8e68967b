#include "video/vstream_thread.h"

#include "video/vstream.h"

namespace tarvel {

TVStreamThread::TVStreamThread(TVStream* stream) : TThread(true), stream_(stream) {
  SetPriority(TThreadPriority::tpNormal);
}

TVStreamThread::~TVStreamThread() { Release(); }

void TVStreamThread::Release() { stream_.store(nullptr); }

void TVStreamThread::Execute() {
  while (!Terminated() && stream_.load() != nullptr) {
    Synchronize([this] { Poll(); });
  }
}

void TVStreamThread::Poll() {
  // Runs on the main thread, which also releases the thread: the stream read here exists.
  if (TVStream* stream = stream_.load()) stream->UpdateFrame();
}

}  // namespace tarvel
