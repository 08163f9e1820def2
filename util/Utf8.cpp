#include "util/Utf8.h"

#include <cstdint>
#include <cstring>

namespace qm {

size_t DecodeUtf8(const unsigned char* in, size_t left, char32_t& code_point) {
  if (left == 0) return 0;
  const unsigned char c = in[0];
  if (c < 0x80) {
    code_point = c;
    return 1;
  }
  const auto continuation = [&](size_t k, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return k < left && in[k] >= low && in[k] <= high;
  };
  if (c < 0xC2) return 0;
  if (c < 0xE0) {
    if (!continuation(1)) return 0;
    code_point = static_cast<char32_t>((c & 0x1F) << 6 | (in[1] & 0x3F));
    return 2;
  }
  if (c < 0xF0) {
    const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = c == 0xED ? 0x9F : 0xBF;  // no surrogates
    if (!continuation(1, low, high) || !continuation(2)) return 0;
    code_point = static_cast<char32_t>((c & 0x0F) << 12 | (in[1] & 0x3F) << 6 | (in[2] & 0x3F));
    return 3;
  }
  if (c < 0xF5) {
    const unsigned char low = c == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = c == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    if (!continuation(1, low, high) || !continuation(2) || !continuation(3)) return 0;
    code_point = static_cast<char32_t>((c & 0x07) << 18 | (in[1] & 0x3F) << 12 |
                                       (in[2] & 0x3F) << 6 | (in[3] & 0x3F));
    return 4;
  }
  return 0;
}

char32_t CodePointAt(std::string_view text, size_t at, size_t* length) {
  char32_t code_point = 0xFFFD;
  size_t used = DecodeUtf8(text, at, code_point);
  if (used == 0) {
    code_point = 0xFFFD;
    used = 1;
  }
  if (length) *length = used;
  return code_point;
}

char32_t CodePointBefore(std::string_view text, size_t at) {
  size_t start = at;
  while (start > 0 && at - start < 4) {
    --start;
    if (!IsUtf8Continuation(text[start])) break;
  }
  return CodePointAt(text, start);
}

size_t CountCodePoints(std::string_view text) {
  // Every byte but a continuation byte starts a character; eight at a time.
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t continuations = 0;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, in + i, 8);
    // A continuation byte is 10xxxxxx: bit 7 set and bit 6 clear.
    const uint64_t marks = word & ~(word << 1) & 0x8080808080808080ull;
    continuations += static_cast<size_t>(__builtin_popcountll(marks));
  }
  for (; i < size; ++i) continuations += (in[i] & 0xC0) == 0x80;
  return size - continuations;
}

}  // namespace qm
