#include "music/play_thread.h"

#include <exception>

#include "music/midplay.h"

namespace tarvel {

TPlayThread::TPlayThread(TMIDPlay* player, TMIDPlayList* playList)
    : TThread(true), player_(player), play_list_(playList) {
  SetPriority(TThreadPriority::tpIdle);
}

TPlayThread::~TPlayThread() {
  closing_ = true;
  // The base destructor wakes the worker from any wait, drops a request not yet run and
  // joins it.
  Terminate();
}

void TPlayThread::SetMode(uint8_t mode) {
  mode_ = mode;
  Resume();
}

void TPlayThread::Execute() {
  // No sleep between polls: the main thread's loop sets the pace.
  while (!Terminated()) {
    try {
      Synchronize([this] { Poll(); });
    } catch (const std::exception&) {
      // An EndOfMIDI handler that failed: the music goes on being watched.
    }
  }
}

void TPlayThread::Poll() {
  if (closing_ || Suspended() || Terminated() || player_ == nullptr) return;
  ++polls_;
  player_->CheckEnd();
}

}  // namespace tarvel
