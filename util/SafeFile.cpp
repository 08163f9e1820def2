#include "util/SafeFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>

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

bool WriteAllAt(int fd, uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

// Copies everything `from` holds over the start of `to` and cuts `to` to that length. Only
// system calls that a signal handler may make, so the handler can put a target back with it.
bool CopyFileOver(int from, int to) {
  char buffer[16384];
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(from, buffer, sizeof buffer, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::pwrite(to, buffer + done, static_cast<size_t>(n - done), at + done);
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += w;
    }
    at += n;
  }
  return ::ftruncate(to, at) == 0;
}

mode_t ModeForNewFile() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void FlushFolder(const std::string& folder) {
  // The rename is what a crash must not undo; a folder that cannot be flushed (some network
  // file systems) has no better way to offer.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The file a path leads to: symbolic links followed, also one that leads to no file yet, so
// that the file it names is the one created.
std::string ResolveLinks(const std::string& path) {
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    std::string resolved = real;
    std::free(real);
    return resolved;
  }
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
    if (n < 0) return at;
    link.resize(static_cast<size_t>(n));
    at = link.front() == '/' ? link : FolderOrCurrent(at) + "/" + link;
  }
  ThrowFileError("Cannot write file", path, ELOOP);
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Waits for an exclusive flock on `fd` until the deadline: 0 when held, else the errno (EWOULDBLOCK
// once the time is up).
int WaitForLock(int fd, std::chrono::steady_clock::time_point deadline) {
  auto pause = std::chrono::milliseconds(2);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return errno;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return EWOULDBLOCK;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

// Whether a nameless file can be given a name later: the link goes through /proc.
bool CanLinkAnonymousFiles() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

// A name for a temporary file in `folder` that nothing uses at the moment.
std::string TemporaryName(const std::string& folder) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::minstd_rand random(std::random_device{}());
  std::string name = folder + "/.quillmere-";
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

// ---- What a signal handler cleans up ------------------------------------------------------------

// A fixed table the handler can read without locks or allocation: each live entry names a
// temporary file to remove, or a target to put back from its backup.
struct TCleanupEntry {
  std::atomic<int> state{0};  // 0 free, 1 being filled, 2 live
  char temp[PATH_MAX];
  char target[PATH_MAX];
  char backup[PATH_MAX];
};
constexpr int kCleanupSlots = 32;
TCleanupEntry g_cleanup[kCleanupSlots];
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

void CleanUpAndDie(int signal_number) {
  const int saved_errno = errno;
  for (TCleanupEntry& entry : g_cleanup) {
    if (entry.state.load(std::memory_order_acquire) != 2) continue;
    if (entry.temp[0]) ::unlink(entry.temp);
    if (entry.target[0] && entry.backup[0]) {
      const int from = ::open(entry.backup, O_RDONLY | O_CLOEXEC);
      const int to = ::open(entry.target, O_WRONLY | O_CLOEXEC);
      // The copy stays where it is should putting it back fail.
      if (from >= 0 && to >= 0 && CopyFileOver(from, to) && ::fsync(to) == 0 &&
          ::unlink(entry.backup) == 0) {
        char* const slash = std::strrchr(entry.backup, '/');
        if (slash && slash != entry.backup) {
          *slash = '\0';
          ::rmdir(entry.backup);
        }
      }
      if (from >= 0) ::close(from);
      if (to >= 0) ::close(to);
    }
  }
  errno = saved_errno;
  ::raise(signal_number);  // the handler was reset: the signal now ends the process
}

void InstallCleanupHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const int signal_number : kCleanupSignals) {
      struct sigaction current {};
      if (::sigaction(signal_number, nullptr, &current) != 0) continue;
      // A program that handles or ignores the signal itself keeps its own way.
      if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) continue;
      struct sigaction cleanup {};
      cleanup.sa_handler = CleanUpAndDie;
      sigemptyset(&cleanup.sa_mask);
      for (const int other : kCleanupSignals) sigaddset(&cleanup.sa_mask, other);
      cleanup.sa_flags = SA_RESETHAND;
      ::sigaction(signal_number, &cleanup, nullptr);
    }
  });
}

bool CopyPath(char (&into)[PATH_MAX], const std::string& path) {
  if (path.size() >= PATH_MAX) return false;
  std::memcpy(into, path.c_str(), path.size() + 1);
  return true;
}

