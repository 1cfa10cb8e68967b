// The component writer: the smallest value kinds, defaults left out, and round trips
// through the reader; and the JSON of an object's properties.
#include "controller/component_writer.h"

#include <gtest/gtest.h>

#include "controller/component_json.h"
#include "controller/component_reader.h"
#include "controller/stand_ins.h"
#include "platform/core/errors.h"

namespace tarvel::test {
namespace {

// Checks the writing side in two ways: by comparing exact bytes, and by reading the written stream
// back with TComponentReader. TValueWriter is tested on single values, TComponentWriter on whole
// images with and without a resource header. PropertiesToJson has a test of its own and also
// serves as the measure of equality in the round trip. Writing leaves the stream at its end, so it
// must be set back to 0 before reading.
class ComponentWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterStandIns(); }
};

// The first byte is the kind: 02, 03 and 04 stand for signed integers of one, two and four bytes,
// low byte first. 128 needs two bytes, 80 00, because 80 alone means -128.
TEST_F(ComponentWriterTest, IntegersTakeTheSmallestKindStringsTheirKindByLength) {
  struct Case {
    int64_t value;
    std::string bytes;
  };
  // Rows with a zero byte give their length, as the literal would otherwise end at the zero.
  const std::vector<Case> ints = {
      {0, std::string("\x02\x00", 2)},          {-128, "\x02\x80"},
      {127, "\x02\x7F"},                        {128, std::string("\x03\x80\x00", 3)},
      {-129, "\x03\x7F\xFF"},                   {32767, "\x03\xFF\x7F"},
      {32768, std::string("\x04\x00\x80\x00\x00", 5)}, {-32769, "\x04\xFF\x7F\xFF\xFF"},
  };
  for (const Case& c : ints) {
    TMemoryStream stream;
    TValueWriter(stream).WriteInteger(c.value);
    EXPECT_EQ(Bytes(stream), c.bytes) << c.value;
  }
  TMemoryStream stream;
  TValueWriter writer(stream);
  writer.WriteString(std::string(255, 'a'));
  writer.WriteString(std::string(256, 'b'));
  const std::string bytes = Bytes(stream);
  EXPECT_EQ(bytes.substr(0, 2), "\x06\xFF");
  // The first string takes 2 + 255 = 257 bytes, so the second starts at offset 257: kind 0C, then
  // 256 as 00 01 00 00.
  EXPECT_EQ(bytes.substr(257, 5), std::string("\x0C\x00\x01\x00\x00", 5));
  EXPECT_EQ(bytes.size(), 257u + 5u + 256u);
}

TEST_F(ComponentWriterTest, DefaultsAreLeftOutOtherValuesWrittenByName) {
  TStandIn object(nullptr);
  object.SetName("Obj");
  object.SetLeft(300);
  object.Color = clNavy;
  object.Font.Style = fsBold;
  TMemoryStream stream;
  TComponentWriter(stream).WriteComponent(object);
  const std::string bytes = Bytes(stream);
  std::string expected = "TPF0";
  expected += "\x08TStandIn";
  expected += "\x03Obj";
  // 300 is 0x012C, so it is stored as 2C 01.
  expected += "\x04Left\x03\x2C\x01";
  // The literal is split because a hex escape takes in each hex digit that follows, and the C of
  // Color would become part of it.
  expected += "\x05" "Color\x07\x06" "clNavy";
  expected += "\x0A" "Font.Style\x0B\x06" "fsBold";
  // An empty member name ends the set. It is added as a character, since appending the literal
  // "\0" would add nothing.
  expected += '\0';
  // Blob is written even when empty, as its kind byte and a four-byte length of zero.
  expected += "\x04" "Blob\x0A";
  expected += std::string(4, '\0');
  // One zero ends the properties, the other the list of children.
  expected += std::string(2, '\0');
  EXPECT_EQ(bytes, expected);
}

