// Replacing a file's whole content in one step: the new content is written to a file beside
// it, flushed to the disk, and renamed over the old one, so that a reader (or a start after
// a kill) finds either the old content or the new, never a mix. The file being written has
// no name until it is complete where the file system allows (Linux's O_TMPFILE); otherwise,
// and between its naming and the rename, it is "NAME.tmp-XXXXXX" beside the target. Such a
// file left by a process that died there is removed by the next replace of the same file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvel {

// The system calls of a replace that tests take over: to count them or to make them fail.
// Each returns as the system call does (false or -1 with errno set).
class TFileWriter {
 public:
  virtual ~TFileWriter() = default;
  // Writes all of data to fd.
  virtual bool WriteAll(int fd, const char* data, size_t size);
  virtual int Rename(const std::string& from, const std::string& to);
};

// The writer of the system calls themselves.
TFileWriter& HostFileWriter();

// Replaces the file at path (a host path; a symbolic link is written through to the file it
// names) with data, keeping its permissions (0644 for a new file). Returns 0, or the errno of
// what failed; then the old file is as it was and no temporary file is left. A path that
// names a folder or another special file fails with EISDIR or EINVAL, a file without any
// write permission with EACCES: such a file is not replaced behind its owner's back.
int ReplaceFileContents(const std::string& path, std::string_view data, TFileWriter& writer = HostFileWriter());

// Removes the temporary files that replaces of the file at path left beside it when their
// process died (a replace does it itself; this is for a writer that finds nothing to write).
void RemoveReplaceTemporaries(const std::string& path);

// Whether name is a temporary file that replacing the file named base leaves beside it.
bool IsReplaceTemporary(const std::string& name, const std::string& base);

}  // namespace tarvel