// The entry's number, or -1 when the table is full or a path too long (the write goes on; only
// a signal's cleanup is lost).
int ClaimCleanup(const std::string& temp, const std::string& target, const std::string& backup) {
  InstallCleanupHandlers();
  for (int i = 0; i < kCleanupSlots; ++i) {
    int expected = 0;
    if (!g_cleanup[i].state.compare_exchange_strong(expected, 1)) continue;
    TCleanupEntry& entry = g_cleanup[i];
    if (!CopyPath(entry.temp, temp) || !CopyPath(entry.target, target) ||
        !CopyPath(entry.backup, backup)) {
      entry.state.store(0);
      return -1;
    }
    entry.state.store(2, std::memory_order_release);
    return i;
  }
  return -1;
}

// Holds the cleanup signals back from the calling thread while it lives. Worker threads never
// take them (util/OrderedWork), so this closes the gap for the whole process.
class TSignalsBlocked {
 public:
  TSignalsBlocked() {
    InstallCleanupHandlers();
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : kCleanupSignals) sigaddset(&set, signal_number);
    ::pthread_sigmask(SIG_BLOCK, &set, &saved_);
  }
  ~TSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  TSignalsBlocked(const TSignalsBlocked&) = delete;
  TSignalsBlocked& operator=(const TSignalsBlocked&) = delete;

 private:
  sigset_t saved_;
};

void ReleaseCleanup(int& slot) {
  if (slot >= 0) g_cleanup[slot].state.store(0, std::memory_order_release);
  slot = -1;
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

TAtomicFileWriter::TAtomicFileWriter(const std::string& path, bool sync,
                                     std::chrono::milliseconds lock_timeout)
    : requested_path_(path), path_(ResolveLinks(path)), sync_(sync) {
  // Renaming would replace a target the user has write-protected; writing in place could not.
  if (::access(path_.c_str(), F_OK) == 0 && ::access(path_.c_str(), W_OK) != 0)
    ThrowFileError("Cannot write file", requested_path_, errno);
  // A device or a pipe (/dev/null, /dev/stdout) takes the bytes itself: renaming a file over
  // it would put a plain file in its place.
  struct stat existing {};
  bool exists = ::stat(path_.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    mode_ = TMode::Direct;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) ThrowFileError("Cannot write file", requested_path_, errno);
    return;
  }
  if (exists) exists = LockTarget(existing, lock_timeout);
  try {
    Open(exists, existing);
  } catch (...) {
    ReleaseLock();
    throw;
  }
}

void TAtomicFileWriter::Open(bool exists, const struct stat& existing) {
  mode_bits_ = exists ? (existing.st_mode & 07777) : ModeForNewFile();
  replaces_ = exists;
  // Renaming a new file over one of several names would part it from the others.
  if (exists && existing.st_nlink > 1) {
    StartInPlace();
    return;
  }
  const std::string folder = FolderOrCurrent(path_);
  int err = 0;
  if (CanLinkAnonymousFiles()) {
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    anonymous_ = fd_ >= 0;
    err = errno;
  }
  // EISDIR: a kernel that knows no O_TMPFILE; EOPNOTSUPP: a file system without it.
  if (!anonymous_ && (err == 0 || err == EISDIR || err == EOPNOTSUPP || err == EINVAL)) {
    temp_ = folder + "/.quillmere-XXXXXX";
    // The file and its cleanup entry come into being together: a signal between the two would
    // leave the file behind.
    const TSignalsBlocked blocked;
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    err = errno;
    if (fd_ >= 0)
      cleanup_slot_ = ClaimCleanup(temp_, "", "");
    else
      temp_.clear();
  }
  if (fd_ < 0) {
    if (exists && (err == EACCES || err == EPERM)) {
      StartInPlace();
      return;
    }
    ThrowFileError("Cannot create file", requested_path_, err);
  }
  if (exists && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()))
    (void)::fchown(fd_, existing.st_uid, existing.st_gid);  // only root may give a file away
}

bool TAtomicFileWriter::LockTarget(struct stat& existing, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Opened for writing, which the target allows (checked above): NFS locks only such files.
    int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) return false;
      ThrowFileError("Cannot write file", requested_path_, errno);
    }
    const int err = WaitForLock(fd, deadline);
    if (err == EWOULDBLOCK) {
      ::close(fd);
      throw EInOutError("Cannot write file \"" + requested_path_ +
                        "\": another program has been writing it for " +
                        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                           timeout + std::chrono::milliseconds(500))
                                           .count()) +
                        " seconds; try again once it is done");
    }
    if (err != 0) {  // no locks on this file system: nothing to wait for
      ::close(fd);
      return true;
    }
    // The lock holder may have renamed a new file over the one locked: then that one counts.
    struct stat locked {
    }, now{};
    if (::fstat(fd, &locked) == 0 && ::stat(path_.c_str(), &now) == 0 && SameInode(locked, now)) {
      lock_fd_ = fd;
      existing = now;
      return true;
    }
    ::close(fd);
    if (::stat(path_.c_str(), &now) != 0 && errno == ENOENT) return false;
  }
}

