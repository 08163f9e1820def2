#include "cli/Output.h"

#include <unistd.h>

#include <cerrno>

#include "util/Exception.h"
#include "util/SafeFile.h"

namespace qm::cli {

void WriteStandardOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EInOutError("Cannot write to standard output: " + SystemErrorText(errno));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace qm::cli
