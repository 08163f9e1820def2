#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/CodePage.h"
#include "app/TextArea.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempDir.h"
#include "util/Exception.h"
#include "util/SafeFile.h"

using qm::testing::TTempDir;

namespace fs = std::filesystem;

namespace {

class TextAreaTest : public ::testing::Test {
 protected:
  struct AppFirst {
    AppFirst() { TestApp(); }
  } app_first_;
  TTextArea area;
};

// Every byte but the two line-end bytes, which the text area turns into its own line ends.
std::string AllBytesButLineEnds() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    if (b != '\r' && b != '\n') bytes.push_back(static_cast<char>(b));
  }
  return bytes;
}

// ---------------------------------------------------------------------------------------------
// Code page

TEST(CodePage, EveryByteSurvivesARoundTripAndDecodesToADistinctCharacter) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const QString text = qm::AnsiToQString(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(qm::QStringToAnsi(text), all);
  EXPECT_EQ(std::set<char16_t>(text.utf16(), text.utf16() + text.size()).size(), 256u);
}

TEST(CodePage, MapsTheWindows1252Characters) {
  const struct {
    unsigned char byte;
    char16_t unit;
  } cases[] = {
      {0x41, u'A'},   {0x00, 0x0000}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x8D, 0x008D},
      {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D}, {0x85, 0x2026}, {0x92, 0x2019},
      {0x99, 0x2122}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(qm::AnsiToUnicode(c.byte), c.unit);
    EXPECT_EQ(static_cast<unsigned char>(qm::UnicodeToAnsi(c.unit)), c.byte);
  }
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
  const struct {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"\u0080", "?"},               // C1 control whose byte is the euro sign
      {u"\u0151x", "?x"},             // Hungarian o with double acute
      {u"\u2029", "?"},               // a paragraph separator is no byte of the code page
      {u"a\U0001F600b", "a?b"},       // a surrogate pair is one character
      {u"\xD83D", "?"},               // lone high surrogate at the end
      {u"\xDE00z", "?z"},             // lone low surrogate
      {u"\xD83D\xD83D\xDE00", "??"},  // a lone high surrogate before a pair
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(qm::QStringToAnsi(QStringView(c.text.data(), c.text.size())), c.bytes);
  }
}

// ---------------------------------------------------------------------------------------------
// Text and line ends

TEST_F(TextAreaTest, EveryByteButTheLineEndsSurvivesTextAndSelection) {
  const std::string bytes = AllBytesButLineEnds() + "\r\n" + AllBytesButLineEnds();
  area.SetText(bytes);
  EXPECT_EQ(area.Text(), bytes);
  EXPECT_EQ(area.TextLength(), static_cast<int>(bytes.size()));

  area.SetSelStart(0);
  area.SetSelLength(area.TextLength());
  EXPECT_EQ(area.SelText(), bytes);

  area.Clear();
  area.SetSelText(bytes);
  EXPECT_EQ(area.Text(), bytes);
}

TEST_F(TextAreaTest, AnyLineEndBecomesCrLf) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {"a\r\nb", "a\r\nb"},
      {"a\nb", "a\r\nb"},
      {"a\rb", "a\r\nb"},
      {"a\n\rb", "a\r\n\r\nb"},
      {"a\r\r\nb", "a\r\n\r\nb"},
      {"end\r\n", "end\r\n"},
      {"\n", "\r\n"},
      {"trailing CR\r", "trailing CR\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    area.SetText(c.in);
    EXPECT_EQ(area.Text(), c.out);
    EXPECT_EQ(area.TextLength(), static_cast<int>(c.out.size()));
    area.SetSelStart(0);
    area.SetSelText(c.in);
    EXPECT_EQ(area.Text(), c.out + c.out);
  }
}

TEST_F(TextAreaTest, SetTextClearsTheModifiedFlagAndTheUndoHistory) {
  area.SetText("one");
  area.SetSelText("x");
  ASSERT_TRUE(area.Modified());
  area.SetText("two");
  EXPECT_FALSE(area.Modified());
  EXPECT_FALSE(area.document()->isUndoAvailable());
  EXPECT_EQ(area.SelStart(), 0);
}

// ---------------------------------------------------------------------------------------------
// Positions

