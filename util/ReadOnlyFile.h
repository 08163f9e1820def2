#pragma once
// A file opened read-only for as long as the object lives.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace qm {

class TReadOnlyFile {
 public:
  explicit TReadOnlyFile(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~TReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);  // an error on closing a file only read from changes nothing
  }
  TReadOnlyFile(const TReadOnlyFile&) = delete;
  TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }

  // The file's size, or -1 when it cannot be sized.
  int64_t Size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return -1;
    return st.st_size;
  }

  // Up to `count` bytes from `offset`; fewer only at the end of the file. Sets errno and
  // returns false on a read error.
  bool ReadAt(int64_t offset, size_t count, std::string& out) const {
    out.resize(count);
    const int64_t done = ReadInto(offset, count, out.data());
    if (done < 0) return false;
    out.resize(static_cast<size_t>(done));
    return true;
  }

  // ReadAt into the caller's memory: the bytes read, or -1 with errno set. Threads may share
  // the file, as no read moves a file position.
  int64_t ReadInto(int64_t offset, size_t count, char* into) const {
    size_t done = 0;
    while (done < count) {
      const ssize_t n = ::pread(fd_, into + done, count - done, offset + static_cast<off_t>(done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
  }

 private:
  int fd_;
};

}  // namespace qm