void TAtomicFileWriter::ReleaseLock() {
  if (lock_fd_ >= 0) ::close(lock_fd_);  // closing the last descriptor drops the lock
  lock_fd_ = -1;
}

bool TAtomicFileWriter::LinkAnonymousFile(const std::string& name) const {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

void TAtomicFileWriter::StartInPlace() {
  mode_ = TMode::InPlace;
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd_ < 0) ThrowFileError("Cannot write file", requested_path_, errno);
  const auto fail = [&](int err) {
    if (!backup_.empty()) {
      ::unlink(backup_.c_str());
      ::rmdir(FolderOrCurrent(backup_).c_str());
    }
    backup_.clear();
    ::close(fd_);
    fd_ = -1;
    throw EInOutError("Cannot write file \"" + requested_path_ +
                      "\": no copy of the old file could be made first: " + SystemErrorText(err));
  };
  const char* tmpdir = std::getenv("TMPDIR");
  std::string folder =
      std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/quillmere-backup-XXXXXX";
  if (!::mkdtemp(folder.data())) fail(errno);
  backup_ = folder + "/" + FileNameOf(path_);
  const int from = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) fail(errno);
  const int to = ::open(backup_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (to < 0) {
    const int err = errno;
    ::close(from);
    fail(err);
  }
  const bool copied = CopyFileOver(from, to) && ::fsync(to) == 0;
  const int err = errno;
  ::close(from);
  if (::close(to) != 0 && copied) fail(errno);
  if (!copied) fail(err);
  cleanup_slot_ = ClaimCleanup("", path_, backup_);
}

TAtomicFileWriter::~TAtomicFileWriter() {
  Discard();
}

bool TAtomicFileWriter::RestoreFromBackup() {
  if (!touched_) return true;
  const int from = ::open(backup_.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return false;
  const int to = fd_ >= 0 ? fd_ : ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
  const bool restored = to >= 0 && CopyFileOver(from, to) && ::fsync(to) == 0;
  ::close(from);
  if (to >= 0 && to != fd_) ::close(to);
  if (restored) touched_ = false;
  return restored;
}

void TAtomicFileWriter::Discard() {
  switch (mode_) {
    case TMode::Replace:
      if (!temp_.empty()) ::unlink(temp_.c_str());
      temp_.clear();
      break;
    case TMode::InPlace:
      if (!backup_.empty() && RestoreFromBackup()) {
        ::unlink(backup_.c_str());
        ::rmdir(FolderOrCurrent(backup_).c_str());
        backup_.clear();
      }
      break;
    case TMode::Direct:
      break;
  }
  ReleaseCleanup(cleanup_slot_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ReleaseLock();
}

void TAtomicFileWriter::Fail(int error_number) {
  std::string message =
      "Cannot write file \"" + requested_path_ + "\": " + SystemErrorText(error_number);
  Discard();
  if (!backup_.empty())
    message += "; the old file could not be put back: a copy of it is \"" + backup_ + "\"";
  throw EInOutError(message);
}

void TAtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) ThrowFileError("Cannot write file", requested_path_, EBADF);
  touched_ = true;
  if (mode_ == TMode::Replace && bytes.size() >= kReserveFrom)
    ReserveAhead(written_ + bytes.size());
  if (!WriteAll(fd_, bytes)) Fail(errno);
  written_ += bytes.size();
}

// Blocks allocated a stride at a time spare the file system its page-by-page reservations,
// which cost a new file more than the copying; Commit cuts what the bytes did not fill. Only a
// new file is grown so, and only by large writes: the target itself never shows a size it will
// not have, and a small file is not worth the two extra calls. A file system that cannot
// allocate ahead takes the bytes as they come, and a full disk is reported by the write that
// meets it.
void TAtomicFileWriter::ReserveAhead(uint64_t end) {
#if defined(__linux__)
  if (!reserving_ || end <= reserved_) return;
  const uint64_t to = (end + kReserveStride - 1) / kReserveStride * kReserveStride;
  if (::fallocate(fd_, 0, static_cast<off_t>(reserved_), static_cast<off_t>(to - reserved_)) != 0) {
    reserving_ = false;
    return;
  }
  reserved_ = to;
#else
  (void)end;
#endif
}

