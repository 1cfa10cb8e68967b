// System path names on the host file system. The system names its files the Windows way,
// relative to the program's folder ("DATA\TARVEL3.VWP"); the host has '/' and a file
// system that tells case apart.
#pragma once

#include <string>

namespace tarvel {

// The host path for a system name. Backslashes become '/'; a relative name is taken
// relative to ProgramFolder(); each step that does not exist as spelled is matched without
// regard to (ASCII) case against what exists, an exact spelling winning. A step that matches
// nothing is kept as given, so the result also names files still to be created. An absolute
// host path that exists is used as it is.
std::string ResolvePath(const std::string& name);

// name as a message shows it to the player: the same name with '/' for every '\\', so that
// a host path is written with one separator ("/opt/tarvel3/DATA/TEXTS.VTX").
std::string HostSpelling(const std::string& name);

// The folder the program's data is found in, without a trailing separator: the folder of
// the executable unless SetProgramFolder changed it (tarvel3-replay's --root).
std::string ProgramFolder();
void SetProgramFolder(const std::string& folder);

// The executable's full host path ("/opt/tarvel3/tarvel3").
std::string ExecutablePath();

}  // namespace tarvel
