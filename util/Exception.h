#pragma once
// The general exception class and the two errors the file and container layers raise.
#include <stdexcept>
#include <string>

namespace qm {

// Every error of this program carries only its message.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A file could not be opened, read, created or written.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// An index outside a list.
class EListError : public Exception {
 public:
  using Exception::Exception;
};

// "List index out of bounds (N)", the container layer's own wording.
[[noreturn]] void ThrowListIndexError(long long index);

}  // namespace qm
