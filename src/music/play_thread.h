// The player's polling thread. While a segment plays, it has the main thread run the
// player's CheckEnd again and again, which is how the end of a song is noticed; it never
// touches the player itself. Every segment stop suspends it, every start resumes it.
#pragma once

#include <cstdint>

#include "platform/core/thread.h"

namespace tarvel {

class TMIDPlay;
class TMIDPlayList;

class TPlayThread : public TThread {
 public:
  // Created suspended, at idle priority.
  TPlayThread(TMIDPlay* player, TMIDPlayList* playList);
  // Ends the thread without asking for another CheckEnd: the player is going away.
  ~TPlayThread() override;

  // Stores the mode (pmOwnSong, pmPlayList, pmSegment) and lets the thread run.
  void SetMode(uint8_t mode);
  uint8_t Mode() const { return mode_; }
  // How many polls the main thread has run for this thread (CheckEnd calls asked for).
  uint64_t Polls() const { return polls_; }
  TMIDPlay* Player() const { return player_; }
  TMIDPlayList* PlayList() const { return play_list_; }

 protected:
  void Execute() override;

 private:
  // Runs in the main thread. A stop may have come between the thread's request and its
  // turn: a suspended thread's request does not reach the player.
  void Poll();

  TMIDPlay* player_;          // not owned
  TMIDPlayList* play_list_;   // not owned
  uint8_t mode_ = 0;          // main thread only
  bool closing_ = false;      // main thread only
  uint64_t polls_ = 0;        // main thread only
};

}  // namespace tarvel
