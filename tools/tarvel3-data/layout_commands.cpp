// build-layout and layout-text.
#include <iostream>

#include "commands.h"
#include "controller/controller.h"
#include "layout_binary.h"
#include "layout_encoder.h"
#include "layout_host.h"
#include "layout_json.h"
#include "layout_text_parser.h"
#include "layout_text_printer.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/core/strings.h"
#include "tool_files.h"

namespace tarvel {

namespace {

// The first place where two dumps differ, as a JSON path; "" when they are equal.
std::string FirstDifference(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b, const std::string& path) {
  if (a.type() != b.type()) return path;
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key())) return path + "." + it.key();
      std::string d = FirstDifference(it.value(), b[it.key()], path + "." + it.key());
      if (!d.empty()) return d;
    }
    return a.size() == b.size() ? "" : path;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return path;
    for (size_t i = 0; i < a.size(); ++i) {
      std::string d = FirstDifference(a[i], b[i], path + "[" + std::to_string(i) + "]");
      if (!d.empty()) return d;
    }
    return "";
  }
  return a == b ? "" : path;
}

// The game reads a window's image into a TVForm whatever class it names; say so when the
// text names another one, since its own properties would not be found.
void WarnAboutWindowClasses(const TLayoutSource& source, const std::string& label) {
  for (const TSourceObject& window : source.Windows) {
    if (!SameText(window.ClassName, "TVForm"))
      std::cerr << label << " line " << window.Line << ": warning: the window " << window.Name
                << " is read as a TVForm; its class " << window.ClassName << " is not used\n";
  }
}

}  // namespace

void RunBuildLayout(const TArguments& args) {
  RequireFiles(args, 1);
  RequireOutput(args);
  const std::string& label = args.Files[0];
  const std::vector<uint8_t> bytes = ReadWholeFile(label);
  const TLayoutSource source = ParseLayoutText(std::string(bytes.begin(), bytes.end()), label);

  THeadlessSession session;
  TLayoutHost built;
  TMemoryStream encoded;
  const std::vector<TSourceMark> marks = EncodeLayout(source, encoded);
  try {
    built.Read(encoded);
  } catch (const Exception& e) {
    const int line = LineAtOffset(marks, encoded.Position());
    if (line <= 0) throw;
    throw Exception(std::string(e.what()) + "\n  at " + label + " line " + std::to_string(line));
  }
  WarnAboutWindowClasses(source, label);

  TMemoryStream output;
  WriteLayoutFile(built.Controller(), output);

  // The file must read back to what was built: a property the writer cannot store so that
  // the reader gets it again would otherwise be lost without a word.
  TLayoutHost check;
  check.Read(output.Bytes());
  const std::string difference = FirstDifference(LayoutToJson(built.Controller()), LayoutToJson(check.Controller()), "$");
  if (!difference.empty())
    throw Exception("The written layout does not read back as it was built (at " + difference + ")");

  WriteFileAtomic(AbsolutePath(args.Output), output);
}

void RunLayoutText(const TArguments& args) {
  RequireFiles(args, 1);
  const std::vector<uint8_t> bytes = ReadWholeFile(args.Files[0]);
  THeadlessSession session;
  TLayoutHost host;
  host.Read(bytes);
  const std::string text = PrintLayoutText(host.Controller());
  std::cout << text;
  std::cout.flush();
}

}  // namespace tarvel
