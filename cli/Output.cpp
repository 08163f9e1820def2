#include "cli/Output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "util/Exception.h"
#include "util/SafeFile.h"

namespace qm::cli {

void WriteStandardOutput(std::string_view bytes) {
  constexpr size_t kChunk = 1 << 16;
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), std::min(bytes.size(), kChunk));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EInOutError("Cannot write to standard output: " + SystemErrorText(errno));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace qm::cli
