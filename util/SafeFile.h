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

// The system's wording for an errno value, e.g. "No space left on device".
std::string SystemErrorText(int error_number);

}  // namespace qm
