// Saved games as files. A save is written to a temporary file in the same folder, synced and
// then renamed over the old one, so a crash, a full disk or a failed write leaves the old file
// whole (and no temporary file behind when the failure is seen). Reading refuses a file that
// is too large before reading it, and anything DecodeSave refuses.
#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

#include "saves/save_format.h"

namespace tarvel::saves {

// Writes all of data to fd: true when done, false with errno set when it failed. Tests pass
// one that fails part-way.
using WriteBytes = std::function<bool(int fd, const char* data, size_t size)>;
// write(2) until all is written.
bool WriteAllBytes(int fd, const char* data, size_t size);

// The file written to a temporary file beside path, synced; its name. ESaveError naming path
// (and nothing left behind) when it fails. The folder is made when it is missing.
std::string WriteTemporary(const std::string& path, const std::string& bytes, const WriteBytes& write = WriteAllBytes);
// Renames the temporary file over path and syncs the folder; on failure the temporary file is
// removed and ESaveError raised.
void CommitTemporary(const std::string& temporary, const std::string& path);
// Both: the bytes become the file at path, or the old file stays as it was.
void WriteFileSafely(const std::string& path, const std::string& bytes, const WriteBytes& write = WriteAllBytes);

// The game saved at path, at the local time when ("YYYY-MM-DDTHH:MM:SS").
void WriteSave(const std::string& path, const SavedGame& game, const std::string& when,
               const WriteBytes& write = WriteAllBytes);
// The game in the file; ESaveError naming it when it cannot be opened or is refused.
SavedGame ReadSave(const std::string& path);
// The file's summary, reading no more than its first kMaxHeadBytes.
SaveSummary ReadSaveSummary(const std::string& path);

// "YYYY-MM-DDTHH:MM:SS" of the time in the local time zone.
std::string LocalTimeText(std::time_t time);

}  // namespace tarvel::saves
