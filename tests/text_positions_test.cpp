/*
 * Compares an index that converts between byte offsets and character positions in UTF-8 text with
 * a slow model that decodes from the start. Short texts cover each character width, and long ones
 * cover the places where the index moves from one counted step to the next. The text is passed
 * again with every lookup and must be the one the index was built from.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "util/TextPositions.h"
#include "util/Utf8.h"

namespace {

// The naive model: every character's offset, found by decoding from the start.
std::vector<size_t> CharacterOffsets(const std::string& text) {
  std::vector<size_t> offsets;
  for (size_t i = 0; i < text.size();) {
    offsets.push_back(i);
    // Starting at 1 keeps the loop moving even if the call leaves length untouched.
    size_t length = 1;
    qm::CodePointAt(text, i, &length);
    i += length;
  }
  return offsets;
}

void ExpectLikeTheModel(const std::string& text) {
  const qm::TTextPositions positions(text);
  const std::vector<size_t> offsets = CharacterOffsets(text);
  ASSERT_EQ(positions.Length(), offsets.size());
  for (size_t p = 0; p < offsets.size(); ++p) {
    ASSERT_EQ(positions.OffsetOf(text, p), offsets[p]) << "position " << p;
    ASSERT_EQ(positions.PositionOf(text, offsets[p]), p) << "offset " << offsets[p];
  }
  // The end is a valid position and maps to the text's size. Anything beyond it is clamped in both
  // directions.
  EXPECT_EQ(positions.OffsetOf(text, offsets.size()), text.size());
  EXPECT_EQ(positions.OffsetOf(text, offsets.size() + 10), text.size());
  EXPECT_EQ(positions.PositionOf(text, text.size() + 10), offsets.size());
}

TEST(TextPositions, SmallTextsAgreeWithDecodingFromTheStart) {
  for (const std::string text : {"", "a", "caf\xC3\xA9\r\n",
                                 "\xE3\x82\xA2"
                                 "A x",
                                 "\xF0\x9F\x98\x80!\xD0\xA7\xD0\xB0\xD0\xB9"}) {
    SCOPED_TRACE(text);
    ExpectLikeTheModel(text);
  }
}

TEST(TextPositions, AnOffsetInsideACharacterMeansTheNextOne) {
  // Ч takes bytes 1 and 2. Offset 2 falls inside it and so gives position 2, the same as offset 3,
  // where 'z' starts.
  const std::string text = "a\xD0\xA7z";  // a Ч z
  const qm::TTextPositions positions(text);
  EXPECT_EQ(positions.PositionOf(text, 2), 2u);
  EXPECT_EQ(positions.PositionOf(text, 3), 2u);
}

TEST(TextPositions, LongMixedTextsAgreeAcrossTheCountedSteps) {
  // Characters of one to four bytes, so that steps of 4 KiB start inside characters.
  const std::string pieces[] = {"a",        "\r\n",         "\xC3\xA9",
                                "\xD0\xA7", "\xE3\x82\xA2", "\xF0\x9F\x98\x80"};
  // The fixed seed makes the same texts on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 3; ++round) {
    std::string text;
    while (text.size() < 3 * qm::TTextPositions::kStep + 123)
      text += pieces[random() % std::size(pieces)];
    ExpectLikeTheModel(text);
  }
  ExpectLikeTheModel(std::string(2 * qm::TTextPositions::kStep + 5, 'x'));
}

}  // namespace
