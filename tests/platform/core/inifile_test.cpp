#include "platform/core/inifile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/core/classes.h"
#include "platform/core/file_replace.h"
#include "support/temp_folder.h"

namespace tarvel {
namespace {

// Joins with CR LF whatever breaks the file used, so expected lists end in CR LF even for a file
// with bare LF.
std::string Lines(const TStringList& list) { return list.Text(); }

class IniTest : public testing::Test {
 protected:
  // Replaces the file of an earlier call, so a test may call it again, as the loops over cases do.
  std::string Make(const std::string& text) { return folder_.Write("CONFIG.INI", text); }
  std::string Content() const { return test::TTempFolder::Read(folder_.File("CONFIG.INI")); }
  // Every name in the folder: a failed write must leave no temporary file behind.
  int FileCount() const {
    // Counts folders as well as files, which the test with a folder in the file's place depends
    // on.
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.Path())) ++n;
    return n;
  }

  test::TTempFolder folder_;
};

TEST_F(IniTest, ReadsIgnoreCaseTrimBlanksAndOnePairOfQuotes) {
  // Blanks around a value are trimmed before the quotes come off, so blanks inside quotes survive.
  // Quotes of two different kinds are no pair and stay in the value.
  TIniFile ini(Make("[Graphic]\r\n  Width = 1024  \r\nName=\"  spaced \"\r\nQ='x'\r\nOdd=\"a'\r\n"));
  EXPECT_EQ(ini.ReadInteger("GRAPHIC", "width", 800), 1024);
  EXPECT_EQ(ini.ReadString("graphic", "NAME", ""), "  spaced ");
  EXPECT_EQ(ini.ReadString("Graphic", "Q", ""), "x");
  EXPECT_EQ(ini.ReadString("Graphic", "Odd", ""), "\"a'");
  EXPECT_EQ(ini.ReadString("Graphic", "Missing", "dflt"), "dflt");
  // Width exists only in another section; a lookup does not stray beyond the one asked for.
  EXPECT_EQ(ini.ReadString("MIDI", "Width", "none"), "none");
}

TEST_F(IniTest, MissingFileReadsDefaultsAndTheFirstWriteCreatesIt) {
  TIniFile ini(folder_.File("CONFIG.INI"));
  EXPECT_FALSE(ini.SectionExists("Graphic"));
  EXPECT_TRUE(ini.ReadBool("Graphic", "VBlank", true));
  ini.WriteBool("Graphic", "FullScreen", false);
  ini.WriteInteger("Graphic", "Width", 800);
  ini.WriteBool("MIDI", "PlayMIDI", true);
  // A new file gets CR LF breaks and booleans as 0 or 1. A blank line is put before the second
  // section, but not at the top of the file.
  EXPECT_EQ(Content(), "[Graphic]\r\nFullScreen=0\r\nWidth=800\r\n\r\n[MIDI]\r\nPlayMIDI=1\r\n");
}

TEST_F(IniTest, IntegersAndBooleansFallBackToTheDefaultWhenUnreadable) {
  struct Case {
    const char* value;
    int integer;  // ReadInteger default 5
    bool flag;    // ReadBool default true
  };
  // A boolean is read as an integer and is true for anything but 0, so -1 and 2 are true.
  // Hexadecimal is accepted as $10 (16) or 0x1F (31). Text that is no integer, or one too large
  // for int, gives the default: "false" therefore reads as true here. Quotes are taken off first,
  // so a quoted 0 is 0.
  const Case cases[] = {
      {"0", 0, false},   {"1", 1, true},      {"2", 2, true},     {"-1", -1, true},
      {"$10", 16, true}, {"0x1F", 31, true},  {"", 5, true},      {"yes", 5, true},
      {"false", 5, true}, {"1.5", 5, true},   {"99999999999", 5, true}, {"\"0\"", 0, false},
  };
  for (const Case& c : cases) {
    TIniFile ini(Make(std::string("[S]\nK=") + c.value + "\n"));
    EXPECT_EQ(ini.ReadInteger("S", "K", 5), c.integer) << c.value;
    EXPECT_EQ(ini.ReadBool("S", "K", true), c.flag) << c.value;
  }
}

