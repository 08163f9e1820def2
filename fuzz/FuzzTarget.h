#pragma once
// What every fuzz target shares: the entry point libFuzzer calls, a check that fails loudly,
// a file the file-based readers can open, and the splitting of an input into fields.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace qm::fuzz {

// A broken promise of the code under test: abort, so the fuzzer keeps the input and the replay
// fails.
#define QM_FUZZ_CHECK(condition)                                                         \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A file in memory, rewritten for every input: the readers take paths, and a file that never
// touches a disk keeps a run fast and leaves nothing behind.
class TScratchFile {
 public:
  TScratchFile() : fd_(::memfd_create("quillmere-fuzz", MFD_CLOEXEC)) {
    if (fd_ < 0) {
      std::perror("memfd_create");
      std::abort();
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;

  const std::string& Hold(std::string_view bytes) {
    if (::ftruncate(fd_, 0) != 0 ||
        ::pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
      std::perror("scratch file");
      std::abort();
    }
    return path_;
  }

 private:
  int fd_;
  std::string path_;
};

// The input cut at its first `count` zero bytes: `count` fields, then the rest whole. Fields
// missing from a short input are empty.
struct TFields {
  std::vector<std::string_view> Fields;
  std::string_view Rest;
};

inline TFields SplitFields(std::string_view input, size_t count) {
  TFields out;
  for (size_t i = 0; i < count; ++i) {
    const size_t zero = input.find('\0');
    out.Fields.push_back(input.substr(0, zero));
    input = zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);
  }
  out.Rest = input;
  return out;
}

}  // namespace qm::fuzz
