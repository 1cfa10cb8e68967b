// Files as the data tool sees them: paths given on its command line are host paths relative
// to the working folder; inputs are read whole, outputs are written whole and atomically, so
// a failing command leaves no half-written file behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvel {

class TMemoryStream;

// The absolute host path of a path given on the command line (the system's own path lookup
// would take a relative name from the program's folder instead of the working folder).
std::string AbsolutePath(const std::string& path);

// The whole file; EFOpenError "Cannot open file %s" (with the path as given) when it cannot
// be read.
std::vector<uint8_t> ReadWholeFile(const std::string& path);
// Raises EFOpenError "Cannot open file %s" unless path names a readable regular file.
void RequireReadableFile(const std::string& path);

// Writes bytes to a new file beside path, then renames it over path. Raises EFCreateError
// "Cannot create file %s" or EWriteError "Stream write error"; on failure nothing is left.
void WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteFileAtomic(const std::string& path, const TMemoryStream& stream);

// Creates a folder and its missing parents; EFCreateError "Cannot create file %s" on failure.
void MakeFolders(const std::string& path);

// "dir/Red Mage.png" -> "Red Mage"; "x.tar.gz" -> "x.tar".
std::string BaseNameWithoutExtension(const std::string& path);
// The extension with its dot, in lower case: "DATA/X.VWP" -> ".vwp"; "" when none.
std::string LowerExtension(const std::string& path);
// The folder part of a path ("" for a bare name; "/" for a file in the root).
std::string FolderOf(const std::string& path);

}  // namespace tarvel