TEST_F(IniTest, WritingAKeyKeepsEverythingElseOfTheFile) {
  const std::string before =
      "; written by hand\r\n"
      "stray line before any section\r\n"
      "\r\n"
      "[Graphic]\r\n"
      "  WIDTH = 640\r\n"
      "; a comment inside\r\n"
      "Height=480\r\n"
      "\r\n"
      "[Other]\r\n"
      "x=\xE8\x9A\r\n"
      "not a key\r\n";
  TIniFile ini(Make(before));
  ini.WriteInteger("graphic", "Width", 1024);
  std::string expected = before;
  // The 13 characters are the whole old line without its break. Everything up to the equals sign
  // keeps its indent and spelling, and everything after it is replaced, so the blank before 640
  // goes too.
  expected.replace(expected.find("  WIDTH = 640"), 13, "  WIDTH =1024");
  EXPECT_EQ(Content(), expected);
  EXPECT_EQ(ini.ReadInteger("Graphic", "Width", 0), 1024);

  // A new key goes to the end of its section, before the blank line that ends it.
  ini.WriteBool("Graphic", "VBlank", true);
  // 12 is the length of "Height=480" with its CR LF, so the new line lands directly behind it.
  expected.replace(expected.find("Height=480\r\n") + 12, 0, "VBlank=1\r\n");
  EXPECT_EQ(Content(), expected);
}

TEST_F(IniTest, LineBreaksOfTheFileAreKept) {
  TIniFile ini(Make("[A]\nk=1\n"));
  ini.WriteString("A", "j", "2");
  // Added lines, and the blank line before a new section, use the break found in the file, here a
  // bare LF.
  ini.WriteString("B", "k", "3");
  EXPECT_EQ(Content(), "[A]\nk=1\nj=2\n\n[B]\nk=3\n");
  // The last line has no break. One must be added before the new key, or the file would read
  // "k=1j=2".
  TIniFile noEnd(Make("[A]\r\nk=1"));
  noEnd.WriteString("A", "j", "2");
  EXPECT_EQ(Content(), "[A]\r\nk=1\r\nj=2\r\n");
}

TEST_F(IniTest, TheFirstSectionAndKeyOfAName) {
  TIniFile ini(Make("[S]\nk=first\nK=second\n[s]\nk=third\nz=1\n"));
  EXPECT_EQ(ini.ReadString("S", "k", ""), "first");
  // z stands only in the second [s], which is not merged into the first, so the default comes
  // back. The listing calls below skip the repeated section and key in the same way.
  EXPECT_EQ(ini.ReadString("S", "z", "none"), "none");
  TStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(Lines(sections), "S\r\n");
  TStringList keys;
  ini.ReadSection("s", keys);
  EXPECT_EQ(Lines(keys), "k\r\n");
  TStringList values;
  ini.ReadSectionValues("S", values);
  EXPECT_EQ(Lines(values), "k=first\r\n");
}

TEST_F(IniTest, EraseSectionAndDeleteKey) {
  TIniFile ini(Make("[A]\r\na=1\r\nb=2\r\n[B]\r\nc=3\r\n[a]\r\nd=4\r\n"));
  ini.DeleteKey("A", "A");
  EXPECT_FALSE(ini.ValueExists("A", "a"));
  EXPECT_TRUE(ini.ValueExists("A", "b"));
  // Erasing goes further than reading: both [A] and [a] disappear, not just the first section of
  // that name.
  ini.EraseSection("a");
  EXPECT_EQ(Content(), "[B]\r\nc=3\r\n");
  const std::string unchanged = Content();
  // Erasing or deleting something absent neither raises nor alters the file.
  ini.EraseSection("None");
  ini.DeleteKey("B", "none");
  EXPECT_EQ(Content(), unchanged);
}

TEST_F(IniTest, NamesAndValuesTheFormatCannotHoldAreRefused) {
  TIniFile ini(Make("[A]\r\nk=1\r\n"));
  const std::string before = Content();
  // Written as they are, these would read back as something else: a break in a key or value starts
  // a new line, so "1\r\n[Evil]" would open a section, and "A]" would close its header early. An
  // empty section or a blank key is refused too. The checks come before the write, so the file
  // stays as it was.
  EXPECT_THROW(ini.WriteString("A", "k=2\r\nx", "1"), EIniFileException);
  EXPECT_THROW(ini.WriteString("A", "k", "1\r\n[Evil]"), EIniFileException);
  EXPECT_THROW(ini.WriteString("A]", "k", "1"), EIniFileException);
  EXPECT_THROW(ini.WriteString("", "k", "1"), EIniFileException);
  EXPECT_THROW(ini.WriteString("A", " ", "1"), EIniFileException);
  EXPECT_EQ(Content(), before);
}

TEST_F(IniTest, GarbageBytesReadAsDefaultsAndAreKeptByAWrite) {
  const char raw[] = "\xFF\xFE[\0\x01=\x80\r\r\n===\n[\n]]\n\0\0\0";
  // The explicit length keeps the zero bytes inside the text; the 1 taken off is the literal's own
  // terminator.
  const std::string garbage(raw, sizeof raw - 1);
  TIniFile ini(Make(garbage));
  EXPECT_EQ(ini.ReadInteger("Graphic", "Width", 800), 800);
  ini.WriteInteger("Graphic", "Width", 1024);
  const std::string after = Content();
  // Compares only the front part, since the new section and key are added behind the old bytes.
  EXPECT_EQ(after.substr(0, garbage.size()), garbage);
  EXPECT_EQ(ini.ReadInteger("Graphic", "Width", 800), 1024);
}

