/*
 * Owns one iconv descriptor from opening to closing; each conversion resets it first, so one that
 * failed halfway leaves no shift state to the next.
 */
#include "util/Iconv.h"

#include <algorithm>
#include <cerrno>

namespace qm {
namespace {

const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);

}  // namespace

std::optional<TIconv> TIconv::Open(const std::string& to, const std::string& from) {
  const iconv_t cd = ::iconv_open(to.c_str(), from.c_str());
  if (cd == kClosed) return std::nullopt;
  return TIconv(cd);
}

TIconv::TIconv(TIconv&& other) noexcept : cd_(other.cd_) {
  // Without this both objects would close the same descriptor.
  other.cd_ = kClosed;
}

TIconv::~TIconv() {
  if (cd_ != kClosed) ::iconv_close(cd_);
}

std::optional<std::string> TIconv::Convert(std::string_view input) {
  ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  // Short results (the code page tables convert one character at a time) stay in the string's
  // own buffer.
  std::string out(std::max<size_t>(15, 2 * input.size()), '\0');
  char* in = const_cast<char*>(input.data());
  size_t in_left = input.size();
  size_t used = 0;
  for (;;) {
    // With the input used up, a last call without input writes whatever returns the output to its
    // initial shift state.
    const bool flushing = in_left == 0;
    char* to = out.data() + used;
    size_t to_left = out.size() - used;
    const size_t result = flushing ? ::iconv(cd_, nullptr, nullptr, &to, &to_left)
                                   : ::iconv(cd_, &in, &in_left, &to, &to_left);
    used = out.size() - to_left;
    if (result != static_cast<size_t>(-1)) {
      if (flushing) break;
      continue;
    }
    // E2BIG only means the output is full: in and in_left already stand past what was converted,
    // so the loop goes on in a doubled buffer.
    if (errno != E2BIG) return std::nullopt;
    out.resize(2 * out.size());
  }
  out.resize(used);
  return out;
}

}  // namespace qm
