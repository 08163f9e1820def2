#pragma once
// Whole-file reads and writes. A write never leaves a half-written target behind.
#include <string>
#include <string_view>

namespace qm {

// The file's bytes; EInOutError when it cannot be opened or read.
std::string ReadFileBytes(const std::string& path);

// Writes `bytes` to a temporary file in the target's folder, flushes it to disk (unless `sync`
// is false), gives it the target's permission bits (or the umask's default for a new file) and
// renames it over the target. On any failure the temporary file is removed, the target is left
// as it was, and EInOutError is raised with the system's reason. Without the flush a crash soon
// after may leave an empty target, so only a copy that can be made again should skip it.
// A target that exists and is no regular file (a device, a pipe) is written into directly.
void WriteFileAtomically(const std::string& path, std::string_view bytes, bool sync = true);

// WriteFileAtomically for bytes that come piece by piece: the target is replaced only by
// Commit. Destroyed without a Commit (a failure on the way), it removes its temporary file and
// the target stays as it was. Errors are those of WriteFileAtomically.
class TAtomicFileWriter {
 public:
  explicit TAtomicFileWriter(const std::string& path, bool sync = true);
  ~TAtomicFileWriter();
  TAtomicFileWriter(const TAtomicFileWriter&) = delete;
  TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  [[noreturn]] void Fail(int error_number);
  // Puts the file in the target's place by swapping names; false when that is not the way.
  bool SwapWithTarget();

  std::string requested_path_;
  std::string path_;  // the target, symbolic links resolved
  std::string temp_;  // empty for a device or pipe, written into directly
  int fd_ = -1;
  unsigned mode_ = 0;
  bool sync_ = true;
  bool replaces_ = false;  // the target existed as a regular file
};

// Writes all of `bytes` to the open descriptor, again after a signal interrupts it; false with
// errno set when the system refuses.
bool WriteAll(int fd, std::string_view bytes);

// The system's wording for an errno value, e.g. "No space left on device".
std::string SystemErrorText(int error_number);

}  // namespace qm
