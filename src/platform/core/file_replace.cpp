#include "platform/core/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

namespace tarvel {

namespace {

constexpr const char* kTempMark = ".tmp-";
constexpr size_t kTempLetters = 6;  // as mkstemp's XXXXXX

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporary files of earlier replaces of base that never reached their rename.
void RemoveLeftTemporaries(const std::string& folder, const std::string& base) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (IsReplaceTemporary(entry->d_name, base)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

std::string TempName(const std::string& target) {
  static thread_local std::mt19937 random{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = target + kTempMark;
  for (size_t i = 0; i < kTempLetters; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

// A file being written: without a name (O_TMPFILE) or with its temporary name.
struct TPendingFile {
  int fd = -1;
  std::string name;  // empty while it has none
};

int OpenPending(const std::string& folder, const std::string& target, TPendingFile& file) {
  file.fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (file.fd >= 0) return 0;
  // A file system without unnamed files: a named temporary file from the start.
  file.name = target + kTempMark + "XXXXXX";
  file.fd = ::mkostemp(file.name.data(), O_CLOEXEC);
  if (file.fd < 0) {
    file.name.clear();
    return errno;
  }
  return 0;
}

// Gives an unnamed file its temporary name, right before the rename.
int NamePending(const std::string& target, TPendingFile& file) {
  if (!file.name.empty()) return 0;
  const std::string self = "/proc/self/fd/" + std::to_string(file.fd);
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = TempName(target);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      file.name = std::move(name);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

}  // namespace

bool TFileWriter::WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

int TFileWriter::Rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }

TFileWriter& HostFileWriter() {
  static TFileWriter writer;
  return writer;
}

void RemoveReplaceTemporaries(const std::string& path) {
  std::string target = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  RemoveLeftTemporaries(FolderOf(target), BaseOf(target));
}

bool IsReplaceTemporary(const std::string& name, const std::string& base) {
  const std::string prefix = base + kTempMark;
  if (name.size() != prefix.size() + kTempLetters || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (!IsAlnum(name[i])) return false;
  }
  return true;
}

int ReplaceFileContents(const std::string& path, std::string_view data, TFileWriter& writer) {
  std::string target = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  mode_t mode = 0644;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) return EISDIR;
    if (!S_ISREG(old.st_mode)) return EINVAL;
    // Read-only by its permissions (which bind even a superuser here) or by its flags.
    if ((old.st_mode & 0222) == 0) return EACCES;
    if (::access(target.c_str(), W_OK) != 0) return errno;
    mode = old.st_mode & 07777;
  } else if (errno != ENOENT) {
    return errno;
  }
  const std::string folder = FolderOf(target);
  RemoveLeftTemporaries(folder, BaseOf(target));

  TPendingFile file;
  if (const int error = OpenPending(folder, target, file); error != 0) return error;
  int error = 0;
  if (::fchmod(file.fd, mode) != 0) error = errno;
  if (error == 0 && !writer.WriteAll(file.fd, data.data(), data.size())) error = errno != 0 ? errno : EIO;
  if (error == 0 && ::fsync(file.fd) != 0) error = errno;
  // The name lives from here to the rename only: the file is closed after it.
  if (error == 0) error = NamePending(target, file);
  if (error == 0 && writer.Rename(file.name, target) != 0) error = errno != 0 ? errno : EIO;
  if (::close(file.fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    if (!file.name.empty()) ::unlink(file.name.c_str());
    return error;
  }
  // Make the rename itself durable; the file is already complete either way.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

}  // namespace tarvel
