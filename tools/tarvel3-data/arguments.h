// The command line of the data tool: a command, its file arguments, and the options
// "-o PATH", "--size WxHxBITS" and "--all" where the command takes them; --help and
// --version anywhere.
#pragma once

#include <string>
#include <vector>

namespace tarvel {

struct TArguments {
  std::string Command;
  std::vector<std::string> Files;
  std::string Output;  // -o; empty when not given
  std::string Size;    // --size; empty when not given
  bool All = false;    // --all
  bool Help = false;   // --help or -h anywhere
  bool Version = false;  // --version anywhere
};

// Raises Exception with a usage message for an option that is unknown or lacks its value.
TArguments ParseArguments(int argc, char** argv);

// What the tool prints for --help.
const char* UsageText();

}  // namespace tarvel
