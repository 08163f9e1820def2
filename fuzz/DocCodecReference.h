#pragma once
// The PalmDOC decoder as plainly as it can be written, one token at a time and one byte at a
// time: the judge the fast decoder is held to, by the tests and by the codec fuzz target.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm::fuzz {

// Appends the text of `record` to `out`; at the first damaged token (cut short, or a copy
// reaching before the record's output) returns false, keeping the text before it, with
// `damage_at` its offset. A sound record leaves `damage_at` at its size.
inline bool ReferenceDecode(std::string_view record, std::string& out, size_t& damage_at) {
  const size_t start = out.size();
  size_t i = 0;
  while (i < record.size()) {
    damage_at = i;
    const auto c = static_cast<uint8_t>(record[i++]);
    if (c == 0x00) {
      out += ' ';
    } else if (c <= 0x08) {
      if (record.size() - i < c) return false;
      out.append(record.substr(i, c));
      i += c;
    } else if (c <= 0x7F) {
      out += static_cast<char>(c);
    } else if (c <= 0xBF) {
      if (i == record.size()) return false;
      const size_t w = size_t{c} << 8 | static_cast<uint8_t>(record[i++]);
      const size_t distance = (w & 0x3FFF) >> 3;
      if (distance == 0 || distance > out.size() - start) return false;
      for (size_t k = 0; k < (w & 7) + 3; ++k) out += out[out.size() - distance];
    } else {
      out += ' ';
      out += static_cast<char>(c ^ 0x80);
    }
  }
  damage_at = record.size();
  return true;
}

}  // namespace qm::fuzz
