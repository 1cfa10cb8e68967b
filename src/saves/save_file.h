// Saved games as files. A save replaces the old file in one step (ReplaceFileContents: a new
// file beside it, synced, renamed over it), so a crash, a full disk or a failed write leaves
// the old file whole. Reading refuses a file that
// is too large before reading it, and anything DecodeSave refuses.
#pragma once

#include <ctime>
#include <string>

#include "platform/core/file_replace.h"
#include "saves/save_format.h"

namespace tarvel::saves {

// The bytes become the file at path (its folder made when missing), or, when that fails, the
// old file stays as it was and ESaveError names path and the cause. The writer's system calls
// are the host's unless a test passes its own.
void WriteFileSafely(const std::string& path, const std::string& bytes, TFileWriter& writer = HostFileWriter());

// The game saved at path, at the local time when ("YYYY-MM-DDTHH:MM:SS").
void WriteSave(const std::string& path, const SavedGame& game, const std::string& when,
               TFileWriter& writer = HostFileWriter());
// The game in the file; ESaveError naming it when it cannot be opened or is refused.
SavedGame ReadSave(const std::string& path);
// The file's summary, reading no more than its first kMaxHeadBytes.
SaveSummary ReadSaveSummary(const std::string& path);

// "YYYY-MM-DDTHH:MM:SS" of the time in the local time zone.
std::string LocalTimeText(std::time_t time);

}  // namespace tarvel::saves