TEST_F(ComponentWriterTest, RoundTripGivesTheSameProperties) {
  TStandIn source(nullptr);
  source.SetName("Source");
  source.SetLeft(-70000);
  source.SetVisible(false);
  source.SetCaption(std::string(400, 'q'));
  source.SetKind(skImage);
  source.Color = clBtnFace;
  source.Options = 0b110;
  source.Font.Name = "Arial";
  source.Font.Charset = 238;
  source.Font.Height = -16;
  source.Decor.StartColor = 0x00ABCDEF;
  source.Decor.Font.Pitch = TFontPitch::fpVariable;
  source.Lines.Add("a");
  source.Lines.Add("");
  source.Blob = {1, 2, 3};
  auto* item = static_cast<TStandItem*>(source.Items.Add());
  item->Value = 1000;
  item->Label = "entry";
  item->Lines.Add("line");
  item->Blob = {9};
  // An entry with nothing but default values must still be written, or the count below would be 1.
  source.Items.Add();

  TMemoryStream stream;
  TComponentWriter(stream).WriteComponent(source);
  stream.SetPosition(0);
  TStandIn copy(nullptr);
  TComponentReader(stream).ReadRootInto(copy);
  EXPECT_EQ(copy.Name(), "Source");
  // Compares the values in one step, but component references do not show up in the JSON and so
  // are not covered.
  EXPECT_EQ(PropertiesToJson(copy), PropertiesToJson(source));
  EXPECT_EQ(copy.Items.Count(), 2);
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST_F(ComponentWriterTest, ResourceRoundTrip) {
  TStandIn source(nullptr);
  source.SetName("Wrapped");
  source.SetLeft(5);
  TMemoryStream stream;
  TComponentWriter(stream).WriteResource(source, std::string(100, 'N'));
  const std::string bytes = Bytes(stream);
  EXPECT_EQ(bytes.substr(0, 3), std::string("\xFF\x0A\x00", 3));
  EXPECT_EQ(bytes[3 + 75], '\0');  // the name is cut to 75 bytes
  // Three fixed bytes, 75 of the name, its zero and six more put the signature at offset 85.
  EXPECT_EQ(bytes.substr(3 + 76 + 6, 4), "TPF0");
  stream.SetPosition(0);
  TStandIn copy(nullptr);
  TComponentReader(stream).ReadResourceInto(copy);
  EXPECT_EQ(copy.Left(), 5);
}

// The JSON also holds default values and the read-only ControlClass. Buddy is set here to show
// that a reference is left out even when it points somewhere.
TEST_F(ComponentWriterTest, JsonShowsEveryPropertyAncestorFirst) {
  TStandIn object(nullptr);
  object.Options = 0b101;
  object.Lines.Add("x");
  TComponent other(nullptr);
  object.SetBuddy(&other);
  // The ordered type keeps keys in the order of insertion; the plain one would sort them.
  const nlohmann::ordered_json json = PropertiesToJson(object);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"ControlClass", "Left", "Visible", "Caption", "Kind", "Color", "Options",
                                            "Wide", "Font", "Decor", "Lines", "Items", "Blob"}));
  EXPECT_EQ(json["Kind"], "skColor");
  EXPECT_EQ(json["Color"], clBtnFace);
  EXPECT_EQ(json["Options"], nlohmann::ordered_json::array({"soA", "soC"}));
  EXPECT_EQ(json["Lines"], nlohmann::ordered_json::array({"x"}));
  EXPECT_EQ(json["Font"]["Style"], nlohmann::ordered_json::array());
  EXPECT_EQ(json["Font"]["Pitch"], "fpDefault");
  EXPECT_EQ(json["Decor"]["StartColor"], 8388608);
  EXPECT_EQ(json["Decor"]["Font"]["Name"], "MS Sans Serif");
  EXPECT_FALSE(json.contains("Buddy"));
}

}  // namespace
}  // namespace tarvel::test
