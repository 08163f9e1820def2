/*
 * Checks the inserted strings on their own, without a text area: the fixed book header, the fixed
 * splitter, and the frame built around a selected heading. All of them use CRLF breaks.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/TextInsertions.h"

using namespace qm;

namespace {

const std::string kSep = "==========";

TEST(TextInsertions, BookHeaderIsTenLinesEndingInAnEmptyOne) {
  // The ten lines are a separator, seven fields, a second separator and the empty line left by the
  // doubled CRLF.
  EXPECT_EQ(BookHeaderText(), kSep +
                                  "\r\nTitle:\r\nAuthor:\r\nVersion:\r\nOCR:\r\nCorrections:\r\n"
                                  "ISBN:\r\nNote:\r\n" +
                                  kSep + "\r\n\r\n");
}

TEST(TextInsertions, SplitterEndsTheLineThenGivesTwoSeparatorsEachWithAnEmptyLine) {
  // Inserted between 'abc' and 'def'.
  EXPECT_EQ("abc" + SplitterText() + "def", "abc\r\n" + kSep + "\r\n\r\n" + kSep + "\r\n\r\ndef");
}

TEST(TextInsertions, ASelectionIsTrimmedAndFramed) {
  // Trimming works on the two ends only, so the break between "Part" and "One" stays. A selection
  // of blanks alone still gives both separators, with an empty line between them. Bytes above 0x7F
  // must be compared as unsigned: as negative chars they would fall below 32 and be trimmed.
  struct Case {
    std::string selection, framed;
  } cases[] = {
      {"  Chapter 1  ", kSep + "\r\nChapter 1\r\n" + kSep + "\r\n"},
      {" \t ", kSep + "\r\n\r\n" + kSep + "\r\n"},
      {"\r\nPart\r\nOne\r\n", kSep + "\r\nPart\r\nOne\r\n" + kSep + "\r\n"},
      {"\xA0x\xA0", kSep + "\r\n\xA0x\xA0\r\n" + kSep + "\r\n"},  // code 160 is no blank
      // UTF-8: only characters 0 to 32 go, and no character is cut.
      {"\u00A0x\u00A0", kSep + "\r\n\u00A0x\u00A0\r\n" + kSep + "\r\n"},
      {" \tГлава первая\r\n", kSep + "\r\nГлава первая\r\n" + kSep + "\r\n"},
      {"\r\n Ωmega Ω \r\n", kSep + "\r\nΩmega Ω\r\n" + kSep + "\r\n"},
      {"\u3000第一章 ", kSep + "\r\n\u3000第一章\r\n" + kSep + "\r\n"},  // no blank of 0 to 32
      {" \U0001F4D6 ", kSep + "\r\n\U0001F4D6\r\n" + kSep + "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(HeadingSplitterText(c.selection), c.framed);
}

}  // namespace
