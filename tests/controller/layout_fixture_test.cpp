// A layout written by another implementation of the format, read value by value: the
// header strings, each window's and control's image and the controls' part lists. The
// events of the scan, nested by property path, must hold what the fixture's .expect.json
// says about names, classes, part lists and properties.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "controller/component_reader.h"
#include "controller/stream_values.h"
#include "platform/core/stream.h"
#include "support/json_subset.h"

namespace tarvel::test {
namespace {

using json = nlohmann::ordered_json;

std::string FixturePath(const std::string& name) {
  return std::string(T3_SOURCE_DIR) + "/tests/fixtures/streams/" + name;
}

// One value of any kind as JSON; lists as arrays, sets as arrays of names.
json ScanValue(TValueReader& values, int depth = 0) {
  const TValueType type = values.ReadValueType();
  switch (type) {
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
      return values.ReadIntegerOfType(type);
    case TValueType::vaString:
    case TValueType::vaLString:
      return values.ReadStringOfType(type);
    case TValueType::vaIdent: return values.ReadStr();
    case TValueType::vaFalse: return false;
    case TValueType::vaTrue: return true;
    case TValueType::vaSet: {
      json members = json::array();
      for (std::string m = values.ReadStr(); !m.empty(); m = values.ReadStr()) members.push_back(m);
      return members;
    }
    case TValueType::vaList: {
      json items = json::array();
      while (!values.EndOfList()) items.push_back(ScanValue(values, depth + 1));
      return items;
    }
    default:
      values.SkipValueOfType(type, depth);
      return nullptr;
  }
}

// Puts a value at a dotted path; "X.Strings" (a string list) becomes X itself.
void PutAt(json& properties, const std::string& path, json value) {
  json* node = &properties;
  size_t start = 0;
  for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
    const std::string step = path.substr(start, dot - start);
    start = dot + 1;
    if (path.substr(start) == "Strings") {
      (*node)[step] = std::move(value);
      return;
    }
    node = &(*node)[step];
  }
  (*node)[path.substr(start)] = std::move(value);
}

// One component image: {"name", "class", "properties"}.
json ScanImage(TValueReader& values) {
  char signature[4];
  values.ReadBytes(signature, 4);
  EXPECT_EQ(std::string(signature, 4), "TPF0");
  if ((values.PeekByte() & 0xF0) == 0xF0 && (values.ReadByte() & 2) != 0) values.ReadInteger();
  json image = json::object();
  image["class"] = values.ReadStr();
  image["name"] = values.ReadStr();
  json properties = json::object();
  while (!values.EndOfList()) {
    const std::string path = values.ReadStr();
    PutAt(properties, path, ScanValue(values));
  }
  EXPECT_TRUE(values.EndOfList()) << "no child components";
  image["properties"] = std::move(properties);
  return image;
}

json ScanControl(TValueReader& values) {
  json control = ScanImage(values);
  json parts = json::array();
  const int32_t count = values.ReadInt32();
  for (int32_t i = 0; i < count; ++i) parts.push_back(ScanControl(values));
  control["parts"] = std::move(parts);
  return control;
}

TEST(LayoutFixtureTest, ScanFindsWhatTheExpectationNames) {
  TMemoryStream stream;
  stream.LoadFromFile(FixturePath("small_layout.vwp"));
  TComponentReader reader(stream);
  TValueReader& values = reader.Values();

  json layout = {{"kind", "layout"}};
  values.ReadInt32();
  const int32_t windowCount = values.ReadInt32();
  reader.ReadStringValue();
  layout["name"] = reader.ReadStringValue();
  const std::string imageName = reader.ReadStringValue();
  const std::string soundName = reader.ReadStringValue();
  layout["imageLibrary"] = {{"name", imageName}, {"folder", reader.ReadStringValue()}};
  layout["soundLibrary"] = {{"name", soundName}, {"folder", reader.ReadStringValue()}};
  values.ReadByte();
  json windows = json::array();
  for (int32_t w = 0; w < windowCount; ++w) {
    json window = ScanImage(values);
    json controls = json::array();
    const int32_t count = values.ReadInt32();
    for (int32_t c = 0; c < count; ++c) controls.push_back(ScanControl(values));
    window["controls"] = std::move(controls);
    windows.push_back(std::move(window));
  }
  layout["windows"] = std::move(windows);
  EXPECT_EQ(stream.Position(), stream.Size());

  std::ifstream in(FixturePath("small_layout.expect.json"));
  const json expected = json::parse(in);
  EXPECT_EQ(JsonSubsetDifference(expected, layout), "");
  // A few values the expectation leaves out, as the other implementation wrote them.
  const json& button = layout["windows"][0]["controls"][0]["properties"];
  EXPECT_EQ(button["Font"]["Charset"], "DEFAULT_CHARSET");
  EXPECT_EQ(button["Font"]["Style"], json::array({"fsBold"}));
  EXPECT_EQ(button["Font"]["Height"], -16);
}

}  // namespace
}  // namespace tarvel::test
