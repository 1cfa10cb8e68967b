/*
 * Checks rectangle clipping and integer helpers, the reading of one string value from a component
 * stream, and the random generator, each against fixed results. The string tests pass their bytes
 * through Load, so reading starts at position 0, and then look at both the text and the stream
 * position. The generator tests share the global RandSeed, which their fixture sets to 0 before a
 * test and puts back afterwards; the order of the draws therefore decides the numbers.
 */
#include "draw/helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/stream.h"

namespace tarvel {
namespace {

TEST(Helpers, ClipRectToIntersects) {
  // Each edge is clipped by itself, so rectangles that do not meet come out inverted rather than
  // zeroed: for 0..10 against 20..30, Left is max(0, 20) = 20 and Right is min(10, 30) = 10.
  const struct {
    TRect r, bounds, expected;
    bool result;
  } cases[] = {
      {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), Rect(10, 0, 10, 10), false},  // touching: empty, R still changed
      {Rect(-5, -5, 5, 5), Rect(0, 0, 10, 10), Rect(0, 0, 5, 5), true},
      {Rect(2, 3, 4, 5), Rect(0, 0, 10, 10), Rect(2, 3, 4, 5), true},
      {Rect(0, 0, 10, 10), Rect(20, 20, 30, 30), Rect(20, 20, 10, 10), false},
      {Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), Rect(1, 2, 3, 4), Rect(1, 2, 3, 4), true},
  };
  for (const auto& c : cases) {
    // ClipRectTo changes its argument in place, so it gets a copy of the const case.
    TRect r = c.r;
    EXPECT_EQ(ClipRectTo(r, c.bounds), c.result);
    EXPECT_EQ(r, c.expected);
  }
}

TEST(Helpers, IntegerAndRectangleArithmetic) {
  // The left and top of the second rectangle are subtracted from all four edges: 15 - 10, 25 - 20,
  // 40 - 10 and 60 - 20.
  EXPECT_EQ(RectRelativeTo(Rect(15, 25, 40, 60), Rect(10, 20, 100, 100)), Rect(5, 5, 30, 40));
  EXPECT_EQ(IntMax(-3, 2), 2);
  EXPECT_EQ(IntMin(-3, 2), -3);
  EXPECT_EQ(IntMax(INT_MIN, INT_MAX), INT_MAX);
  int32_t a = 1, b = -7;
  SwapInts(a, b);
  EXPECT_EQ(a, -7);
  EXPECT_EQ(b, 1);
}

// ---- reading one string value of a component stream ----

// A memory stream holding the bytes, positioned at its start.
void Load(TMemoryStream& stream, const std::vector<uint8_t>& bytes) {
  // data() of an empty vector may be null, so the empty case writes nothing.
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.SetPosition(0);
}

TEST(ReadStreamString, ShortAndLongForms) {
  TMemoryStream stream;
  // Tag 6 is followed by a one-byte length, tag 12 by a four-byte length with the low byte first.
  // The values take 5, 7 and 2 bytes, and the trailing 0x77 must stay unread.
  Load(stream, {6, 3, 'a', 'B', 0xE8, 12, 2, 0, 0, 0, 'x', 'y', 6, 0, 0x77});
  std::string s;
  ReadStreamString(stream, s);
  EXPECT_EQ(s, "aB\xE8");  // Windows-1250 bytes kept as they are
  EXPECT_EQ(stream.Position(), 5);
  ReadStreamString(stream, s);
  EXPECT_EQ(s, "xy");
  EXPECT_EQ(stream.Position(), 12);
  ReadStreamString(stream, s);
  EXPECT_EQ(s, "");
  EXPECT_EQ(stream.Position(), 14);  // just after the value, not beyond
}

TEST(ReadStreamString, LongTextOfMoreThan255Bytes) {
  // 0x2C, 0x01 is 0x012C = 300, a length that one byte cannot hold.
  std::vector<uint8_t> bytes = {12, 0x2C, 0x01, 0, 0};
  bytes.insert(bytes.end(), 300, 'q');
  TMemoryStream stream;
  Load(stream, bytes);
  std::string s;
  ReadStreamString(stream, s);
  EXPECT_EQ(s, std::string(300, 'q'));
}

TEST(ReadStreamString, BrokenDataRaisesAndKeepsTheOldValue) {
  const struct {
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {{}, "Stream read error"},
      {{6}, "Stream read error"},
      {{6, 4, 'a', 'b'}, "Stream read error"},
      {{12, 1, 0}, "Stream read error"},
      {{12, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, "Stream read error"},  // absurd length: no allocation
      {{2, 1, 0, 0, 0}, "Invalid property value"},             // an integer, not a string
      {{18, 1, 0, 0, 0, 'a', 0}, "Invalid property value"},    // a wide string
  };
  for (const auto& c : cases) {
    TMemoryStream stream;
    Load(stream, c.bytes);
    // The preset text shows whether a failed read touches its output, even when the tag and length
    // were read before the data ran out.
    std::string s = "kept";
    try {
      ReadStreamString(stream, s);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(s, "kept");
  }
}

// ---- the program's one generator ----

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = RandSeed;
    RandSeed = 0;  // as at program start
  }
  void TearDown() override { RandSeed = saved; }
  uint32_t saved = 0;
};

TEST_F(RandomTest, SameSequenceFromTheStartSeed) {
  const struct {
    int32_t n;
    int32_t expected;
  } draws[] = {{100, 0}, {100, 3}, {100, 86}, {100, 20}, {100, 27}, {7, 4}, {1000000, 318691}, {INT32_MAX, 347453115}};
  // Each result fits the upper 32 bits of the new seed times n. The first step gives seed 1 and 1
  // * 100 / 2^32 = 0; the second gives 134775814 and so 3.
  for (const auto& d : draws) EXPECT_EQ(RandomBelow(d.n), d.expected);
  EXPECT_EQ(RandSeed, 694906232u);  // eight steps from 0
}

TEST_F(RandomTest, StaysBelowTheLimitAndAdvancesForEmptyRanges) {
  for (int i = 0; i < 2000; ++i) {
    // n runs through 1 to 13 again and again; with n = 1 the one allowed result is 0.
    const int32_t n = 1 + i % 13;
    const int32_t r = RandomBelow(n);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, n);
  }
  const uint32_t before = RandSeed;
  EXPECT_EQ(RandomBelow(0), 0);
  EXPECT_EQ(RandomBelow(-5), 0);
  // Both calls return 0 yet move the seed one step each, hence the nested formula. The arithmetic
  // is unsigned, so it wraps modulo 2^32.
  EXPECT_EQ(RandSeed, (before * 134775813u + 1u) * 134775813u + 1u);
}

}  // namespace
}  // namespace tarvel