TEST_F(TextAreaTest, PositionsCountEveryLineEndAsTwo) {
  // Program positions: a0 b1 CR2 LF3 CR4 LF5 c6 d7 end8; the document holds "ab\n\ncd".
  area.SetText("ab\r\n\r\ncd");
  const struct {
    int position;
    int document_position;
    int normalised;  // where the caret lands: inside a CR LF means the end of its line
  } cases[] = {
      {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 2, 2}, {4, 3, 4},  {5, 3, 4},
      {6, 4, 6}, {7, 5, 7}, {8, 6, 8}, {9, 6, 8}, {-1, 0, 0}, {1000, 6, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(area.ToDocumentPosition(c.position), c.document_position);
    EXPECT_EQ(area.FromDocumentPosition(c.document_position), c.normalised);
    area.SetSelStart(c.position);
    EXPECT_EQ(area.SelStart(), c.normalised);
    EXPECT_EQ(area.SelLength(), 0);
  }
}

TEST_F(TextAreaTest, PositionsAgreeWithTheTextForManyLinesOfMixedLength) {
  // Empty lines, long lines and a final line end: the halving search must land on the right
  // paragraph everywhere, including at each CR and LF.
  std::string text;
  for (int i = 0; i < 400; ++i)
    text += std::string(static_cast<size_t>((i * 7) % 13), 'x') + "\r\n";
  area.SetText(text);
  ASSERT_EQ(area.Text(), text);
  int document_position = 0;
  for (int position = 0; position <= static_cast<int>(text.size()); ++position) {
    const bool at_lf = position > 0 && text[static_cast<size_t>(position) - 1] == '\r';
    ASSERT_EQ(area.ToDocumentPosition(position), document_position) << position;
    if (!at_lf) {
      ASSERT_EQ(area.FromDocumentPosition(document_position), position) << position;
    }
    if (position < static_cast<int>(text.size()) && text[static_cast<size_t>(position)] != '\r') {
      ++document_position;
    }
  }
}

TEST_F(TextAreaTest, SelectionAcrossLines) {
  area.SetText("ab\r\ncd\r\nef");
  area.SetSelStart(1);
  area.SetSelLength(5);
  EXPECT_EQ(area.SelStart(), 1);
  EXPECT_EQ(area.SelLength(), 5);
  EXPECT_EQ(area.SelText(), "b\r\ncd");

  area.SetSelLength(1000);  // runs to the end of the text and no further
  EXPECT_EQ(area.SelLength(), 9);
  EXPECT_EQ(area.SelText(), "b\r\ncd\r\nef");

  area.SetSelLength(-3);
  EXPECT_EQ(area.SelLength(), 0);
  EXPECT_EQ(area.SelStart(), 1);

  area.SetSelStart(4);
  EXPECT_EQ(area.SelLength(), 0);  // setting the start drops the selection
}

TEST_F(TextAreaTest, SetSelStartScrollsTheCaretIntoView) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "line\r\n";
  area.resize(200, 100);
  area.show();
  area.SetText(text);
  area.SetSelStart(static_cast<int>(text.size()) - 6);
  EXPECT_GT(area.verticalScrollBar()->value(), 0);
}

// ---------------------------------------------------------------------------------------------
// Replacing the selection

TEST_F(TextAreaTest, TextFollowsEveryKindOfChange) {
  area.SetText("one\r\ntwo");
  ASSERT_EQ(area.Text(), "one\r\ntwo");
  struct Step {
    const char* what;
    std::function<void()> edit;
    std::string text;
  } steps[] = {
      {"typing",
       [&] {
         area.SetSelStart(3);
         QTest::keyClicks(&area, "!");
       },
       "one!\r\ntwo"},
      {"Enter", [&] { QTest::keyClick(&area, Qt::Key_Return); }, "one!\r\n\r\ntwo"},
      {"undo", [&] { area.undo(); }, "one!\r\ntwo"},
      {"redo", [&] { area.redo(); }, "one!\r\n\r\ntwo"},
      {"replacing the selection",
       [&] {
         area.SetSelStart(0);
         area.SetSelLength(3);
         area.SetSelText("1");
       },
       "1!\r\n\r\ntwo"},
      {"a line", [&] { area.SetLine(2, "2"); }, "1!\r\n\r\n2"},
      {"deleting a line", [&] { area.DeleteLine(0); }, "\r\n2"},
      {"cut",
       [&] {
         area.selectAll();
         area.cut();
       },
       ""},
      {"paste", [&] { area.paste(); }, "\r\n2"},
      {"new text", [&] { area.SetText("x"); }, "x"},
      {"clearing", [&] { area.clear(); }, ""},
  };
  for (const Step& step : steps) {
    step.edit();
    EXPECT_EQ(area.Text(), step.text) << step.what;
    EXPECT_EQ(area.TextLength(), static_cast<int>(step.text.size())) << step.what;
  }
}

