// dump: the JSON of what the game reads from a data file, chosen by its extension.
#include <memory>

#include "commands.h"
#include "layout_host.h"
#include "layout_json.h"
#include "library_json.h"
#include "lists/list_json.h"
#include "lists/midi_list.h"
#include "lists/text_list.h"
#include "platform/core/classes.h"
#include "platform/core/errors.h"
#include "platform/core/inifile.h"
#include "platform/core/strings.h"
#include "platform/media/imagelist.h"
#include "platform/media/wavelist.h"
#include "tool_files.h"

namespace tarvel {

namespace {

using json = nlohmann::ordered_json;

// Lets a smart pointer release a component through Free instead of delete.
struct FreeComponent {
  void operator()(TComponent* component) const { Free(component); }
};
// Holds a component for one scope, so it is released also when loading throws.
template <class T>
using Owned = std::unique_ptr<T, FreeComponent>;

// The file is read before the session is set up, so a failed read costs nothing more. The host is
// declared after the session and is therefore destroyed before it; the JSON is built while both
// still exist.
json DumpLayout(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  THeadlessSession session;
  TLayoutHost host;
  host.Read(bytes);
  return LayoutToJson(host.Controller());
}

// The file is checked before the list is created, and the items become JSON before Owned releases
// the list on return.
json DumpTexts(const std::string& path) {
  RequireReadableFile(path);
  Owned<TTextList> list(new TTextList(nullptr));
  list->Items().LoadFromFile(AbsolutePath(path));
  return TextListToJson(list->Items());
}

json DumpMidi(const std::string& path) {
  RequireReadableFile(path);
  Owned<TMIDList> list(new TMIDList(nullptr));
  list->Items().LoadFromFile(AbsolutePath(path));
  return MIDIListToJson(list->Items());
}

// Unlike the lists above, the collection is a plain local object and needs no Owned.
json DumpImages(const std::string& path) {
  RequireReadableFile(path);
  TPictureCollection pictures;
  pictures.LoadFromFile(AbsolutePath(path));
  return PicturesToJson(pictures);
}

json DumpSounds(const std::string& path) {
  RequireReadableFile(path);
  TWaveCollection waves;
  waves.LoadFromFile(AbsolutePath(path));
  return WavesToJson(waves);
}

// Names are looked up in the encoding the file reader returned them in and converted to UTF-8 only
// for the JSON. Converting them first would make names with accented letters miss their entries.
// The ordered JSON type keeps sections and keys in the order they are added.
json DumpIni(const std::string& path) {
  RequireReadableFile(path);
  const TIniFile ini(AbsolutePath(path));
  json sections = json::object();
  TStringList names;
  ini.ReadSections(names);
  for (int i = 0; i < names.Count(); ++i) {
    const std::string& section = names.Strings(i);
    json values = json::object();
    TStringList keys;
    ini.ReadSection(section, keys);
    for (int k = 0; k < keys.Count(); ++k) {
      const std::string key = Win1250ToUtf8(keys.Strings(k));
      // A key given twice reads as its first value, as the game reads it.
      if (!values.contains(key)) values[key] = Win1250ToUtf8(ini.ReadString(section, keys.Strings(k), ""));
    }
    const std::string sectionName = Win1250ToUtf8(section);
    // A section name that comes up again is skipped, so it keeps its first place and values.
    if (!sections.contains(sectionName)) sections[sectionName] = std::move(values);
  }
  return json{{"kind", "ini"}, {"sections", std::move(sections)}};
}

}  // namespace

// Picks the reader by the extension alone, without looking at the content. The document is
// complete before PrintJson runs, so a reader that throws leaves standard output empty.
void RunDump(const TArguments& args) {
  RequireFiles(args, 1);
  const std::string& path = args.Files[0];
  const std::string ext = LowerExtension(path);
  json document;
  if (ext == ".vwp") {
    document = DumpLayout(path);
  } else if (ext == ".vtx") {
    document = DumpTexts(path);
  } else if (ext == ".vml") {
    document = DumpMidi(path);
  } else if (ext == ".vtl") {
    document = DumpImages(path);
  } else if (ext == ".vsl") {
    document = DumpSounds(path);
  } else if (ext == ".ini") {
    document = DumpIni(path);
  } else {
    throw Exception("Unknown kind of data file " + path + " (extensions: .vwp .vtx .vml .vtl .vsl .ini)");
  }
  PrintJson(document);
}

}  // namespace tarvel
