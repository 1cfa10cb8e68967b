// The commands of the data tool, one family per file. Each prints only after it has
// succeeded and raises the system's errors (Exception) otherwise.
#pragma once

#include "arguments.h"

namespace tarvel {

void RunDump(const TArguments& args);         // dump_command.cpp
void RunBuildLayout(const TArguments& args);  // layout_commands.cpp
void RunLayoutText(const TArguments& args);   // layout_commands.cpp
void RunBuildTexts(const TArguments& args);   // list_commands.cpp
void RunBuildMidi(const TArguments& args);    // list_commands.cpp
void RunBuildImages(const TArguments& args);  // library_commands.cpp
void RunBuildSounds(const TArguments& args);  // library_commands.cpp
void RunRender(const TArguments& args);       // render_command.cpp

// Raises a usage error unless the command got exactly count file arguments.
void RequireFiles(const TArguments& args, size_t count);
// Raises a usage error unless -o was given.
void RequireOutput(const TArguments& args);
// Prints a JSON document on standard output, indented, with a final line break.
template <class Json>
void PrintJson(const Json& document);

}  // namespace tarvel

#include <iostream>

template <class Json>
void tarvel::PrintJson(const Json& document) {
  const std::string text = document.dump(2);
  std::cout << text << '\n';
  std::cout.flush();
}