TEST_F(TextAreaTest, SetSelTextIsOneUndoableEditThatSetsTheModifiedFlag) {
  area.SetText("one two");
  area.SetSelStart(4);
  area.SetSelLength(3);
  area.SetSelText("2\r\nand 3\r\n");
  EXPECT_EQ(area.Text(), "one 2\r\nand 3\r\n");
  EXPECT_TRUE(area.Modified());
  EXPECT_EQ(area.SelStart(), area.TextLength());  // the caret stands behind the new text
  EXPECT_EQ(area.SelLength(), 0);

  area.undo();
  EXPECT_EQ(area.Text(), "one two");
  EXPECT_FALSE(area.Modified());
  EXPECT_FALSE(area.document()->isUndoAvailable());
}

TEST_F(TextAreaTest, ProgramEditsWorkWhileReadOnly) {
  area.SetText("abc");
  area.SetReadOnly(true);
  area.SetSelStart(1);
  area.SetSelText("X");
  EXPECT_EQ(area.Text(), "aXbc");
}

TEST_F(TextAreaTest, ModifiedFlagCanBeSetAndCleared) {
  area.SetText("abc");
  area.SetModified(true);
  EXPECT_TRUE(area.Modified());
  area.SetModified(false);
  EXPECT_FALSE(area.Modified());
}

// ---------------------------------------------------------------------------------------------
// Lines

