/*
 * Exercises the memory, borrowed and file streams through their common calls for reading, writing,
 * seeking and copying. Read and Write report how much was moved and may fall short, while
 * ReadBuffer and WriteBuffer raise an error unless the full count is moved. A stream has one
 * position shared by reading and writing, so the tests move it back before reading what they have
 * just written. File tests work in a temporary folder and compare the error text as well as the
 * type.
 */
#include "platform/core/stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/errors.h"
#include "support/temp_folder.h"

namespace tarvel {
namespace {

TEST(MemoryStream, WriteSeekReadAndGrowBeyondTheEnd) {
  TMemoryStream s;
  s.WriteBuffer("abcdef", 6);
  EXPECT_EQ(s.Size(), 6);
  // Two back from the end of six bytes is position 4, where "ef" begins.
  EXPECT_EQ(s.Seek(-2, TSeekOrigin::soEnd), 4);
  char two[2];
  s.ReadBuffer(two, 2);
  EXPECT_EQ(std::string(two, 2), "ef");
  EXPECT_EQ(s.Read(two, 2), 0);  // at the end
  s.SetPosition(8);              // past the end: a write fills the gap with zeros
  // The byte lands at index 8, so the size becomes 9 and indices 6 and 7 are the zero-filled gap.
  s.WriteBuffer("z", 1);
  EXPECT_EQ(s.Size(), 9);
  EXPECT_EQ(s.Memory()[6], 0);
  EXPECT_EQ(s.Seek(-1, TSeekOrigin::soBeginning), -1);  // refused, position kept
  EXPECT_EQ(s.Position(), 9);
  // Shrinking below the position pulls it back from 9 to the new end, 3.
  s.SetSize(3);
  EXPECT_EQ(s.Position(), 3);
  s.Clear();
  EXPECT_EQ(s.Size(), 0);
}

TEST(MemoryStream, ShortReadRaisesStreamReadError) {
  TMemoryStream s;
  s.WriteBuffer("ab", 2);
  s.SetPosition(0);
  char buffer[3];
  try {
    s.ReadBuffer(buffer, 3);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  s.ReadBuffer(buffer, 0);  // nothing asked, nothing wrong
  // A negative count is an error, unlike zero.
  EXPECT_THROW(s.ReadBuffer(buffer, -1), EReadError);
}

TEST(BorrowedStream, ReadsWithoutCopyingAndRefusesWrites) {
  const uint8_t bytes[] = {1, 2, 3, 4};
  TBorrowedStream s(bytes, 4);
  uint8_t out[4] = {};
  // Ten bytes are asked for but four exist. The count has to be cut to what is left, as out has
  // room for just four.
  EXPECT_EQ(s.Read(out, 10), 4);
  EXPECT_EQ(out[3], 4);
  EXPECT_EQ(s.Write(bytes, 1), 0);
  EXPECT_THROW(s.WriteBuffer(bytes, 1), EWriteError);
  EXPECT_EQ(s.Size(), 4);
}

TEST(Stream, CopyFromZeroCopiesTheWholeSource) {
  TMemoryStream source;
  std::string big(70000, 'q');
  // A different last byte shows that the tail of the long copy arrives in its place.
  big[69999] = 'e';
  source.WriteBuffer(big.data(), static_cast<int64_t>(big.size()));
  TMemoryStream dest;
  // The source stands at its end after the write, so a count of zero must also rewind it. A
  // positive count copies from the current position instead.
  EXPECT_EQ(dest.CopyFrom(source, 0), 70000);
  EXPECT_EQ(dest.Memory()[69999], 'e');
  source.SetPosition(0);
  TMemoryStream part;
  EXPECT_EQ(part.CopyFrom(source, 5), 5);
  source.SetPosition(69999);
  // One byte is left at 69999, so a request for five cannot be met.
  EXPECT_THROW(part.CopyFrom(source, 5), EReadError);
}

TEST(FileStream, CreateWriteReopenAndRead) {
  test::TTempFolder folder;
  const std::string file = folder.File("out.bin");
  {
    // The inner block closes the file before it is opened again for reading.
    TFileStream s(file, fmCreate);
    s.WriteBuffer("hello", 5);
    s.SetSize(4);
    EXPECT_EQ(s.Size(), 4);
  }
  TFileStream r(file, fmOpenRead | fmShareDenyWrite);
  // Zero-filled and longer than the file, so the four bytes read are followed by a terminator for
  // the string comparison.
  char buffer[8] = {};
  EXPECT_EQ(r.Read(buffer, 8), 4);
  EXPECT_STREQ(buffer, "hell");
  EXPECT_EQ(r.Write("x", 1), 0);  // opened for reading only
}

TEST(FileStream, OpenErrorsCarryTheNameWithOneSeparator) {
  test::TTempFolder folder;
  try {
    TFileStream s(folder.File("DATA\\NONE.VWP"), fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + folder.File("DATA/NONE.VWP"));
  }
  try {
    TFileStream s("no/such/x.bin", fmOpenRead);  // a relative name stays relative
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_STREQ(e.what(), "Cannot open file no/such/x.bin");
  }
  // A folder is not a file, even though the host lets it be opened for reading.
  EXPECT_THROW(TFileStream(folder.Path().string(), fmOpenRead), EFOpenError);
  try {
    TFileStream s(folder.File("no/such/folder/x.bin"), fmCreate);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot create file "), std::string::npos);
  }
}

TEST(FileStream, SystemNamesAreResolvedIgnoringCase) {
  test::TTempFolder folder;
  folder.Write("data/texts.vtx", "TPF0");
  TMemoryStream s;
  s.LoadFromFile((folder.Path() / "DATA\\TEXTS.VTX").string());
  EXPECT_EQ(s.Size(), 4);
  EXPECT_EQ(s.Position(), 0);
}

TEST(MemoryStream, SaveAndLoadFile) {
  test::TTempFolder folder;
  TMemoryStream s;
  // The length is passed explicitly because the data starts with a zero byte.
  s.WriteBuffer("\0\1\2", 3);
  s.SaveToFile(folder.File("m.bin"));
  TMemoryStream back;
  back.LoadFromFile(folder.File("m.bin"));
  EXPECT_EQ(back.Bytes(), s.Bytes());
  EXPECT_THROW(back.LoadFromFile(folder.File("gone.bin")), EFOpenError);
  EXPECT_EQ(back.Size(), 3);  // a failed load keeps what was there
}

}  // namespace
}  // namespace tarvel