void TAtomicFileWriter::WriteAt(uint64_t offset, std::string_view bytes) {
  if (fd_ < 0 || mode_ == TMode::Direct)
    ThrowFileError("Cannot write file", requested_path_, EBADF);
  if (offset > written_ || bytes.size() > written_ - offset)
    ThrowFileError("Cannot write file", requested_path_, EINVAL);
  if (!WriteAllAt(fd_, offset, bytes)) Fail(errno);
}

void TAtomicFileWriter::Commit() {
  if (fd_ < 0) ThrowFileError("Cannot write file", requested_path_, EBADF);
  switch (mode_) {
    case TMode::Replace: {
      if (reserved_ > written_ && ::ftruncate(fd_, static_cast<off_t>(written_)) != 0) Fail(errno);
      // A file that replaces another is on disk before it takes the other's place.
      const bool flush = sync_ || replaces_;
      if (flush && ::fsync(fd_) != 0) Fail(errno);
      if (::fchmod(fd_, static_cast<mode_t>(mode_bits_)) != 0) Fail(errno);
      if (anonymous_) {
        // A new target gets its name in one step; one that is there, or that another writer
        // made meanwhile, is replaced by renaming, as link cannot replace.
        if (!replaces_ && LinkAnonymousFile(path_)) {
          anonymous_ = false;
        } else {
          if (!replaces_ && errno != EEXIST) Fail(errno);
          const TSignalsBlocked blocked;
          for (;;) {
            std::string name = TemporaryName(FolderOrCurrent(path_));
            if (LinkAnonymousFile(name)) {
              temp_ = std::move(name);
              break;
            }
            if (errno != EEXIST) Fail(errno);
          }
          cleanup_slot_ = ClaimCleanup(temp_, "", "");
          anonymous_ = false;
        }
      }
      const int fd = fd_;
      fd_ = -1;
      if (::close(fd) != 0) Fail(errno);
      if (!temp_.empty() && ::rename(temp_.c_str(), path_.c_str()) != 0) Fail(errno);
      temp_.clear();
      ReleaseCleanup(cleanup_slot_);
      if (flush) FlushFolder(FolderOrCurrent(path_));
      ReleaseLock();
      return;
    }
    case TMode::InPlace: {
      if (::ftruncate(fd_, static_cast<off_t>(written_)) != 0) Fail(errno);
      if (::fsync(fd_) != 0) Fail(errno);
      const int fd = fd_;
      fd_ = -1;
      if (::close(fd) != 0) Fail(errno);
      touched_ = false;  // the new bytes are on disk; nothing to put back
      Discard();
      return;
    }
    case TMode::Direct: {
      const int fd = fd_;
      fd_ = -1;
      if (::close(fd) != 0) Fail(errno);
      return;
    }
  }
}

bool IsSameFile(int fd, const std::string& path) {
  struct stat sa {
  }, sb{};
  return ::fstat(fd, &sa) == 0 && ::stat(path.c_str(), &sb) == 0 && SameInode(sa, sb);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

namespace {

// The file an input or output names: a path, or the standard stream `fd` for an empty name
// when that is a regular file.
bool StatOfEnd(const std::string& path, int fd, struct stat& st) {
  if (!path.empty()) return ::stat(path.c_str(), &st) == 0;
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void RefuseOutputThatIsTheInput(const std::string& input, const std::string& output) {
  struct stat in {
  }, out{};
  if (!StatOfEnd(input, STDIN_FILENO, in) || !StatOfEnd(output, STDOUT_FILENO, out) ||
      !SameInode(in, out))
    return;
  const std::string written =
      output.empty() ? "Cannot write to standard output" : "Cannot write \"" + output + "\"";
  const std::string read =
      input.empty() ? "the file standard input reads" : "the input file \"" + input + "\"";
  throw Exception(written + ": it is " + read + ", which would be lost");
}

std::string FileReadProblem(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return SystemErrorText(errno);
  if (S_ISDIR(st.st_mode)) return SystemErrorText(EISDIR);
  if (S_ISFIFO(st.st_mode)) return "Is a named pipe, not a file";
  if (S_ISSOCK(st.st_mode)) return "Is a socket, not a file";
  if (!S_ISREG(st.st_mode)) return "Is a device, not a file";
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return SystemErrorText(errno);
  ::close(fd);
  return {};
}

}  // namespace qm
