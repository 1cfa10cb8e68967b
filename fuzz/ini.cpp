// Arbitrary bytes as a configuration file: every read must give a value or its default,
// and a write must change only the key written, keeping every other value readable as it
// was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/classes.h"
#include "platform/core/inifile.h"
#include "platform/core/strings.h"

namespace {

using tarvel::TIniFile;
using tarvel::TStringList;

// A configuration file held in memory.
class TMemoryIni : public TIniFile {
 public:
  explicit TMemoryIni(std::string text) : TIniFile("CONFIG.INI"), text_(std::move(text)) {}
  const std::string& Text() const { return text_; }

 protected:
  std::string LoadText() const override { return text_; }
  void SaveText(const std::string& text) override { text_ = text; }

 private:
  std::string text_;
};

void Check(bool condition) {
  if (!condition) std::abort();
}

// Every "section / key = value" the file shows, in order.
std::string Snapshot(const TIniFile& ini, const std::string& skipSection, const std::string& skipKey) {
  std::string all;
  TStringList sections;
  ini.ReadSections(sections);
  for (int s = 0; s < sections.Count(); ++s) {
    TStringList keys;
    ini.ReadSection(sections.Strings(s), keys);
    for (int k = 0; k < keys.Count(); ++k) {
      if (tarvel::SameText(sections.Strings(s), skipSection) && tarvel::SameText(keys.Strings(k), skipKey)) continue;
      all += sections.Strings(s) + "/" + keys.Strings(k) + "=" +
             ini.ReadString(sections.Strings(s), keys.Strings(k), "") + "\n";
    }
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  TMemoryIni ini(input);

  // The game's own reads: whatever the bytes, a value or the default.
  const int width = ini.ReadInteger("Graphic", "Width", 800);
  const bool vblank = ini.ReadBool("Graphic", "VBlank", true);
  (void)width;
  (void)vblank;
  ini.ReadString("MIDI", "PlayMIDI", "1");

  const std::string before = Snapshot(ini, "Graphic", "Width");
  ini.WriteInteger("Graphic", "Width", 1024);
  Check(ini.ReadInteger("Graphic", "Width", 0) == 1024);
  Check(Snapshot(ini, "Graphic", "Width") == before);

  // A value taken from the input (without line breaks) reads back as written, trimmed.
  std::string value = input.substr(0, 16);
  for (char& c : value) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  value = tarvel::Trim(value);
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) value = "x";
  ini.WriteString("Fuzz", "Value", value);
  Check(ini.ReadString("Fuzz", "Value", "?") == value);
  Check(ini.ReadInteger("Graphic", "Width", 0) == 1024);

  ini.DeleteKey("Graphic", "Width");
  Check(!ini.ValueExists("Graphic", "Width"));
  ini.EraseSection("Fuzz");
  Check(!ini.SectionExists("Fuzz"));
  return 0;
}
