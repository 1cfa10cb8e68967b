/*
 * Byte streams over memory and files, with base helpers built on the Read, Write and Seek of each
 * kind. Read and Write return how many bytes they moved, which may be fewer than asked; ReadBuffer
 * and WriteBuffer turn a shortfall into an exception, and copying, loading and saving go through
 * them. The memory kinds compute seeks with SeekTarget, while the file kind leaves them to the
 * host.
 */
#include "platform/core/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/core/errors.h"
#include "platform/core/path.h"

namespace tarvel {

namespace {

// The new position of a seek, or -1 when it would lie before the start.
int64_t SeekTarget(int64_t position, int64_t size, int64_t offset, TSeekOrigin origin) {
  int64_t base = 0;
  switch (origin) {
    case TSeekOrigin::soBeginning: base = 0; break;
    case TSeekOrigin::soCurrent: base = position; break;
    case TSeekOrigin::soEnd: base = size; break;
  }
  // The sum is tested by subtraction first, as overflowing it would be undefined. From the end of
  // 100 bytes, an offset of -120 gives -20 and so -1. A target past the end is allowed.
  if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0) return -1;
  return base + offset;
}

}  // namespace

// Finds the size by seeking to the end and back, so it moves the position for a moment and needs a
// stream that can seek.
int64_t TStream::Size() {
  const int64_t position = Seek(0, TSeekOrigin::soCurrent);
  const int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(position, TSeekOrigin::soBeginning);
  return size;
}

// By default a resize is ignored; kinds that can change their size override this.
void TStream::SetSize(int64_t) {}

// A count of 0 succeeds without calling Read. After a short read the exception leaves the position
// behind the bytes that did arrive.
void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count < 0 || (count != 0 && Read(buffer, count) != count)) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || (count != 0 && Write(buffer, count) != count)) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count < 0) throw EReadError("Stream read error");
  // 0 means the whole source from its start; any other count is taken from the source's current
  // position.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  const int64_t total = count;
  uint8_t buffer[0xF000];
  while (count > 0) {
    // Copies in blocks of at most 61440 bytes: 100000 bytes go as 61440 and then 38560.
    const int64_t n = std::min<int64_t>(count, sizeof buffer);
    source.ReadBuffer(buffer, n);
    WriteBuffer(buffer, n);
    count -= n;
  }
  return total;
}

// --- TMemoryStream

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  const int64_t size = Size();
  if (count <= 0 || position_ < 0 || position_ >= size) return 0;
  // Near the end only the rest is read: at position 8 of 10, a request for 5 gives 2. A position
  // past the end, which Seek permits, gives 0.
  const int64_t n = std::min(count, size - position_);
  std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  // Written as a subtraction so that the end computed next cannot overflow.
  if (count <= 0 || position_ < 0 || position_ > INT64_MAX - count) return 0;
  const int64_t end = position_ + count;
  if (end > Size()) {
    try {
      // Grows only when the write passes the end. After a seek to 10 in a 4-byte stream, writing 2
      // bytes makes the size 12 and fills bytes 4 to 9 with zeros.
      data_.resize(static_cast<size_t>(end));
    } catch (const std::exception&) {  // too large to hold: nothing is written
      return 0;
    }
  }
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t target = SeekTarget(position_, Size(), offset, origin);
  if (target >= 0) position_ = target;
  return target >= 0 ? target : -1;
}

// Takes a negative size as 0 and, unlike Write, raises when memory runs out. Shrinking pulls the
// position back to the new end.
void TMemoryStream::SetSize(int64_t size) {
  if (size < 0) size = 0;
  try {
    data_.resize(static_cast<size_t>(size));
  } catch (const std::exception&) {
    throw EStreamError("Out of memory while expanding memory stream");
  }
  if (position_ > size) position_ = size;
}

void TMemoryStream::Clear() {
  data_.clear();
  // clear alone would keep the memory reserved.
  data_.shrink_to_fit();
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const std::string& fileName) {
  TFileStream file(fileName, fmCreate);
  // Saves the whole contents wherever the position is, and leaves the position alone.
  file.WriteBuffer(data_.data(), Size());
}

// Rewinds the source and replaces all contents. The resize must come first, since ReadBuffer
// writes straight into data_.
void TMemoryStream::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  const int64_t count = stream.Size();
  SetSize(count);
  if (count > 0) stream.ReadBuffer(data_.data(), count);
  position_ = 0;
}

// --- TBorrowedStream

int64_t TBorrowedStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || position_ < 0 || position_ >= size_) return 0;
  const int64_t n = std::min(count, size_ - position_);
  std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

// Accepts nothing, so WriteBuffer raises EWriteError for any count but 0.
int64_t TBorrowedStream::Write(const void*, int64_t) { return 0; }

int64_t TBorrowedStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t target = SeekTarget(position_, size_, offset, origin);
  if (target >= 0) position_ = target;
  return target >= 0 ? target : -1;
}

// --- TFileStream

TFileStream::TFileStream(const std::string& fileName, unsigned mode) {
  const std::string path = ResolvePath(fileName);
  // Compared with the full fmCreate pattern, and before the low two bits are read as the access
  // mode.
  if ((mode & fmCreate) == fmCreate) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw EFCreateError(Format("Cannot create file %s", HostSpelling(fileName).c_str()));
    return;
  }
  int flags = O_RDONLY;
  if ((mode & 3) == fmOpenWrite) flags = O_WRONLY;
  if ((mode & 3) == fmOpenReadWrite) flags = O_RDWR;
  fd_ = ::open(path.c_str(), flags | O_CLOEXEC);
  struct stat info {};
  // Opening a folder for reading succeeds on the host, hence the test. The descriptor is closed by
  // hand because a constructor that throws never reaches its destructor.
  if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode))) {  // a folder is no file
    ::close(fd_);
    fd_ = -1;
  }
  if (fd_ < 0) throw EFOpenError(Format("Cannot open file %s", HostSpelling(fileName).c_str()));
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

// Repeats until count bytes have come, so a short result means the end of the file or an error.
// Each call asks for at most 1 GiB, which fits the host's limit for one read.
int64_t TFileStream::Read(void* buffer, int64_t count) {
  int64_t done = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < count) {
    const ssize_t n = ::read(fd_, out + done, static_cast<size_t>(std::min<int64_t>(count - done, 1 << 30)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

// Goes on after partial writes, as Read does; on an error it returns what was written before it.
int64_t TFileStream::Write(const void* buffer, int64_t count) {
  int64_t done = 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    const ssize_t n = ::write(fd_, in + done, static_cast<size_t>(std::min<int64_t>(count - done, 1 << 30)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = SEEK_SET;
  if (origin == TSeekOrigin::soCurrent) whence = SEEK_CUR;
  if (origin == TSeekOrigin::soEnd) whence = SEEK_END;
  // lseek refuses a target before the start and leaves the position as it was.
  const off_t result = ::lseek(fd_, static_cast<off_t>(offset), whence);
  return result < 0 ? -1 : static_cast<int64_t>(result);
}

void TFileStream::SetSize(int64_t size) {
  if (size < 0 || ::ftruncate(fd_, static_cast<off_t>(size)) != 0) throw EWriteError("Stream write error");
  // ftruncate does not move the position; left past the new end, the next write would leave a gap
  // of zeros.
  if (Position() > size) SetPosition(size);
}

}  // namespace tarvel
