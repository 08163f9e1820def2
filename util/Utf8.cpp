#include "util/Utf8.h"

#include <cstdint>
#include <cstring>

namespace qm {

bool IsCutUtf8(const unsigned char* in, size_t left) {
  char32_t ignored;
  if (left == 0 || left >= 4 || DecodeUtf8(in, left, ignored) != 0) return false;
  // The decoder itself judges the start, completed with the lowest continuation bytes: every
  // lead takes 0x80 or 0xA0 second.
  for (const unsigned char second : {0x80, 0xA0}) {
    unsigned char whole[4] = {in[0], second, 0x80, 0x80};
    std::memcpy(whole, in, left);
    if (DecodeUtf8(whole, sizeof whole, ignored) > left) return true;
  }
  return false;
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
