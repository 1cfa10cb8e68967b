// The music tests' set-up: the headless backend as the application's window system (its
// audio "device" renders only when a test pulls), an owner for the player, and helpers that
// drive a song to its end by pulling audio.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "music/midplay.h"
#include "music/port.h"
#include "music/seg_list.h"
#include "music/segment.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/component.h"
#include "platform/core/thread.h"
#include "platform/system/application.h"
#include "smf.h"

namespace tarvel::test {

inline int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

inline bool SoundFontInstalled() {
  struct stat st {};
  return ::stat(TMidiSynth::DefaultSoundFont(), &st) == 0;
}

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TMidiSynth::SetSoundFont(TMidiSynth::DefaultSoundFont());
    auto backend = std::make_unique<THeadlessBackend>();
    backend_ = backend.get();
    Application.SetBackend(std::move(backend));
    owner_ = new TComponent(nullptr);
  }

  void TearDown() override {
    Free(owner_);
    owner_ = nullptr;
    while (CheckSynchronize()) {
    }
    Application.SetBackend(nullptr);
    TMidiSynth::SetSoundFont(TMidiSynth::DefaultSoundFont());
  }

  TMIDPlay* NewPlayer(bool init = true) {
    auto* player = new TMIDPlay(owner_);
    if (init) player->InitMusic();
    return player;
  }

  // A segment of the player loaded from bytes (kept alive by the player's segment list).
  TSegment* NewSegment(TMIDPlay* player, const std::vector<uint8_t>& bytes, bool playNow = false) {
    auto* segment = new TSegment(player);
    player->SegList()->Add(segment);
    segment->LoadFromMemory(bytes.data(), bytes.size(), playNow);
    return segment;
  }

  std::vector<int16_t> Pull(int frames) { return backend_->PullAudio(frames); }

  // Pulls audio in small blocks until the segment's position reaches its length; false
  // when it does not within maxFrames.
  bool PullToEnd(const TSegment* segment, int maxFrames = 44100 * 5) {
    for (int pulled = 0; pulled < maxFrames; pulled += 64) {
      if (segment->PlayPosition() >= segment->SegmentLength()) return true;
      backend_->PullAudio(64);
    }
    return segment->PlayPosition() >= segment->SegmentLength();
  }

  // Runs the calls worker threads ask for until done() holds; false after a generous
  // real-time limit (a safety net for a broken hand-off, not a pace).
  static bool PumpUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      if (!CheckSynchronize()) std::this_thread::yield();
    }
    return true;
  }

  THeadlessBackend* backend_ = nullptr;  // owned by the application
  TComponent* owner_ = nullptr;          // owns the players
};

}  // namespace tarvel::test
