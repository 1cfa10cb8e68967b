// The text list and MIDI list files: the fixtures written by another implementation,
// the edge cases of their texts and bytes, loading errors, and writer round trips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "controller/image_builder.h"
#include "lists/list_json.h"
#include "lists/midi_list.h"
#include "lists/text_list.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "support/json_subset.h"

namespace tarvel::test {
namespace {

using json = nlohmann::ordered_json;

// Loads text and MIDI lists from fixture files or from streams built in memory, and compares the
// entries, or the exact error text and the number of entries left. TextFile puts a stream together
// from the fixed header, the component and its collection, and Load writes such data to a memory
// stream, rewinds it and reads it into a collection. Tests of damaged data change single bytes or
// build a wrong entry with the same builder. The round trips save one list, rewind the stream and
// load it into a second list for comparison.
std::string FixturePath(const std::string& name) {
  return std::string(T3_SOURCE_DIR) + "/tests/fixtures/streams/" + name;
}

json LoadJson(const std::string& name) {
  std::ifstream in(FixturePath(name));
  // If the fixture cannot be opened there is nothing to parse, and parse throws instead of
  // returning an empty value.
  return json::parse(in);
}

// The lengths 3 and 7 are given because both pieces contain zero bytes, at which a plain literal
// would be cut off.
const std::string kHeader = std::string("\xFF\x0A\x00", 3) + "TTEXTCOLLECTIONCOMPONENT" +
                            std::string("\x00\x30\x10\x00\x00\x00\x00", 7);

// A text list file from entries given as (name, raw text data).
std::string TextFile(const std::vector<std::pair<std::string, std::string>>& entries) {
  TImageBuilder b;
  // The calls follow the order of the bytes in the file, so they cannot be rearranged.
  b.Raw(kHeader).Begin("TTextCollectionComponent", "TextList").Name("List").Type(TValueType::vaCollection);
  for (const auto& [name, text] : entries) {
    b.Type(TValueType::vaList).Name("Name").Str(name).Name("Text.Textdata").Binary(text).End();
  }
  // End closes the collection, as the End in the loop closes one entry; Finish then closes the
  // component.
  return b.End().Finish().Data();
}

void Load(TTextCollection& texts, const std::string& data) {
  TMemoryStream stream;
  stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  // Writing leaves the position at the end, where a load would find no data.
  stream.SetPosition(0);
  texts.LoadFromStream(stream);
}

std::vector<std::string> LinesOf(const TTextCollectionItem* item) {
  std::vector<std::string> lines;
  for (int i = 0; i < item->Text()->Lines().Count(); ++i) lines.push_back(item->Text()->Lines().Strings(i));
  return lines;
}

TEST(TextListTest, FixtureHoldsWhatItsExpectationSays) {
  TTextList list(nullptr);
  list.Items().LoadFromFile(FixturePath("small_texts.vtx"));
  // An empty string means that no difference was found; otherwise the failure prints the
  // difference.
  EXPECT_EQ(JsonSubsetDifference(LoadJson("small_texts.expect.json"), TextListToJson(list.Items())), "");
}

TEST(TextListTest, LineEndingsAndEmptyTexts) {
  struct Case {
    const char* what;
    std::string data;
    std::vector<std::string> lines;
  };
  // A final line break ends the last line and does not begin an empty one, while breaks before it
  // count as lines of their own. The zero-byte text needs its length of 11, or the literal would
  // already end at the zero.
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"no final line break", "one\r\ntwo", {"one", "two"}},
      {"lone LF", "one\ntwo\n", {"one", "two"}},
      {"lone CR", "one\rtwo\r", {"one", "two"}},
      {"empty lines kept", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"zero byte ends the text", std::string("one\r\nt\0wo\r\n", 11), {"one", "t"}},
  };
  TTextList list(nullptr);
  std::vector<std::pair<std::string, std::string>> entries;
  // All texts go into one file, so a text that ends early must not disturb the entry after it.
  for (const Case& c : cases) entries.emplace_back(c.what, c.data);
  Load(list.Items(), TextFile(entries));
  ASSERT_EQ(list.Items().Count(), static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(LinesOf(list.Items().Items(static_cast<int>(i))), cases[i].lines) << cases[i].what;
  }
}

TEST(TextListTest, FindIgnoresCaseAndPrefersTheLaterDuplicate) {
  TTextList list(nullptr);
  Load(list.Items(), TextFile({{"PLY_INGAME", "first\r\n"}, {"PLY_MAINMENU", "menu"}, {"PLY_INGAME", "second\r\n"}}));
  const TTextCollectionItem* found = list.Items().Find("ply_ingame");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(LinesOf(found), std::vector<std::string>{"second"});
  // The two entries of that name have indexes 0 and 2, and the later one is found.
  EXPECT_EQ(found->Index(), 2);
  EXPECT_EQ(list.Items().Find("PLY_NOWHERE"), nullptr);
}

