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

// The window's code page is one for the process; each test that changes it puts 1252 back.
struct TActiveCodePage {
  explicit TActiveCodePage(int number) { qm::SetActiveCodePage(number); }
  ~TActiveCodePage() { qm::SetActiveCodePage(qm::kDefaultCodePage); }
};

TEST(CodePage, TheActiveCodePageReadsAndWritesTheBytes) {
  EXPECT_EQ(qm::AnsiToQString("caf\xe9 \x80"), QString::fromUtf16(u"café €"));
  {
    const TActiveCodePage cp1251(1251);
    EXPECT_EQ(qm::AnsiToQString("\xc6\xf3\xea"), QString::fromUtf16(u"Жук"));
    EXPECT_EQ(qm::QStringToAnsi(QString::fromUtf16(u"Жук")), "\xc6\xf3\xea");
    EXPECT_THROW(qm::SetActiveCodePage(65001), qm::ECodePageError);
    EXPECT_EQ(qm::ActiveCodePage().Number(), 1251);  // unchanged by the refusal
    const TActiveCodePage cp932(932);
    EXPECT_EQ(qm::AnsiToQString("\x93\xfa\x81"), QString::fromUtf16(u"日\u0081"));
  }
  EXPECT_EQ(qm::ActiveCodePage().Number(), 1252);
}

TEST(CodePage, MessagesNamingPathsAreReadAsUtf8) {
  EXPECT_EQ(qm::MessageToQString("Cannot open \"/home/jos\xc3\xa9/a.pdb\""),
            QString::fromUtf16(u"Cannot open \"/home/josé/a.pdb\""));
  EXPECT_EQ(qm::MessageToQString("Caf\xe9 is not a Doc file"),
            QString::fromUtf16(u"Café is not a Doc file"));
}

TEST(CodePage, TheSaveQuestionNamesCountFirstCharacterAndPosition) {
  EXPECT_EQ(qm::UnencodableQuestion({3, U'Ω', 2}, 17, 1252),
            QString::fromUtf16(u"The text holds 3 characters that code page 1252 cannot hold, the "
                               u"first \"Ω\" (U+03A9) at position 17. Saving writes \"?\" for "
                               u"each of them. Save anyway?"));
  EXPECT_TRUE(
      qm::UnencodableQuestion({1, U'\U0001F600', 0}, 0, 1250)
          .startsWith(QString::fromUtf16(u"The text holds 1 character that code page 1250 "
                                         u"cannot hold, the first \"\U0001F600\" (U+1F600)")));
}

// One byte for each UTF-16 unit, so that text positions count the bytes of Text().
TEST(CodePage, EachUnitOutsideTheCodePageBecomesOneQuestionMark) {
  const struct {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"\u0080", "?"},                // C1 control whose byte is the euro sign
      {u"\u0151x", "?x"},              // Hungarian o with double acute
      {u"\u2029", "?"},                // a paragraph separator is no byte of the code page
      {u"a\U0001F600b", "a??b"},       // a surrogate pair is two units
      {u"\xD83D", "?"},                // lone high surrogate at the end
      {u"\xDE00z", "?z"},              // lone low surrogate
      {u"\xD83D\xD83D\xDE00", "???"},  // a lone high surrogate before a pair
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

// Each file comes back byte for byte: its encoding, byte-order mark and line ends are kept.
TEST_F(TextAreaTest, TextFilesAreSavedAsTheyWereRead) {
  const struct {
    std::string bytes;
    std::u16string shown;
  } cases[] = {
      {"caf\xc3\xa9 na\xc3\xafve \xc3\x86r\xc3\xb8\n\xe6\x97\xa5\n", u"café naïve Ærø\n日\n"},
      {"\xef\xbb\xbf"
       "caf\xc3\xa9\r\nend",
       u"café\nend"},
      {"caf\xe9\rna\xefve\r", u"café\nnaïve\n"},  // Windows-1252, old Mac line ends
  };
  TTempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    qm::WriteFileAtomically(dir / "in.txt", c.bytes);
    area.LoadFromFile(dir / "in.txt");
    EXPECT_EQ(area.toPlainText(), QString::fromStdU16String(c.shown));
    area.SaveToFile(dir / "out.txt");
    EXPECT_EQ(qm::ReadFileBytes(dir / "out.txt"), c.bytes);
  }
}

TEST_F(TextAreaTest, AUtf8FileKeepsWhatTheCodePageCannotHoldAndANewTextIsUtf8WithLF) {
  TTempDir dir;
  qm::WriteFileAtomically(dir / "in.txt", "x\r\n");
  area.LoadFromFile(dir / "in.txt");
  area.SetSelStart(1);
  area.insertPlainText(QString::fromUtf16(u"ñ€Ω日"));
  EXPECT_EQ(area.FindUnencodable().Count, 2u);
  area.SaveToFile(dir / "out.txt");
  EXPECT_EQ(qm::ReadFileBytes(dir / "out.txt"), "x\xc3\xb1\xe2\x82\xac\xce\xa9\xe6\x97\xa5\r\n");

  // A book's text saved as a text file: the file is new, so UTF-8 with LF.
  area.SetText("caf\xe9\r\nline\r\n");
  area.SaveToFile(dir / "book.txt");
  EXPECT_EQ(qm::ReadFileBytes(dir / "book.txt"), "caf\xc3\xa9\nline\n");
}

