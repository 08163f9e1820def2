#pragma once
// The C library's iconv, opened in this one place: the code page tables are read from it, and
// the converter speaks to the terminal through it.
#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// One conversion between two character sets as iconv names them ("UTF-8", "CP1252"), closed
// with its owner. Not for use by two threads at once.
class TIconv {
 public:
  // Nothing when the C library cannot convert from `from` to `to`.
  static std::optional<TIconv> Open(const std::string& to, const std::string& from);
  TIconv(TIconv&& other) noexcept;
  TIconv& operator=(TIconv&&) = delete;
  ~TIconv();

  // All of `input`, from the initial shift state and back to it; nothing when iconv refuses
  // any of it: a character `to` cannot hold, or bytes not valid or cut short in `from`.
  std::optional<std::string> Convert(std::string_view input);

 private:
  explicit TIconv(iconv_t cd) : cd_(cd) {}

  iconv_t cd_;
};

}  // namespace qm
