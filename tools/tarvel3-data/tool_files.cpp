/*
 * Loads and stores whole files through POSIX calls and does the path arithmetic that goes with
 * them. A read first checks the path, then collects blocks until read reports the end. A write
 * fills a temporary file next to the target, sets its permissions, closes it and only then renames
 * it, so the target's name does not refer to the new data before that data is complete. TFd owns
 * the descriptor on both routes, including when an exception leaves the function.
 */
#include "tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/core/stream.h"

namespace tarvel {

namespace {

// Closes a descriptor when the scope ends.
class TFd {
 public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int get() const { return fd_; }
  // Closes now; false when the close reported an error (a delayed write failure).
  bool Close() {
    // The member is cleared before the close, so the destructor cannot close the same number again
    // after it may have been given to another file.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked, so the loop moves on by what was taken until nothing
    // remains.
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char buffer[PATH_MAX];
  // Without a known working folder the relative path is returned unchanged.
  if (::getcwd(buffer, sizeof buffer) == nullptr) return path;
  std::string folder(buffer);
  // The root already ends in a slash: "/" and "a.png" give "/a.png", not "//a.png".
  if (folder != "/") folder += '/';
  return folder + path;
}

void RequireReadableFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(path.c_str(), R_OK) != 0)
    throw EFOpenError(Format("Cannot open file %s", path.c_str()));
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  RequireReadableFile(path);
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) throw EFOpenError(Format("Cannot open file %s", path.c_str()));
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EReadError("Stream read error");
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

void WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
  // mkstemp replaces the six X in place, so temp holds the real name afterwards. Staying in the
  // target's folder keeps the rename within one file system, as rename requires.
  std::string temp = path + ".XXXXXX";
  TFd fd(::mkstemp(temp.data()));
  if (fd.get() < 0) throw EFCreateError(Format("Cannot create file %s", path.c_str()));
  bool ok = WriteAll(fd.get(), bytes.data(), bytes.size());
  // New files get the usual permissions (mkstemp makes them private).
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With a umask of 022 this gives 0644.
  ok = ok && ::fchmod(fd.get(), 0666 & ~mask) == 0;
  // Close stands on the left of && so that it also runs after a failed write.
  ok = fd.Close() && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    throw EWriteError("Stream write error");
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    throw EFCreateError(Format("Cannot create file %s", path.c_str()));
  }
}

void WriteFileAtomic(const std::string& path, const TMemoryStream& stream) { WriteFileAtomic(path, stream.Bytes()); }

void MakeFolders(const std::string& path) {
  if (path.empty()) return;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return;
    throw EFCreateError(Format("Cannot create file %s", path.c_str()));
  }
  const std::string parent = FolderOf(path);
  // Parents come first: "a/b/c" makes "a", then "a/b". The comparison stops the recursion at "/",
  // which is its own parent.
  if (!parent.empty() && parent != path) MakeFolders(parent);
  // EEXIST is no failure: for "a/b/" the parent step has already made "a/b".
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
    throw EFCreateError(Format("Cannot create file %s", path.c_str()));
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameWithoutExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = base.find_last_of('.');
  // A leading dot starts a name, not an extension, so ".profile" stays whole.
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base;
}

std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return ext;
}

}  // namespace tarvel
