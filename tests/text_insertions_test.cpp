#include <gtest/gtest.h>

#include <string>

#include "tools/TextInsertions.h"

using namespace qm;

namespace {

const std::string kSep = "==========";

TEST(TextInsertions, BookHeaderIsTenLinesEndingInAnEmptyOne) {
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
  struct Case {
    std::string selection, framed;
  } cases[] = {
      {"  Chapter 1  ", kSep + "\r\nChapter 1\r\n" + kSep + "\r\n"},
      {" \t ", kSep + "\r\n\r\n" + kSep + "\r\n"},
      {"\r\nPart\r\nOne\r\n", kSep + "\r\nPart\r\nOne\r\n" + kSep + "\r\n"},
      {"\xA0x\xA0", kSep + "\r\n\xA0x\xA0\r\n" + kSep + "\r\n"},  // code 160 is no blank
  };
  for (const Case& c : cases) EXPECT_EQ(HeadingSplitterText(c.selection), c.framed);
}

}  // namespace