TEST_F(TextAreaTest, ADoubleByteBookKeepsItsBytes) {
  const TActiveCodePage cp932(932);
  const std::string bytes = "\x93\xfa\x96\x7b\r\n\x81\r\n\xb1\x81";
  area.SetText(bytes);
  EXPECT_EQ(area.toPlainText(), QString::fromUtf16(u"日本\n\u0081\nｱ\u0081"));
  EXPECT_EQ(area.Text(), bytes);
  EXPECT_EQ(area.Line(0), "\x93\xfa\x96\x7b");
  EXPECT_EQ(area.FindUnencodable().Count, 0u);
}

// Positions count bytes, as bookmarks and the text search do: a two-byte character is two.
TEST_F(TextAreaTest, PositionsInADoubleByteBookCountItsBytes) {
  const TActiveCodePage cp932(932);
  const std::string bytes = "a\x93\xfa\x96\x7b\r\n\xb1\x93\xfa\r\n\r\nz";
  area.SetText(bytes);
  ASSERT_EQ(area.TextLength(), static_cast<int>(bytes.size()));
  // Every position at the start of a character selects what follows it.
  for (const int start : {0, 1, 3, 5, 7, 8, 10, 12, 14}) {
    SCOPED_TRACE(start);
    area.SetSelStart(start);
    EXPECT_EQ(area.SelStart(), start);
    area.SetSelLength(3);
    EXPECT_EQ(area.SelText(), bytes.substr(start, area.SelLength()));
  }
  area.SetSelStart(2);  // inside a character: at its start
  EXPECT_EQ(area.SelStart(), 1);

  // Edits keep the count: a two-byte character typed in the first line moves the rest by two.
  area.SetReadOnly(false);
  area.SetSelStart(1);
  area.insertPlainText(QString::fromUtf16(u"本"));
  EXPECT_EQ(area.Text(), "a\x96\x7b\x93\xfa\x96\x7b\r\n\xb1\x93\xfa\r\n\r\nz");
  EXPECT_EQ(area.TextLength(), static_cast<int>(bytes.size()) + 2);
  EXPECT_EQ(area.SelStart(), 3);
  area.SetSelStart(9);
  area.SetSelLength(3);
  EXPECT_EQ(area.SelText(), "\xb1\x93\xfa");
  area.undo();
  EXPECT_EQ(area.Text(), bytes);
  EXPECT_EQ(area.TextLength(), static_cast<int>(bytes.size()));
  EXPECT_EQ(area.FindUnencodable().Count, 0u);
}

TEST_F(TextAreaTest, ChangingTheCodePageReadsTheSameBytesAgain) {
  const TActiveCodePage restore(1252);
  area.SetText("\xc6\xf3\xea\r\nx");
  area.SetSelStart(3);
  area.SetModified(true);
  area.ChangeCodePage(1251);
  EXPECT_EQ(area.toPlainText(), QString::fromUtf16(u"Жук\nx"));
  EXPECT_EQ(area.Text(), "\xc6\xf3\xea\r\nx");
  EXPECT_EQ(area.SelStart(), 3);
  EXPECT_TRUE(area.Modified());
  EXPECT_THROW(area.ChangeCodePage(437), qm::ECodePageError);
  EXPECT_EQ(area.toPlainText(), QString::fromUtf16(u"Жук\nx"));

  // A UTF-8 file's characters are its own: only the code page changes.
  TTempDir dir;
  qm::WriteFileAtomically(dir / "in.txt", "\xc3\xa9");
  area.LoadFromFile(dir / "in.txt");
  EXPECT_EQ(area.Text(), "?");  // no é in 1251
  area.ChangeCodePage(1250);
  EXPECT_EQ(area.Text(), "\xe9");
  EXPECT_EQ(area.toPlainText(), QString::fromUtf16(u"é"));
  EXPECT_EQ(qm::ActiveCodePage().Number(), 1250);
  area.insertPlainText(QString::fromUtf16(u"ř"));
  EXPECT_EQ(area.Text(), "\xf8\xe9");  // ř in 1250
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

// Kept, so that a save can ask about them; positions still count the bytes of Text().
TEST_F(TextAreaTest, PastedTextKeepsItsCharactersAndPositionsMatchTheText) {
  area.SetText("[]");
  area.SetSelStart(1);
  QApplication::clipboard()->setText(QString::fromUtf16(u"\u20AC\u0151\U0001F600\r\nx\ry"));
  area.paste();
  EXPECT_EQ(area.toPlainText(), QString::fromUtf16(u"[\u20AC\u0151\U0001F600\nx\ny]"));
  EXPECT_EQ(area.Text(), "[\x80???\r\nx\r\ny]");
  EXPECT_EQ(area.TextLength(), static_cast<int>(area.Text().size()));
  EXPECT_EQ(area.SelStart(), 11);
  const qm::TUnencodable found = area.FindUnencodable();
  EXPECT_EQ(found.Count, 2u);
  EXPECT_EQ(found.First, U'\u0151');
  EXPECT_EQ(found.FirstAt, 2u);
}

}  // namespace
