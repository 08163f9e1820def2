#include "util/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace qm;

namespace {

std::string Hex(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

std::u32string Sorted(std::u32string s) {
  std::sort(s.begin(), s.end());
  return s;
}

TEST(FoldCase, EachLetterFoldsWithItsOtherCasesOnly) {
  ASSERT_EQ(FoldCase(U'Ч'), U'ч') << "no C.UTF-8 locale: only ASCII letters have cases";
  // Each group is one letter in all its cases, nothing more.
  const std::u32string groups[] = {
      U"aA",       U"чЧ",  U"łŁ", U"óÓ", U"źŹ", U"ёЁ",
      U"σΣς",                     // final sigma is a sigma
      U"ßẞ",                      // the capital sharp s, not "SS"
      U"kK\u212A",                // the Kelvin sign
      U"sSſ",                     // the long s
      U"θΘϑϴ",     U"µμΜ",        // symbols that are Greek letters
      U"ǆǅǄ",                     // a title case between the two
      U"iI",       U"İ",   U"ı",  // the Turkic i's fold to themselves
      U"ａＡ",     U"𐐨𐐀",         // full-width letters, and Deseret above the BMP
      U"ア",       U"字",  U"1",  U"×",  U"÷",  U"😀",
  };
  for (const std::u32string& group : groups) {
    for (char32_t c : group) {
      EXPECT_EQ(FoldCase(c), FoldCase(group[0])) << Hex(c) << " and " << Hex(group[0]);
      EXPECT_EQ(Sorted(CaseVariants(c)), Sorted(group)) << Hex(c);
    }
  }
}

TEST(FoldCase, EveryCodePointIsAmongTheVariantsOfItsFolding) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const char32_t folded = FoldCase(c);
    ASSERT_EQ(FoldCase(folded), folded) << Hex(c);
    const std::u32string variants = CaseVariants(folded);
    ASSERT_NE(variants.find(c), std::u32string::npos) << Hex(c) << " folds to " << Hex(folded);
    for (char32_t v : variants) ASSERT_EQ(FoldCase(v), folded) << Hex(v) << " for " << Hex(c);
  }
}

TEST(IsWordCharacter, LettersDigitsAndMarksOfEveryScript) {
  for (char32_t c : std::u32string(U"aZ09_жŁςアア字한\u0663\u0301\u093F\u0E31𐐀ǅ"))
    EXPECT_TRUE(IsWordCharacter(c)) << Hex(c);
  for (char32_t c : U" -.,'\t\r\n×÷«»\u3000\u3001\u00A0😀€")
    EXPECT_FALSE(IsWordCharacter(c)) << Hex(c);  // the terminating U+0000 too
}

TEST(IsWordCharacter, NothingBeyondUnicodeIsOne) {
  EXPECT_FALSE(IsWordCharacter(0x110000));
  EXPECT_EQ(FoldCase(0x110041), char32_t{0x110041});
}

}  // namespace
