// Sound libraries: the .vsl file, its errors, finding waves, and Restore.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/media/sound.h"
#include "platform/media/wavelist.h"
#include "support/headless_fixture.h"

namespace tarvel {
namespace {

// Bytes step by 7 modulo 256, so the pattern repeats only after 256 bytes and shifted or swapped
// data shows up in a comparison.
std::vector<uint8_t> Samples(size_t n) {
  std::vector<uint8_t> data(n);
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(i * 7);
  return data;
}

TEST(WaveListTest, RoundTripsThroughAFile) {
  TDXWaveList lib(nullptr);
  TWaveCollectionItem* click = lib.Items().Add();
  click->SetName("Click");
  // One byte per frame at 22050 frames a second: 2205 bytes last 100 ms, the Duration checked
  // below.
  click->SetWave(TWaveFormat{1, 22050, 8}, Samples(2205));
  TWaveCollectionItem* boom = lib.Items().Add();
  boom->SetName("Boom");
  // Two channels of 16 bits make a 4-byte frame, so these 1767 bytes hold 441 frames with 3 bytes
  // over.
  boom->SetWave(TWaveFormat{2, 44100, 16}, Samples(4 * 441 + 3));  // a partial frame is dropped
  EXPECT_EQ(boom->FrameCount(), 441);
  EXPECT_EQ(boom->Data().size(), 4u * 441);
  EXPECT_EQ(click->Duration(), 100);

  TMemoryStream stream;
  lib.SaveToStream(stream);
  // Saving leaves the position at the end of the data, so the stream is rewound before it is read.
  stream.SetPosition(0);
  TDXWaveList copy(nullptr);
  copy.LoadFromStream(stream);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Find("click")->Format(), (TWaveFormat{1, 22050, 8}));
  EXPECT_EQ(copy.Find("CLICK")->Data(), click->Data());
  EXPECT_EQ(copy.Find("boom")->Format(), (TWaveFormat{2, 44100, 16}));
  EXPECT_EQ(copy.Find("boom")->Data(), boom->Data());
  EXPECT_EQ(copy.Find("bang"), nullptr);
}

TEST(WaveListTest, MalformedFilesRaiseTheReadErrors) {
  TDXWaveList lib(nullptr);
  TWaveCollectionItem* item = lib.Items().Add();
  item->SetName("W");
  item->SetWave(TWaveFormat{2, 8000, 16}, Samples(8));
  TMemoryStream stream;
  lib.SaveToStream(stream);
  // Header 12; name length 12, "W" 14; channels 15; rate 17; bits 21; length 23; data 27.
  const std::vector<uint8_t> good = stream.Bytes();
  // The cases below change bytes at fixed offsets. If the layout moves, the test stops here
  // instead of spoiling the wrong fields.
  ASSERT_EQ(good.size(), 27u + 8u);
  // Fields are little-endian: 500 is 0x01F4 and is stored as F4, 01.
  auto put16 = [](std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  const char* kFormat = "Invalid stream format";
  const char* kRead = "Stream read error";
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* message;
  };
  // A field whose value is not allowed gives the format error, and one that promises more than the
  // stream holds gives the read error. A length of 7 is not a multiple of the 4-byte frame, so it
  // is a format error; 0x7FFFFFFC is a multiple, passes that check and then fails for lack of
  // data. A header cut inside its first 8 bytes counts as a format error.
  const Case cases[] = {
      {"bad signature", [](auto& b) { b[3] = 'X'; }, kFormat},
      {"other version", [&](auto& b) { put32(b, 4, 7); }, kFormat},
      {"header cut", [](auto& b) { b.resize(6); }, kFormat},
      {"count beyond the data", [&](auto& b) { put32(b, 8, 5); }, kRead},
      {"name beyond the data", [&](auto& b) { put16(b, 12, 500); }, kRead},
      {"three channels", [&](auto& b) { put16(b, 15, 3); }, kFormat},
      {"no channels", [&](auto& b) { put16(b, 15, 0); }, kFormat},
      {"rate zero", [&](auto& b) { put32(b, 17, 0); }, kFormat},
      {"rate absurd", [&](auto& b) { put32(b, 17, 0xFFFFFFFFu); }, kFormat},
      {"12 bits", [&](auto& b) { put16(b, 21, 12); }, kFormat},
      {"length not whole frames", [&](auto& b) { put32(b, 23, 7); }, kFormat},
      {"length beyond the data", [&](auto& b) { put32(b, 23, 0x7FFFFFFC); }, kRead},
      {"data cut short", [](auto& b) { b.resize(b.size() - 2); }, kRead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case spoils a new copy, so only one thing is wrong at a time.
    std::vector<uint8_t> bytes = good;
    c.spoil(bytes);
    TDXWaveList target(nullptr);
    target.Items().Add()->SetName("kept");
    TBorrowedStream in(bytes.data(), static_cast<int64_t>(bytes.size()));
    try {
      target.LoadFromStream(in);
      // Records the failure without throwing, so the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // Loading is all or nothing: the old items may be replaced only once the whole file has been
    // read.
    ASSERT_EQ(target.Count(), 1);
    EXPECT_EQ(target.Items().Items(0)->Name(), "kept");
  }
}

class WaveListRestoreTest : public HeadlessTest {};

TEST_F(WaveListRestoreTest, WavesAreReadyOnlyOnAnInitialisedSoundComponent) {
  TDXWaveList lib(nullptr);
  TWaveCollectionItem* item = lib.Items().Add();
  item->SetWave(TWaveFormat{1, 8000, 8}, Samples(80));
  lib.Restore();
  EXPECT_FALSE(item->Restored());  // no sound component: the system's case

  TDXSound sound(nullptr);
  lib.SetDXSound(&sound);
  lib.Restore();
  // Having a sound component is not enough. It must be initialised by the time Restore runs, which
  // is why Restore is called once more after Initialize.
  EXPECT_FALSE(item->Restored());
  sound.Initialize();
  lib.Restore();
  EXPECT_TRUE(item->Restored());
}

}  // namespace
}  // namespace tarvel
