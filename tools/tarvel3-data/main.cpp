// tarvel3-data: dumps and builds the game's data files with the game's own readers and
// writers. Every failure ends with the system's error text on standard error and status 1.
#include <exception>
#include <iostream>
#include <map>
#include <new>

#include "commands.h"
#include "platform/core/errors.h"
#include "tarvel3_version.h"

namespace tarvel {

// The count must match exactly; extra files are refused as well as missing ones.
void RequireFiles(const TArguments& args, size_t count) {
  if (args.Files.size() != count)
    throw Exception("The command " + args.Command + " takes " + std::to_string(count) + " file argument" +
                    (count == 1 ? "" : "s") + " (see --help)");
}

void RequireOutput(const TArguments& args) {
  if (args.Output.empty()) throw Exception("The command " + args.Command + " needs -o OUTPUT (see --help)");
}

namespace {

int Run(int argc, char** argv) {
  const TArguments args = ParseArguments(argc, argv);
  if (args.Version) {
    std::cout << kTarvel3VersionLine;
    return 0;
  }
  if (args.Help) {
    std::cout << UsageText();
    return 0;
  }
  if (args.Command.empty()) {
    std::cerr << UsageText();
    return 1;
  }
  static const std::map<std::string, void (*)(const TArguments&)> kCommands = {
      {"dump", RunDump},
      {"build-layout", RunBuildLayout},
      {"layout-text", RunLayoutText},
      {"build-texts", RunBuildTexts},
      {"build-midi", RunBuildMidi},
      {"build-images", RunBuildImages},
      {"build-sounds", RunBuildSounds},
      {"render", RunRender},
  };
  const auto command = kCommands.find(args.Command);
  if (command == kCommands.end()) throw Exception("Unknown command " + args.Command + " (see --help)");
  command->second(args);
  return 0;
}

}  // namespace
}  // namespace tarvel

// Argument parsing also runs inside the try block, so its errors are reported the same way.
// bad_alloc has to be caught before std::exception, its base class, or its own message would never
// be used.
int main(int argc, char** argv) {
  try {
    return tarvel::Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << "Out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
  } catch (...) {
    std::cerr << "Unexpected error\n";
  }
  // Reached only after one of the handlers above has printed its message.
  return 1;
}
