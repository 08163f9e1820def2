#pragma once
// What the editing tools need to know of a single-byte code page: which bytes are the two cases
// of one letter, and which bytes make up words.
#include <array>
#include <cstdint>

namespace qm {

struct TCharTable {
  // Every byte's lower-case partner; a byte without one maps to itself.
  std::array<uint8_t, 256> Lower{};
  // Letters and digits of the code page, and the underscore.
  std::array<bool, 256> IsWord{};
  // For each lower-case byte, the bytes that fold to it (itself first); a search reads its
  // letters' cases here instead of scanning the whole table for each. Count 0: more than two.
  std::array<std::array<uint8_t, 2>, 256> Spellings{};
  std::array<uint8_t, 256> SpellingCount{};
};

// Fills Spellings and SpellingCount from Lower.
void FillSpellings(TCharTable& table);

// Windows-1252, the program's code page.
const TCharTable& Windows1252Chars();

}  // namespace qm
