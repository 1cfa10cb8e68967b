// build-texts and build-midi: the text list and the MIDI list files, written with the
// lists' own writer.
#include <memory>

#include "commands.h"
#include "lists/midi_list.h"
#include "lists/text_list.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "source_text.h"
#include "tool_files.h"

namespace tarvel {

namespace {

struct FreeComponent {
  void operator()(TComponent* component) const { Free(component); }
};

void RequireSources(const TArguments& args) {
  RequireOutput(args);
  if (args.Files.empty()) throw Exception("The command " + args.Command + " needs at least one FILE (see --help)");
}

// The entry's name: the file's base name without extension, in the system's code page.
std::string EntryName(const std::string& path) {
  const std::string name = Utf8ToSystemText(BaseNameWithoutExtension(path), path);
  if (name.empty()) throw Exception(path + ": the file name gives no entry name");
  return name;
}

// A Standard MIDI File begins with its header chunk: "MThd", length 6 or more, format,
// track count, division.
void RequireMidiFile(const std::vector<uint8_t>& bytes, const std::string& path) {
  const bool header = bytes.size() >= 14 && bytes[0] == 'M' && bytes[1] == 'T' && bytes[2] == 'h' && bytes[3] == 'd';
  const uint32_t length = header ? (uint32_t{bytes[4]} << 24 | uint32_t{bytes[5]} << 16 | uint32_t{bytes[6]} << 8 |
                                    uint32_t{bytes[7]})
                                 : 0;
  if (!header || length < 6 || length > bytes.size() - 8)
    throw Exception(path + ": not a Standard MIDI File (no MThd header chunk)");
}

}  // namespace

void RunBuildTexts(const TArguments& args) {
  RequireSources(args);
  std::unique_ptr<TTextList, FreeComponent> list(new TTextList(nullptr));
  for (const std::string& path : args.Files) {
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    const std::string text = WithoutByteOrderMark(std::string(bytes.begin(), bytes.end()));
    // A zero byte ends a text when it is read: the lines after it would be lost.
    if (text.find('\0') != std::string::npos) throw Exception(path + ": the text holds a zero byte");
    const std::string name = EntryName(path);
    // The reader would keep both and find only the later one.
    if (list->Items().Find(name) != nullptr) throw Exception(path + ": an entry of that name is given twice");
    auto* entry = static_cast<TTextCollectionItem*>(list->Items().Add());
    entry->SetName(name);
    TStringList& lines = entry->Text()->Lines();
    int number = 0;
    for (const std::string& line : SplitLines(text)) {
      ++number;
      lines.Add(Utf8ToSystemText(line, path + " line " + std::to_string(number)));
    }
  }
  TMemoryStream output;
  list->Items().SaveToStream(output);
  WriteFileAtomic(AbsolutePath(args.Output), output);
}

void RunBuildMidi(const TArguments& args) {
  RequireSources(args);
  std::unique_ptr<TMIDList, FreeComponent> list(new TMIDList(nullptr));
  for (const std::string& path : args.Files) {
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    RequireMidiFile(bytes, path);
    const std::string name = EntryName(path);
    if (list->Items().Find(name) != nullptr) throw Exception(path + ": an entry of that name is given twice");
    auto* entry = static_cast<TMIDCollectionItem*>(list->Items().Add());
    entry->SetName(name);
    entry->MID()->SetBytes(std::move(bytes));
  }
  TMemoryStream output;
  list->Items().SaveToStream(output);
  WriteFileAtomic(AbsolutePath(args.Output), output);
}

}  // namespace tarvel
