#pragma once
// Standard output for bytes that are not text to the C library: no translation, no limit.
#include <string_view>

namespace qm::cli {

// Writes every byte in chunks; EInOutError with the system's reason on failure.
void WriteStandardOutput(std::string_view bytes);

}  // namespace qm::cli