TEST_F(TextAreaTest, LinesAreParagraphsWithoutTheEmptyOneAfterAFinalLineEnd) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\r\nb", {"a", "b"}},
      {"\r\nb", {"", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    area.SetText(c.text);
    ASSERT_EQ(area.LineCount(), static_cast<int>(c.lines.size()));
    for (size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(area.Line(static_cast<int>(i)), c.lines[i]);
  }
}

TEST_F(TextAreaTest, WordWrapDoesNotSplitALine) {
  area.resize(80, 200);
  area.show();
  area.SetText(std::string(500, 'w') + " " + std::string(500, 'w'));
  EXPECT_EQ(area.LineCount(), 1);
}

TEST_F(TextAreaTest, DeleteLineTakesTheLineEndAfterIt) {
  const struct {
    std::string text;
    int index;
    std::string after;
  } cases[] = {
      {"One\r\nTwo\r\n<#>", 2, "One\r\nTwo\r\n"},  // last line: the line end before it stays
      {"a\r\n<#>\r\n", 1, "a\r\n"},
      {"x", 0, ""},
      {"x\r\n", 0, ""},
      {"a\r\nb\r\nc", 0, "b\r\nc"},
      {"a\r\nb\r\nc", 1, "a\r\nc"},
      {"a\r\n\r\nc", 1, "a\r\nc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    area.SetText(c.text);
    area.DeleteLine(c.index);
    EXPECT_EQ(area.Text(), c.after);
    EXPECT_TRUE(area.Modified());
  }
}

TEST_F(TextAreaTest, SetLineReplacesOnlyTheLinesText) {
  const struct {
    std::string text;
    int index;
    std::string line;
    std::string after;
  } cases[] = {
      {"a\r\nbc\r\nd", 1, "XYZ", "a\r\nXYZ\r\nd"},
      {"a\r\nbc\r\nd", 2, "", "a\r\nbc\r\n"},
      {"a\r\n", 0, "b", "b\r\n"},
      {"a\r\n\r\nc", 1, "new", "a\r\nnew\r\nc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    area.SetText(c.text);
    area.SetLine(c.index, c.line);
    EXPECT_EQ(area.Text(), c.after);
  }
}

TEST_F(TextAreaTest, LineIndexOutsideTheLinesRaisesAListError) {
  area.SetText("a\r\nb\r\n");  // two lines
  for (int index : {-1, 2}) {
    SCOPED_TRACE(index);
    EXPECT_THROW(area.Line(index), qm::EListError);
    EXPECT_THROW(area.SetLine(index, "x"), qm::EListError);
    EXPECT_THROW(area.DeleteLine(index), qm::EListError);
  }
  EXPECT_EQ(area.Text(), "a\r\nb\r\n");
  try {
    area.Line(2);
  } catch (const qm::EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (2)");
  }
}

// ---------------------------------------------------------------------------------------------
// Files

TEST_F(TextAreaTest, LoadsAndSavesTextFilesAsBytes) {
  TTempDir dir;
  const std::string bytes = "caf\xE9 \x80\r\nunix\nmac\rend";
  qm::WriteFileAtomically(dir / "in.txt", bytes);
  area.LoadFromFile(dir / "in.txt");
  EXPECT_EQ(area.Text(), "caf\xE9 \x80\r\nunix\r\nmac\r\nend");
  EXPECT_FALSE(area.Modified());

  area.SaveToFile(dir / "out.txt");
  EXPECT_EQ(qm::ReadFileBytes(dir / "out.txt"), area.Text());
}

TEST_F(TextAreaTest, FileFailuresRaiseInOutErrorAndChangeNothing) {
  TTempDir dir;
  area.SetText("kept");
  area.SetModified(true);
  EXPECT_THROW(area.LoadFromFile(dir / "missing.txt"), qm::EInOutError);
  EXPECT_EQ(area.Text(), "kept");
  EXPECT_TRUE(area.Modified());

  EXPECT_THROW(area.SaveToFile(dir / "no-such-folder/out.txt"), qm::EInOutError);
  EXPECT_EQ(area.Text(), "kept");
}

// ---------------------------------------------------------------------------------------------
// View and keys

TEST_F(TextAreaTest, WordWrapDecidesTheHorizontalScrollBar) {
  EXPECT_TRUE(area.WordWrap());  // on from the start
  EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  area.SetWordWrap(false);
  EXPECT_FALSE(area.WordWrap());
  EXPECT_EQ(area.lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  area.SetWordWrap(true);
  EXPECT_EQ(area.lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

TEST_F(TextAreaTest, TabKeyInsertsATab) {
  area.show();
  area.setFocus();
  QTest::keyClick(&area, Qt::Key_Tab);
  EXPECT_EQ(area.Text(), "\t");
}

TEST_F(TextAreaTest, ReadOnlyRefusesTypingButTheKeysStillMoveTheCaret) {
  area.SetText("first\r\nsecond");
  area.SetReadOnly(true);
  area.show();
  area.setFocus();
  QTest::keyClicks(&area, "zz");
  QTest::keyClick(&area, Qt::Key_Down);
  EXPECT_EQ(area.Text(), "first\r\nsecond");
  EXPECT_EQ(area.SelStart(), 7);
  area.SetReadOnly(false);
  QTest::keyClick(&area, Qt::Key_Z);
  EXPECT_EQ(area.Text(), "first\r\nzsecond");
}

TEST_F(TextAreaTest, ColoursApplyToTheWholeText) {
  area.SetTextColor(Qt::white);
  area.SetBackgroundColor(Qt::black);
  EXPECT_EQ(area.TextColor(), QColor(Qt::white));
  EXPECT_EQ(area.BackgroundColor(), QColor(Qt::black));
  EXPECT_EQ(area.palette().color(QPalette::Inactive, QPalette::Highlight),
            area.palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(TextAreaTest, PastedTextKeepsToTheCodePageSoPositionsMatchTheText) {
  area.SetText("[]");
  area.SetSelStart(1);
  QApplication::clipboard()->setText(QString::fromUtf16(u"\u20AC\u0151\U0001F600\r\nx"));
  area.paste();
  EXPECT_EQ(area.Text(), "[\x80??\r\nx]");
  EXPECT_EQ(area.TextLength(), static_cast<int>(area.Text().size()));
  EXPECT_EQ(area.SelStart(), 7);
}

}  // namespace
