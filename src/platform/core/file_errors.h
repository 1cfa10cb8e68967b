// Errors of reading a file that say which file it was: a damaged data file found at start
// is then named to the player, not only described ("Stream read error").
#pragma once

#include <string>
#include <utility>

#include "platform/core/errors.h"
#include "platform/core/path.h"

namespace tarvel {

// The error's own text with the file after it.
inline std::string NamingFile(const std::exception& error, const std::string& fileName) {
  return std::string(error.what()) + " in file " + HostSpelling(fileName);
}

// Runs read, which reads fileName; a read error it raises is raised again, of the same
// class, with the file named after its text. Errors of opening name the file already.
template <class Read>
void ReadNamingFile(const std::string& fileName, Read&& read) {
  try {
    std::forward<Read>(read)();
  } catch (const EClassNotFound& error) {
    throw EClassNotFound(NamingFile(error, fileName));
  } catch (const EReadError& error) {
    throw EReadError(NamingFile(error, fileName));
  }
}

}  // namespace tarvel