TEST_F(IniTest, DepthWrittenAsBitsIsNotReadAsBitCount) {
  TIniFile ini(Make("[Graphic]\r\nBits=16\r\n"));
  // The whole key name must match; a key that merely begins alike does not count, so the default
  // is returned.
  EXPECT_EQ(ini.ReadInteger("Graphic", "BitCount", 32), 32);
}

// A disk that fills up after the first bytes of a write.
class TFullDisk : public TFileWriter {
 public:
  bool WriteAll(int fd, const char* data, size_t size) override {
    if (size > 3) TFileWriter::WriteAll(fd, data, 3);
    errno = ENOSPC;
    return false;
  }
};

// Counts the renames that replace a file.
class TCountingWriter : public TFileWriter {
 public:
  int Rename(const std::string& from, const std::string& to) override {
    ++renames;
    return TFileWriter::Rename(from, to);
  }
  int renames = 0;
};

TEST_F(IniTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  const std::string before = "[Graphic]\r\nWidth=640\r\n";
  Make(before);
  TIniFile ini(folder_.File("CONFIG.INI"));
  TFullDisk disk;
  ini.SetFileWriter(&disk);
  try {
    ini.WriteInteger("Graphic", "Width", 1024);
    FAIL() << "the write reported success";
  } catch (const EIniFileException& e) {
    EXPECT_NE(std::string(e.what()).find("Unable to write to "), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos);
  }
  EXPECT_EQ(Content(), before);
  EXPECT_EQ(FileCount(), 1);
}