TEST(TextListTest, SecondLoadReplacesAllEntries) {
  TTextList list(nullptr);
  Load(list.Items(), TextFile({{"A", "a"}, {"B", "b"}}));
  Load(list.Items(), TextFile({{"C", "c"}}));
  ASSERT_EQ(list.Items().Count(), 1);
  EXPECT_EQ(list.Items().Find("A"), nullptr);
  // Index 0 shows that the positions start again with the second load.
  EXPECT_EQ(list.Items().Find("c")->Index(), 0);
}

TEST(TextListTest, MissingFileChangesNothing) {
  TTextList list(nullptr);
  Load(list.Items(), TextFile({{"A", "a"}}));
  try {
    list.Items().LoadFromFile("/nonexistent/folder/texts.vtx");
    FAIL() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_STREQ(e.what(), "Cannot open file /nonexistent/folder/texts.vtx");
  }
  // Opening fails before the list is touched, unlike a bad header, which empties it.
  EXPECT_EQ(list.Items().Count(), 1);
}

TEST(TextListTest, BadHeaderOrSignatureEmptiesTheList) {
  const std::string good = TextFile({{"A", "a"}});
  std::string badMarker = good;
  badMarker[0] = '\xFE';
  std::string badType = good;
  badType[1] = '\x0B';
  std::string badSignature = good;
  // The first byte after the header belongs to the signature.
  badSignature[kHeader.size()] = 'X';
  for (const std::string& data : {badMarker, badType, badSignature}) {
    TTextList list(nullptr);
    // A good entry is loaded first, so that the count of 0 below proves the list was emptied and
    // not just never filled.
    Load(list.Items(), good);
    try {
      Load(list.Items(), data);
      // Records the failure without leaving the test, so the remaining variants are still tried.
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Invalid stream format");
    }
    EXPECT_EQ(list.Items().Count(), 0);
  }
}

TEST(TextListTest, PropertyErrorKeepsTheEntriesBeforeIt) {
  TImageBuilder b;
  b.Raw(kHeader).Begin("TTextCollectionComponent", "TextList").Name("List").Type(TValueType::vaCollection);
  b.Type(TValueType::vaList).Name("Name").Str("ok").Name("Text.Textdata").Binary("kept").End();
  // Name is given an integer where a string belongs.
  b.Type(TValueType::vaList).Name("Name").Int(5).End();
  b.End().Finish();
  TTextList list(nullptr);
  try {
    Load(list.Items(), b.Data());
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Error reading TextList.List: Error reading TTextCollectionItem.Name: Invalid property value");
  }
  // The second entry counts as well: it was added before its property failed.
  ASSERT_EQ(list.Items().Count(), 2);
  EXPECT_EQ(LinesOf(list.Items().Find("ok")), std::vector<std::string>{"kept"});
}

TEST(TextListTest, AnEntryThatIsNotAListIsAValueOfTheWrongKind) {
  // The fixture's second entry begins with a string marker instead of a list marker.
  TTextList list(nullptr);
  try {
    list.Items().LoadFromFile(FixturePath("texts_entry_not_a_list.vtx"));
    FAIL() << "no error";
  } catch (const EReadError& e) {
    // The message names no entry property, because reading fails at the marker in front of the
    // entry. For the same reason no second item has been added.
    EXPECT_STREQ(e.what(), "Error reading TextList.List: Invalid property value");
  }
  ASSERT_EQ(list.Items().Count(), 1);
  EXPECT_EQ(LinesOf(list.Items().Find("A")), std::vector<std::string>{"one"});
}

TEST(TextListTest, UnknownEntryPropertyIsReported) {
  TImageBuilder b;
  b.Raw(kHeader).Begin("TTextCollectionComponent", "TextList").Name("List").Type(TValueType::vaCollection);
  b.Type(TValueType::vaList).Name("Title").Str("x").End().End().Finish();
  TTextList list(nullptr);
  try {
    Load(list.Items(), b.Data());
    FAIL() << "no error";
  } catch (const EReadError& e) {
    // An unknown property stops the load with an error; it is not skipped.
    EXPECT_STREQ(e.what(), "Error reading TextList.List: Error reading TTextCollectionItem.Title: Property does not exist");
  }
}

