/*
 * Runs the insert commands against a real text area and checks the resulting text, caret,
 * selection and modified flag. Each test sets the text first and then the selection, as the
 * commands act on the area's current selection.
 */
#include <gtest/gtest.h>

#include "app/TextArea.h"
#include "app/TextInsertCommands.h"
#include "tests/support/QtApp.h"

namespace {

const std::string kSep = "==========";
// Built from kSep during static initialization, so it must stay below it in this file.
const std::string kHeader = kSep +
                            "\r\nTitle:\r\nAuthor:\r\nVersion:\r\nOCR:\r\nCorrections:\r\n"
                            "ISBN:\r\nNote:\r\n" +
                            kSep + "\r\n\r\n";

class TextInsertCommandsTest : public ::testing::Test {
 protected:
  // Members are constructed in declaration order, so this one calls TestApp() before the text area
  // below is built. Moving it after text would reverse that.
  struct AppFirst {
    AppFirst() { TestApp(); }
  } app_first_;
  TTextArea text;

  void Select(int start, int length) {
    text.SetSelStart(start);
    text.SetSelLength(length);
  }
};

TEST_F(TextInsertCommandsTest, SplitterBreaksTheLineAtTheCaretOrFramesTheSelection) {
  // Offsets count CR and LF separately: the 15 selected characters of the last case run from the
  // first CR through the LF before 'b'. With a selection, no break is put before the first
  // separator, so it joins directly onto 'x' or 'a'.
  struct Case {
    std::string text;
    int start, length;
    std::string result;
  } cases[] = {
      {"abcdef", 3, 0, "abc\r\n" + kSep + "\r\n\r\n" + kSep + "\r\n\r\ndef"},
      {"x  Chapter 1  y", 1, 13, "x" + kSep + "\r\nChapter 1\r\n" + kSep + "\r\ny"},
      {"x   y", 1, 3, "x" + kSep + "\r\n\r\n" + kSep + "\r\ny"},
      {"a\r\n Part\r\nOne \r\nb", 1, 15, "a" + kSep + "\r\nPart\r\nOne\r\n" + kSep + "\r\nb"},
  };
  for (const Case& c : cases) {
    text.SetText(c.text);
    Select(c.start, c.length);
    InsertSplitter(text);
    EXPECT_EQ(text.Text(), c.result);
    EXPECT_TRUE(text.Modified());
    EXPECT_EQ(text.SelLength(), 0);
  }
}

TEST_F(TextInsertCommandsTest, BookHeaderReplacesTheSelectionOrFillsAnEmptyText) {
  text.SetText("");
  InsertBookHeader(text);
  EXPECT_EQ(text.Text(), kHeader);
  text.SetText("ab cd");
  Select(2, 1);
  InsertBookHeader(text);
  EXPECT_EQ(text.Text(), "ab" + kHeader + "cd");
  // The caret ends up just behind the inserted header, which starts at 2 where the selected blank
  // was.
  EXPECT_EQ(text.SelStart(), 2 + static_cast<int>(kHeader.size()));
}

TEST_F(TextInsertCommandsTest, NothingIsInsertedIntoAReadOnlyText) {
  text.SetText("abc");
  text.SetReadOnly(true);
  Select(1, 0);
  InsertSplitter(text);
  InsertBookHeader(text);
  EXPECT_EQ(text.Text(), "abc");
  EXPECT_FALSE(text.Modified());
}

}  // namespace
