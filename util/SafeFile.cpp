#include "util/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "util/Exception.h"
#include "util/PathNames.h"

namespace qm {

std::string SystemErrorText(int error_number) {
  return std::strerror(error_number);
}

namespace {

[[noreturn]] void ThrowFileError(const std::string& what, const std::string& path, int err) {
  throw EInOutError(what + " \"" + path + "\": " + SystemErrorText(err));
}

mode_t ModeForNewFile() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string ReadFileBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowFileError("Cannot open file", path, errno);
  // Read straight into the result: sized from the file, grown only if the file grows.
  std::string bytes;
  struct stat st {};
  const size_t expected = ::fstat(fd, &st) == 0 && st.st_size > 0 ? st.st_size : 0;
  bytes.resize(expected + 1);  // one spare byte shows the end without a second buffer
  size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() + std::max<size_t>(bytes.size(), 1 << 16));
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      ThrowFileError("Cannot read file", path, err);
    }
    used += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(used);
  return bytes;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes, bool sync) {
  TAtomicFileWriter writer(path, sync);
  writer.Write(bytes);
  writer.Commit();
}

TAtomicFileWriter::TAtomicFileWriter(const std::string& path, bool sync)
    : requested_path_(path), path_(path), sync_(sync) {
  // Replace what a symbolic link points at, not the link itself.
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    path_ = real;
    std::free(real);
  }
  // Renaming would replace a target the user has write-protected; writing in place could not.
  if (::access(path_.c_str(), F_OK) == 0 && ::access(path_.c_str(), W_OK) != 0)
    ThrowFileError("Cannot write file", requested_path_, errno);
  // A device or a pipe (/dev/null, /dev/stdout) takes the bytes itself: renaming a file over
  // it would put a plain file in its place.
  struct stat existing {};
  const bool exists = ::stat(path_.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) ThrowFileError("Cannot write file", requested_path_, errno);
    return;
  }
  mode_ = exists ? (existing.st_mode & 07777) : ModeForNewFile();
  replaces_ = exists;
  temp_ = FolderOrCurrent(path_) + "/.quillmere-XXXXXX";
  fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) ThrowFileError("Cannot create file", requested_path_, errno);
}

TAtomicFileWriter::~TAtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void TAtomicFileWriter::Fail(int error_number) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  ThrowFileError("Cannot write file", requested_path_, error_number);
}

void TAtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) ThrowFileError("Cannot write file", requested_path_, EBADF);
  if (!WriteAll(fd_, bytes)) Fail(errno);
}

void TAtomicFileWriter::Commit() {
  if (fd_ < 0) ThrowFileError("Cannot write file", requested_path_, EBADF);
  if (!temp_.empty()) {
    if (sync_ && ::fsync(fd_) != 0) Fail(errno);
    if (::fchmod(fd_, static_cast<mode_t>(mode_)) != 0) Fail(errno);
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  if (!temp_.empty() && !SwapWithTarget() && ::rename(temp_.c_str(), path_.c_str()) != 0)
    Fail(errno);
  temp_.clear();
}

bool TAtomicFileWriter::SwapWithTarget() {
  // Renaming over a file makes ext4 write the new one out before the rename returns, its guard
  // for programs that never flush. A copy that skips the flush has chosen not to wait, so the
  // names are swapped instead and the old file removed; the system writes the new one later.
  if (sync_ || !replaces_) return false;
  if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return false;
    Fail(errno);
  }
  struct stat old {};
  if (::lstat(temp_.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) {
    // Something not a file took the target's place since it was looked at: put it back.
    ::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE);
    Fail(EISDIR);
  }
  ::unlink(temp_.c_str());  // the old file; the new one is in place whatever this gives
  return true;
}

}  // namespace qm