TEST_F(IniTest, AFileThatCannotBeReplacedRaisesAndLeavesNoTemporaryFile) {
  std::filesystem::create_directory(folder_.File("CONFIG.INI"));  // a folder in the way
  TIniFile ini(folder_.File("CONFIG.INI"));
  // A folder under the file's name reads like a missing file and gives the default; only the write
  // raises.
  EXPECT_EQ(ini.ReadInteger("Graphic", "Width", 800), 800);
  EXPECT_THROW(ini.WriteInteger("Graphic", "Width", 1024), EIniFileException);
  EXPECT_EQ(FileCount(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(folder_.File("CONFIG.INI")));
}

TEST_F(IniTest, AReadOnlyFolderRaisesAndKeepsTheFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const std::string before = "[A]\r\nk=1\r\n";
  Make(before);
  ::chmod(folder_.Path().c_str(), 0555);
  TIniFile ini(folder_.File("CONFIG.INI"));
  // Without write permission on the folder no new file can be made in it. An EXPECT lets the test
  // run on after a failure, so the permission is restored in any case and the folder can be
  // cleaned up.
  EXPECT_THROW(ini.WriteString("A", "k", "2"), EIniFileException);
  ::chmod(folder_.Path().c_str(), 0755);
  EXPECT_EQ(Content(), before);
}

TEST_F(IniTest, TheFileKeepsItsPermissions) {
  Make("[A]\r\n");
  ::chmod(folder_.File("CONFIG.INI").c_str(), 0604);
  TIniFile ini(folder_.File("CONFIG.INI"));
  // A file put in place of the old one would get default permissions, so the old mode has to be
  // carried over. 0604 is unusual enough not to arise by chance.
  ini.WriteString("A", "k", "v");
  struct stat info {};
  ASSERT_EQ(::stat(folder_.File("CONFIG.INI").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0604u);
}

TEST_F(IniTest, AnUpdateWritesEverySectionInOneReplace) {
  Make("; kept\r\n[Graphic]\r\nWidth=640\r\n");
  TIniFile ini(folder_.File("CONFIG.INI"));
  TCountingWriter writer;
  ini.SetFileWriter(&writer);
  ini.BeginUpdate();
  ini.WriteInteger("Graphic", "Width", 1024);
  ini.WriteBool("Graphic", "VBlank", false);
  ini.WriteString("Game", "ComputerMoves", "instant");
  ini.WriteInteger("MIDI", "Volume", 40);
  // Reads inside the update see its writes; the file does not yet.
  EXPECT_EQ(ini.ReadString("Game", "ComputerMoves", ""), "instant");
  EXPECT_EQ(Content(), "; kept\r\n[Graphic]\r\nWidth=640\r\n");
  ini.EndUpdate();
  EXPECT_EQ(writer.renames, 1);
  EXPECT_EQ(Content(), "; kept\r\n[Graphic]\r\nWidth=1024\r\nVBlank=0\r\n\r\n[Game]\r\nComputerMoves=instant\r\n"
                       "\r\n[MIDI]\r\nVolume=40\r\n");
  // The same values again: the file holds them already, nothing is written.
  ini.BeginUpdate();
  ini.WriteInteger("Graphic", "Width", 1024);
  ini.EndUpdate();
  EXPECT_EQ(writer.renames, 1);
  // A cancelled update leaves the file alone.
  ini.BeginUpdate();
  ini.WriteInteger("Graphic", "Width", 1);
  ini.CancelUpdate();
  EXPECT_EQ(ini.ReadInteger("Graphic", "Width", 0), 1024);
  EXPECT_EQ(writer.renames, 1);
}

TEST_F(IniTest, TemporaryFilesLeftByAnEarlierWriteGoAtTheNextWrite) {
  Make("[A]\r\nk=1\r\n");
  folder_.Write("CONFIG.INI.tmp-a1B2c3", "[A]\r\nk=");  // a write killed before its rename
  folder_.Write("CONFIG.INI.tmp-notours", "x");         // not a name such a write makes
  folder_.Write("OTHER.INI.tmp-a1B2c3", "x");           // another file's
  TIniFile ini(folder_.File("CONFIG.INI"));
  ini.WriteString("A", "k", "2");
  EXPECT_FALSE(std::filesystem::exists(folder_.File("CONFIG.INI.tmp-a1B2c3")));
  EXPECT_TRUE(std::filesystem::exists(folder_.File("CONFIG.INI.tmp-notours")));
  EXPECT_TRUE(std::filesystem::exists(folder_.File("OTHER.INI.tmp-a1B2c3")));
  EXPECT_EQ(FileCount(), 3);
  EXPECT_EQ(Content(), "[A]\r\nk=2\r\n");
}

TEST_F(IniTest, AnUpdateThatChangesNothingStillRemovesWhatAKilledWriteLeft) {
  Make("[A]\r\nk=1\r\n");
  folder_.Write("CONFIG.INI.tmp-a1B2c3", "[A]\r\nk=");  // a write killed before its rename
  TIniFile ini(folder_.File("CONFIG.INI"));
  ini.BeginUpdate();
  ini.WriteString("A", "k", "1");  // what the file holds already
  ini.EndUpdate();
  EXPECT_FALSE(std::filesystem::exists(folder_.File("CONFIG.INI.tmp-a1B2c3")));
  EXPECT_EQ(FileCount(), 1);
  EXPECT_EQ(Content(), "[A]\r\nk=1\r\n");
}

TEST_F(IniTest, OnlyARegularFileIsReadAndAReadOnlyOneIsNotReplaced) {
  // A FIFO with no writer: reading must not wait for one.
  ASSERT_EQ(::mkfifo(folder_.File("CONFIG.INI").c_str(), 0644), 0);
  TIniFile fifo(folder_.File("CONFIG.INI"));
  EXPECT_EQ(fifo.ReadInteger("Graphic", "Width", 800), 800);
  EXPECT_THROW(fifo.WriteInteger("Graphic", "Width", 1024), EIniFileException);
  std::filesystem::remove(folder_.File("CONFIG.INI"));

  const std::string before = "[A]\r\nk=1\r\n";
  Make(before);
  ::chmod(folder_.File("CONFIG.INI").c_str(), 0444);
  TIniFile readOnly(folder_.File("CONFIG.INI"));
  EXPECT_EQ(readOnly.ReadInteger("A", "k", 0), 1);
  try {
    readOnly.WriteString("A", "k", "2");
    FAIL() << "a read-only file was replaced";
  } catch (const EIniFileException& e) {
    EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Content(), before);
  EXPECT_EQ(FileCount(), 1);
}

TEST_F(IniTest, ASeedFileIsReadUntilTheFileExistsAndStartsItsFirstWrite) {
  const std::string seed = folder_.Write("old/CONFIG.INI", "[A]\r\nk=1\r\nkept=yes\r\n");
  TIniFile ini(folder_.File("CONFIG.INI"));
  ini.SetSeedFile(seed);
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
  ini.WriteString("A", "k", "2");
  EXPECT_EQ(Content(), "[A]\r\nk=2\r\nkept=yes\r\n");
  EXPECT_EQ(test::TTempFolder::Read(seed), "[A]\r\nk=1\r\nkept=yes\r\n");
}

TEST_F(IniTest, SystemNameIsResolvedIgnoringCase) {
  folder_.Write("config.ini", "[A]\r\nk=7\r\n");
  TIniFile ini((folder_.Path() / "CONFIG.INI").string());
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 7);
  // Reports the name as it was given, not the lower-case one found on disk.
  EXPECT_EQ(ini.FileName(), (folder_.Path() / "CONFIG.INI").string());
}

}  // namespace
}  // namespace tarvel
