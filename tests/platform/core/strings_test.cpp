/*
 * Checks the conversions between Windows-1250 and UTF-8, case folding and comparison by that code
 * page, integer parsing and trimming. The byte table is compared with the C library's iconv, one
 * byte at a time, and then all 256 byte values are sent to UTF-8 and back. Expected strings are
 * written as byte escapes, so they do not depend on the encoding of the source.
 */
#include "platform/core/strings.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/core/errors.h"

namespace tarvel {
namespace {

// The C library's own converter, as an independent reference for the table.
std::string IconvToUtf8(const std::string& text) {
  iconv_t cd = iconv_open("UTF-8", "CP1250");
  // Failures come back as marker texts in angle brackets, which no single converted byte can
  // equal, so the caller can tell them from a result.
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv>";
  std::string in = text;
  // Four bytes is the longest UTF-8 form of a character, so the output cannot run out of room.
  std::string out(text.size() * 4 + 4, '\0');
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size();
  size_t ol = out.size();
  const size_t result = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (result == static_cast<size_t>(-1)) return "<undefined>";
  // iconv lowers ol by what it writes, so the size minus ol is the length of the result.
  out.resize(out.size() - ol);
  return out;
}

TEST(Strings, EveryDefinedByteConvertsAsTheCLibraryDoes) {
  int compared = 0;
  // Starts at 1; the zero byte is covered by the round trip below.
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string reference = IconvToUtf8(one);
    if (reference == "<no iconv>") GTEST_SKIP() << "no CP1250 converter";
    if (reference == "<undefined>") continue;
    EXPECT_EQ(Win1250ToUtf8(one), reference) << "byte " << b;
    ++compared;
  }
  // Windows-1250 leaves five byte values undefined, so 255 - 5 = 250 must have been compared.
  // Without this, a converter that rejected everything would let the test pass.
  EXPECT_GE(compared, 250);
}

TEST(Strings, RoundTripOfAllBytesIncludingUndefinedOnes) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToWin1250(Win1250ToUtf8(all)), all);
}

TEST(Strings, Utf8WithoutACodePageCharacterOrMalformedBecomesQuestionMarks) {
  EXPECT_EQ(Utf8ToWin1250("\xC5\xA0kola"), "\x8Akola");  // Škola
  EXPECT_EQ(Utf8ToWin1250("\xE2\x82\xAC"), "\x80");      // euro sign
  EXPECT_EQ(Utf8ToWin1250("\xE6\x97\xA5"), "?");         // not in the code page
  EXPECT_EQ(Utf8ToWin1250("a\xC5"), "a?");               // cut short
  // Malformed input gives one question mark per byte, here two, whereas a well-formed character
  // the code page lacks gives one in all, however many bytes it has.
  EXPECT_EQ(Utf8ToWin1250("\xC0\xAF"), "??");            // over-long form
  EXPECT_EQ(Utf8ToWin1250("\xED\xA0\x80"), "???");       // surrogate
  EXPECT_EQ(Utf8ToWin1250("\xF0\x9F\x98\x80!"), "?!");   // outside the code page
}

TEST(Strings, TypedTextLeavesOutWhatTheCodePageLacks) {
  EXPECT_EQ(Utf8ToWin1250Dropping("\xC5\xA0kola \xE2\x82\xAC"), "\x8Akola \x80");
  // The literal is split because a hex escape takes in all hex digits that follow: "\xA5b" would
  // be read as one escape.
  EXPECT_EQ(Utf8ToWin1250Dropping("a\xE6\x97\xA5" "b\xF0\x9F\x98\x80" "c"), "abc");
  EXPECT_EQ(Utf8ToWin1250Dropping("a\xC5"), "a");            // cut short
  EXPECT_EQ(Utf8ToWin1250Dropping("\xC0\xAF\xED\xA0\x80"), "");  // over-long, surrogate
}

TEST(Strings, CaseFoldingByTheCodePage) {
  struct Case {
    const char* lower;
    const char* upper;
  };
  const Case cases[] = {
      {"abc_xyz", "ABC_XYZ"},
      {"\x9A\x9C\x9D\x9E\x9F", "\x8A\x8C\x8D\x8E\x8F"},          // š ś ť ž ź
      {"\xB3\xB9\xBA\xBF\xBE", "\xA3\xA5\xAA\xAF\xBC"},          // ł ą ş ż ľ
      {"\xE0\xE8\xEC\xF8\xFE", "\xC0\xC8\xCC\xD8\xDE"},          // ŕ č ě ř ţ
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnsiUpperCase(c.lower), c.upper);
    EXPECT_EQ(AnsiLowerCase(c.upper), c.lower);
    EXPECT_TRUE(SameText(c.lower, c.upper));
  }
  // Not letters, or letters without a partner: unchanged.
  EXPECT_EQ(AnsiUpperCase("\xDF\xF7\xB5\xFF"), "\xDF\xF7\xB5\xFF");
  // The multiplication sign sits 0x20 below the division sign 0xF7, the same distance as between
  // many letter pairs, so folding by a plain offset would wrongly change it.
  EXPECT_EQ(AnsiLowerCase("\xD7"), "\xD7");
  EXPECT_EQ(UpperCase("\x9A" "a"), "\x9A" "A");  // the ASCII one leaves others alone
}

TEST(Strings, CompareText) {
  EXPECT_EQ(AnsiCompareText("Btn_EXIT", "btn_exit"), 0);
  EXPECT_LT(AnsiCompareText("a", "B"), 0);
  // When one text is the start of the other, the shorter comes first.
  EXPECT_LT(AnsiCompareText("ab", "ABC"), 0);
  EXPECT_GT(AnsiCompareText("b", "A"), 0);
  EXPECT_FALSE(SameText("a", "a "));
  EXPECT_NE(AnsiCompareStr("a", "A"), 0);
}

TEST(Strings, IntegerConversions) {
  struct Case {
    const char* text;
    int32_t value;  // with default 7
  };
  // A result of 7 means the text was refused. Leading blanks are accepted but trailing ones are
  // not. Hexadecimal may use all 32 bits, so $FFFFFFFF wraps to -1, while decimal must fit the
  // signed range: 2147483648 is one too many.
  const Case cases[] = {
      {"0", 0},           {"-12", -12},          {"+5", 5},          {"  42", 42},
      {"$FF", 255},       {"0x10", 16},          {"$FFFFFFFF", -1},  {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", 7},  {"", 7},               {"12a", 7},         {"1 ", 7},
      {"yes", 7},         {"-", 7},              {"$", 7},           {"0x", 7},
      {"99999999999999999999", 7},               {"$100000000", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToIntDef(c.text, 7), c.value) << c.text;
  EXPECT_EQ(IntToStr(-15), "-15");
  EXPECT_EQ(StrToInt("31"), 31);
  try {
    StrToInt("x1");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'x1' is not a valid integer value");
  }
}

TEST(Strings, TrimRemovesBlanksAndControlCharacters) {
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_EQ(Trim("   "), "");
}

}  // namespace
}  // namespace tarvel
