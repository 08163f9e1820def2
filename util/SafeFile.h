#pragma once
// Whole-file reads and writes. A write never leaves a half-written target behind.
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

// The file's bytes; EInOutError when it cannot be opened or read.
std::string ReadFileBytes(const std::string& path);

// Writes `bytes` to `path` through TAtomicFileWriter.
void WriteFileAtomically(const std::string& path, std::string_view bytes, bool sync = true);

// How long a writer waits for another one that holds the same target.
inline constexpr std::chrono::milliseconds kWriteLockTimeout{20000};

// The size of write that suits TAtomicFileWriter best: larger ones save few system calls but
// touch more fresh pages and leave the core's cache between being made and being written.
constexpr size_t kLargeWriteSize = size_t{256} << 10;

// A file written piece by piece that takes the target's place only at Commit. Destroyed without
// a Commit (a failure on the way, or a Commit that failed), it leaves the target as it was.
//
// Writers to one existing file exclude each other from construction to Commit or destruction
// by an advisory lock (flock) on it; one that waits `lock_timeout` for it gives EInOutError.
// A file system without such locks is written without them.
//
// The new bytes go to a file with no name in the target's folder (O_TMPFILE), or where the file
// system lacks those to a named temporary file beside the target. It is flushed to disk, given
// the target's permission bits (the umask's default for a new file) and linked in place of the
// target; the folder is flushed after, so a crash at any moment leaves the old file or the new
// one, and a killed process leaves no temporary file (a named one only between its link and the
// rename over the target). `sync` false skips both flushes only for a target that does not exist
// yet: a copy that can be made again. A symbolic link stays a link and the file it leads to is
// the one written.
//
// Where renaming would lose something (the target has other hard links) or cannot be done (its
// folder is not writable), the target is written in place, after a full copy of it was made in
// a temporary folder; a failure puts the old bytes back, and when even that fails the error
// names the copy. A target that exists and is no regular file (a device, a pipe) is written into
// directly, unlocked. SIGINT, SIGTERM and SIGHUP during the write remove the temporary file (or
// put the old bytes back) before the process ends, unless the program handles those signals
// itself. Errors are EInOutError with the system's reason.
class TAtomicFileWriter {
 public:
  explicit TAtomicFileWriter(const std::string& path, bool sync = true,
                             std::chrono::milliseconds lock_timeout = kWriteLockTimeout);
  ~TAtomicFileWriter();
  TAtomicFileWriter(const TAtomicFileWriter&) = delete;
  TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  // Whether WriteAt may go back over bytes already written: not into a device or a pipe.
  bool CanWriteAt() const { return mode_ != TMode::Direct; }
  // Overwrites bytes already written, from `offset`; it never writes past what Write wrote.
  void WriteAt(uint64_t offset, std::string_view bytes);
  void Commit();

  // Where the copy of the old file lies while it is written in place; empty otherwise.
  const std::string& BackupPath() const { return backup_; }

 private:
  enum class TMode { Replace, InPlace, Direct };

  // Takes the target's lock, following it should another writer replace the file meanwhile;
  // false when the target is gone. `existing` becomes the locked file's status.
  bool LockTarget(struct stat& existing, std::chrono::milliseconds timeout);
  void ReleaseLock();
  // Opens what the bytes are written to, once the target's lock is held.
  void Open(bool exists, const struct stat& existing);
  void StartInPlace();
  void ReserveAhead(uint64_t end);
  // Gives the nameless file the name `name`; false with errno set when the system refuses.
  bool LinkAnonymousFile(const std::string& name) const;
  [[noreturn]] void Fail(int error_number);
  // Puts the old bytes back from the backup; false when that failed.
  bool RestoreFromBackup();
  void Discard();

  std::string requested_path_;
  std::string path_;  // the target, symbolic links resolved
  std::string temp_;  // the named temporary file beside the target (TMode::Replace)
  std::string backup_;
  int fd_ = -1;
  int lock_fd_ = -1;        // holds the target's lock
  bool anonymous_ = false;  // fd_ is a file with no name yet (O_TMPFILE)
  int cleanup_slot_ = -1;   // the entry the signal handler works from
  unsigned mode_bits_ = 0;
  TMode mode_ = TMode::Replace;
  bool sync_ = true;
  bool replaces_ = false;  // the target existed as a regular file
  bool touched_ = false;   // TMode::InPlace: the target has been changed
  uint64_t written_ = 0;
  static constexpr uint64_t kReserveStride = uint64_t{1} << 20;
  static constexpr size_t kReserveFrom = size_t{64} << 10;  // the smallest write that reserves
  bool reserving_ = true;  // TMode::Replace: the file system has allocated ahead so far
  uint64_t reserved_ = 0;  // bytes allocated ahead, from the start
};

// Writes all of `bytes` to the open descriptor, again after a signal interrupts it; false with
// errno set when the system refuses.
bool WriteAll(int fd, std::string_view bytes);

// Whether both paths name one existing file (same device and inode), through any link.
bool IsSameFile(const std::string& a, const std::string& b);
// Whether the open descriptor (standard input, say) is the existing file `path` names.
bool IsSameFile(int fd, const std::string& path);

// Checked before anything is read or written, since writing would lose the input: refuses with
// an Exception naming both when `output` is the input file through any path or link. An empty
// name is the standard stream (input, output); one of those counts when it is a regular file.
void RefuseOutputThatIsTheInput(const std::string& input, const std::string& output);

// Why `path` cannot be read as a file, in the system's words ("No such file or directory",
// "Is a directory", "Permission denied", "Too many levels of symbolic links", or "Is a named
// pipe" and the like for what is no regular file); empty when it can be opened for reading.
// Asking never blocks, not even on a named pipe.
std::string FileReadProblem(const std::string& path);

// The system's wording for an errno value, e.g. "No space left on device".
std::string SystemErrorText(int error_number);

}  // namespace qm
