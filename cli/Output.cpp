#include "cli/Output.h"

#include <unistd.h>

#include <cerrno>

#include "util/Exception.h"
#include "util/SafeFile.h"

namespace qm::cli {

void WriteStandardOutput(std::string_view bytes) {
  if (!WriteAll(STDOUT_FILENO, bytes))
    throw EInOutError("Cannot write to standard output: " + SystemErrorText(errno));
}

}  // namespace qm::cli
