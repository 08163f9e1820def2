#include "tools/CharTable.h"

namespace qm {
namespace {

TCharTable MakeWindows1252() {
  TCharTable t;
  for (int b = 0; b < 256; ++b) t.Lower[b] = static_cast<uint8_t>(b);
  auto pair = [&t](int upper, int lower) {
    t.Lower[upper] = static_cast<uint8_t>(lower);
    t.IsWord[upper] = t.IsWord[lower] = true;
  };
  for (int b = 'A'; b <= 'Z'; ++b) pair(b, b + 32);
  // À..Þ and à..þ, without × and ÷.
  for (int b = 0xC0; b <= 0xDE; ++b) {
    if (b != 0xD7) pair(b, b + 32);
  }
  pair(0x8A, 0x9A);  // Š š
  pair(0x8C, 0x9C);  // Œ œ
  pair(0x8E, 0x9E);  // Ž ž
  pair(0x9F, 0xFF);  // Ÿ ÿ
  // Letters with no partner in the code page: ƒ ª µ º ß.
  for (int b : {0x83, 0xAA, 0xB5, 0xBA, 0xDF}) t.IsWord[b] = true;
  for (int b = '0'; b <= '9'; ++b) t.IsWord[b] = true;
  t.IsWord['_'] = true;
  FillSpellings(t);
  return t;
}

}  // namespace

void FillSpellings(TCharTable& table) {
  table.SpellingCount.fill(0);
  std::array<int, 256> found{};
  for (int b = 0; b < 256; ++b) {
    const uint8_t folded = table.Lower[b];
    if (found[folded] < 2) table.Spellings[folded][found[folded]] = static_cast<uint8_t>(b);
    ++found[folded];
  }
  for (int b = 0; b < 256; ++b) {
    if (found[b] == 1) table.Spellings[b][1] = table.Spellings[b][0];
    table.SpellingCount[b] = static_cast<uint8_t>(found[b] <= 2 ? found[b] : 0);
  }
}

const TCharTable& Windows1252Chars() {
  static const TCharTable table = MakeWindows1252();
  return table;
}

}  // namespace qm
