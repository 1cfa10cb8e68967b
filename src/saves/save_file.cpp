#include "saves/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/game_folders.h"
#include "platform/core/path.h"
#include "saves/save_error.h"

namespace tarvel::saves {

namespace {

std::string FolderOfPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

[[noreturn]] void CannotSave(const std::string& path, int error) {
  throw ESaveError("Cannot save the game to " + HostSpelling(path) + ": " + std::strerror(error));
}

// An open file, closed when it goes.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Reads up to limit bytes from the start of the file; false with errno on failure.
bool ReadUpTo(int fd, size_t limit, std::string& out) {
  out.resize(limit);
  size_t done = 0;
  while (done < limit) {
    const ssize_t n = ::read(fd, out.data() + done, limit - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  out.resize(done);
  return true;
}

// Opens a regular file for reading and gives its size; ESaveError naming it when it cannot.
int OpenForReading(const std::string& path, uint64_t& size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ESaveError("Cannot open file " + HostSpelling(path));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw ESaveError("Cannot open file " + HostSpelling(path));
  }
  size = static_cast<uint64_t>(info.st_size);
  return fd;
}

}  // namespace

void WriteFileSafely(const std::string& path, const std::string& bytes, TFileWriter& writer) {
  MakeFolders(FolderOfPath(path));
  if (const int error = ReplaceFileContents(path, bytes, writer); error != 0) CannotSave(path, error);
}

void WriteSave(const std::string& path, const SavedGame& game, const std::string& when, TFileWriter& writer) {
  WriteFileSafely(path, EncodeSave(game, when), writer);
}

SavedGame ReadSave(const std::string& path) {
  uint64_t size = 0;
  const FileHandle file(OpenForReading(path, size));
  CheckSize(size, path);
  std::string bytes;
  // One byte more than the size shows a file that grew while it was read.
  if (!ReadUpTo(file.Get(), static_cast<size_t>(size) + 1, bytes)) throw ESaveError("Cannot open file " + HostSpelling(path));
  return DecodeSave(bytes, path);
}

SaveSummary ReadSaveSummary(const std::string& path) {
  uint64_t size = 0;
  const FileHandle file(OpenForReading(path, size));
  CheckSize(size, path);
  std::string head;
  if (!ReadUpTo(file.Get(), static_cast<size_t>(std::min<uint64_t>(size, kMaxHeadBytes)), head)) {
    throw ESaveError("Cannot open file " + HostSpelling(path));
  }
  return DecodeSummary(head, size, path);
}

std::string LocalTimeText(std::time_t time) {
  std::tm local {};
  localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

}  // namespace tarvel::saves
