// The sound component: its device, the mixer of sources and its notifications.
#include <gtest/gtest.h>

#include <thread>

#include "platform/media/sound.h"
#include "support/headless_fixture.h"

namespace tarvel {
namespace {

using Kinds = std::vector<int>;

// A source that writes one constant value to every sample.
TAudioCallback Constant(int16_t value) {
  // Samples are interleaved left and right, so a block of 64 frames takes 128 values. The value is
  // captured by copy, so the source stays valid after this call returns.
  return [value](int16_t* samples, int frames) {
    for (int i = 0; i < frames * 2; ++i) samples[i] = value;
  };
}

class SoundTest : public HeadlessTest {
 protected:
  TDXSound sound{nullptr};
};

TEST_F(SoundTest, StartsAsTheMainWindowHasIt) {
  EXPECT_TRUE(sound.AutoInitialize());
  EXPECT_EQ(sound.Options(), (TDXSoundOptions{soExclusive}));
  EXPECT_FALSE(sound.Initialized());
  // Construction leaves the device closed. Loaded opens it here because AutoInitialize is on by
  // default.
  sound.Loaded();
  EXPECT_TRUE(sound.Initialized());
}

TEST_F(SoundTest, OpensTheDeviceAt44100Stereo) {
  sound.Initialize();
  EXPECT_TRUE(sound.Initialized());
  EXPECT_TRUE(sound.HasDevice());
  EXPECT_EQ(Backend().AudioSampleRate(), 44100);
  sound.Finalize();
  EXPECT_FALSE(Backend().AudioOpen());
  EXPECT_FALSE(sound.Initialized());
}

TEST_F(SoundTest, WithoutADeviceItIsSilentAndInitialised) {
  Backend().SetAudioAvailable(false);
  // This source would give 1000 in each sample, so the zeros below show that nothing from it is
  // pulled when there is no device.
  sound.AddSource(1, Constant(1000));
  sound.Initialize();
  EXPECT_TRUE(sound.Initialized());
  EXPECT_FALSE(sound.HasDevice());
  std::vector<int16_t> pulled = Backend().PullAudio(16);
  for (int16_t s : pulled) EXPECT_EQ(s, 0);
}

TEST_F(SoundTest, MixesSourcesWithSaturation) {
  sound.Initialize();
  struct Case {
    std::vector<int16_t> values;
    int16_t expected;
  };
  // Sums are clamped, not wrapped: 30000 + 10000 = 40000 becomes 32767, where 16-bit wrapping
  // would give -25536. The three negatives sum to -40005 and become -32768, while 32767 - 32768 =
  // -1 fits and stays exact. With no sources the result is silence.
  const Case cases[] = {
      {{}, 0},
      {{1234}, 1234},
      {{1000, -250}, 750},
      {{30000, 10000}, 32767},
      {{-30000, -10000, -5}, -32768},
      {{32767, -32768}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values.size());
    for (size_t i = 0; i < c.values.size(); ++i) sound.AddSource(static_cast<int>(i), Constant(c.values[i]));
    std::vector<int16_t> pulled = Backend().PullAudio(64);
    ASSERT_EQ(pulled.size(), 128u);
    for (int16_t s : pulled) ASSERT_EQ(s, c.expected);
    // The sources must go before the next case, or a case with fewer values would still hear the
    // higher ids of this one.
    for (size_t i = 0; i < c.values.size(); ++i) sound.RemoveSource(static_cast<int>(i));
    EXPECT_EQ(sound.SourceCount(), 0);
  }
}

TEST_F(SoundTest, SourcesAreReplacedAndRemovedById) {
  sound.AddSource(7, Constant(10));
  sound.AddSource(7, Constant(20));
  EXPECT_EQ(sound.SourceCount(), 1);
  std::vector<int16_t> out(8);
  // The component is not initialised here, so mixing does not depend on an open device.
  sound.Mix(out.data(), 4);
  EXPECT_EQ(out[0], 20);
  sound.RemoveSource(99);  // unknown: nothing
  sound.RemoveSource(7);
  sound.Mix(out.data(), 4);
  // The buffer still held 20 from the previous mix, so a zero means Mix overwrites it even when no
  // source is left.
  EXPECT_EQ(out[3], 0);
}

TEST_F(SoundTest, ASourceMayRemoveItselfAndOthersWhileMixing) {
  int calls2 = 0;
  sound.AddSource(1, [&](int16_t* samples, int frames) {
    for (int i = 0; i < frames * 2; ++i) samples[i] = 5;
    // This runs inside the mix, so RemoveSource must return at once here. If it waited for the
    // running mix, it would wait for itself.
    sound.RemoveSource(1);
    sound.RemoveSource(2);
  });
  sound.AddSource(2, [&](int16_t*, int) { ++calls2; });
  sound.AddSource(3, Constant(1));
  std::vector<int16_t> out(4);
  sound.Mix(out.data(), 2);
  EXPECT_EQ(calls2, 0);  // removed before its turn came
  // 5 + 1: what source 1 wrote before its removal still counts, and source 3 is still reached.
  EXPECT_EQ(out[0], 6);
  EXPECT_EQ(sound.SourceCount(), 1);
}

TEST_F(SoundTest, RemovingWaitsForARunningMix) {
  // The mix runs on another thread, as the device's does; after RemoveSource returns the
  // source is not running and is never called again.
  std::atomic<bool> inSource{false};
  // Holds the source inside its callback, and with it the mix, until the test sets it.
  std::atomic<bool> release{false};
  std::atomic<int> callsAfterRemove{0};
  std::atomic<bool> removed{false};
  sound.AddSource(1, [&](int16_t*, int) {
    if (removed) ++callsAfterRemove;
    inSource = true;
    while (!release) std::this_thread::yield();
  });
  std::thread mixer([&] {
    std::vector<int16_t> out(8);
    sound.Mix(out.data(), 4);
  });
  while (!inSource) std::this_thread::yield();
  // RemoveSource blocks while the mix is held, so it needs its own thread. Called on the test's
  // thread, it would keep release from ever being set.
  std::thread remover([&] {
    sound.RemoveSource(1);
    removed = true;
  });
  EXPECT_FALSE(removed);
  release = true;
  remover.join();
  mixer.join();
  EXPECT_TRUE(removed);
  std::vector<int16_t> out(8);
  // Now that removed is set, a source that was still registered would count a call here.
  sound.Mix(out.data(), 4);
  EXPECT_EQ(callsAfterRemove, 0);
}

TEST_F(SoundTest, NotificationsFollowTheComponentsState) {
  Kinds kinds;
  auto handler = DXSoundNotifyEvent(&kinds, [&](TDXSound*, TDXSoundNotifyType kind) { kinds.push_back(kind); });
  sound.RegisterNotifyEvent(handler);
  EXPECT_TRUE(kinds.empty());
  sound.Initialize();
  // The kinds sent are 1, 2, 4 on initialising. A second Initialize first closes the running
  // device, which puts a 3 in front of them.
  EXPECT_EQ(kinds, (Kinds{1, 2, 4}));
  kinds.clear();
  sound.Initialize();
  EXPECT_EQ(kinds, (Kinds{3, 1, 2, 4}));
  kinds.clear();
  sound.UnRegisterNotifyEvent(handler);
  // A handler leaving an initialised component gets a closing 3, and one joining it gets 2 and 4
  // but not 1. Handlers can thus pair their set-up and clean-up whenever they register.
  EXPECT_EQ(kinds, (Kinds{3}));
  kinds.clear();
  sound.RegisterNotifyEvent(handler);
  EXPECT_EQ(kinds, (Kinds{2, 4}));
  kinds.clear();

  auto* doomed = new TDXSound(nullptr);
  doomed->RegisterNotifyEvent(handler);
  doomed->Initialize();
  kinds.clear();
  Free(doomed);
  EXPECT_EQ(kinds, (Kinds{3, 0}));
  // The component is a fixture member and outlives kinds, which the handler captures by reference,
  // so the handler has to leave before this body ends.
  sound.UnRegisterNotifyEvent(handler);
}

}  // namespace
}  // namespace tarvel