TEST(TextListTest, WriterRoundTrip) {
  TTextList source(nullptr);
  auto* a = static_cast<TTextCollectionItem*>(source.Items().Add());
  a->SetName("PLY_MAINMENU");
  a->Text()->Lines().Add("Song one");
  a->Text()->Lines().Add("");
  // 300 characters are more than a length of one byte could count. The empty line before it has to
  // survive as well.
  a->Text()->Lines().Add(std::string(300, 'w'));
  auto* b = static_cast<TTextCollectionItem*>(source.Items().Add());
  // The literal is split because e is a hexadecimal digit and would otherwise be read as part of
  // the escape.
  b->SetName("\xC8" "esky");  // a Windows-1250 capital C with caron
  TMemoryStream stream;
  source.Items().SaveToStream(stream);
  stream.SetPosition(0);
  TTextList copy(nullptr);
  copy.Items().LoadFromStream(stream);
  EXPECT_EQ(TextListToJson(copy.Items()), TextListToJson(source.Items()));
  // The JSON text is UTF-8, so the single byte C8 comes out as the two bytes C4 8C.
  EXPECT_EQ(TextListToJson(copy.Items())["entries"][1]["name"], "\xC4\x8C" "esky");
  EXPECT_NE(copy.Items().Find("\xE8" "ESKY"), nullptr);
}

TEST(TextListTest, SetItemsCopiesNamesAndLines) {
  TTextList source(nullptr);
  auto* a = static_cast<TTextCollectionItem*>(source.Items().Add());
  a->SetName("X");
  a->Text()->Lines().Add("line");
  TTextList copy(nullptr);
  copy.SetItems(&source.Items());
  ASSERT_NE(copy.Items().Find("x"), nullptr);
  EXPECT_EQ(LinesOf(copy.Items().Find("x")), std::vector<std::string>{"line"});
  // The entries were copied into the list's own collection, which still belongs to copy and not to
  // source.
  EXPECT_EQ(copy.Items().GetOwner(), &copy);
}

TEST(MIDIListTest, FixtureHoldsWhatItsExpectationSays) {
  TMIDList list(nullptr);
  list.Items().LoadFromFile(FixturePath("small_midi.vml"));
  EXPECT_EQ(JsonSubsetDifference(LoadJson("small_midi.expect.json"), MIDIListToJson(list.Items())), "");
  // The bytes come back exactly as stored: the first is a Standard MIDI File.
  const TMID* mid = list.Items().Find("m1")->MID();
  // The size is checked first, since the next line reads four bytes from the memory.
  ASSERT_EQ(mid->Size(), 273);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(mid->Memory()), 4), "MThd");
}

TEST(MIDIListTest, BytesRoundTripExactly) {
  TMIDList source(nullptr);
  // 70000 bytes do not fit a two-byte size, which ends at 65535.
  std::vector<uint8_t> bytes(70000);
  // The cast keeps the value modulo 256: i = 37 gives 259, stored as 3. As 7 is odd, all 256 byte
  // values occur.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  for (const char* name : {"Big", "Empty"}) {
    auto* item = static_cast<TMIDCollectionItem*>(source.Items().Add());
    item->SetName(name);
  }
  // Only the first item gets bytes; the second one tests a length of zero.
  source.Items().Items(0)->MID()->SetBytes(bytes);
  TMemoryStream stream;
  source.Items().SaveToStream(stream);
  stream.SetPosition(0);
  TMIDList copy(nullptr);
  copy.Items().LoadFromStream(stream);
  ASSERT_EQ(copy.Items().Count(), 2);
  EXPECT_EQ(copy.Items().Find("BIG")->MID()->Bytes(), bytes);
  EXPECT_EQ(copy.Items().Find("empty")->MID()->Size(), 0);
}

TEST(MIDIListTest, AssignSemantics) {
  TMID a;
  a.SetBytes({1, 2, 3});
  TMID b;
  b.Assign(&a);
  EXPECT_EQ(b.Bytes(), a.Bytes());
  // Assigning an object to itself must not clear the bytes before they are copied.
  b.Assign(&b);
  EXPECT_EQ(b.Size(), 3);
  // A null source empties the object, while a source of an unrelated class throws.
  b.Assign(nullptr);
  EXPECT_EQ(b.Size(), 0);
  TStr text;
  EXPECT_THROW(b.Assign(&text), EConvertError);

  TMIDList list(nullptr);
  auto* first = static_cast<TMIDCollectionItem*>(list.Items().Add());
  first->SetName("One");
  first->SetMID(&a);
  auto* second = static_cast<TMIDCollectionItem*>(list.Items().Add());
  second->Assign(first);
  EXPECT_EQ(second->Name(), "One");
  EXPECT_EQ(second->MID()->Bytes(), a.Bytes());
  // Assign gave second its name after first had got the same one, so the lookup finds second.
  EXPECT_EQ(list.Items().Find("one"), second);
}

}  // namespace
}  // namespace tarvel::test
