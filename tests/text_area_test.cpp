/*
 * The tests feed text to a TTextArea by program calls, files, book bytes, keys and the clipboard,
 * and read it back as text, positions, lines and saved bytes. The area hands out UTF-8 with CR LF
 * line ends, while the Qt document behind it keeps a single separator per line, so many tests
 * compare the two ways of counting. A program position counts characters, with CR and LF as one
 * each; a book offset counts bytes in a code page. The code page functions that the area works
 * with are tested first, without a widget. Many tests run a table of cases through one area and
 * set the text anew for each row.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/TextArea.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempDir.h"
#include "util/Exception.h"
#include "util/SafeFile.h"
#include "util/Utf8.h"
#include "widgets/CodePage.h"

using qm::testing::TTempDir;

namespace fs = std::filesystem;

namespace {

class TextAreaTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so this one creates the QApplication before
  // the area below it. A widget built without an application aborts the program, and SetUp would
  // come too late, since the members exist by then.
  struct AppFirst {
    AppFirst() { TestApp(); }
  } app_first_;
  TTextArea area;
};

// Every byte but the two line-end bytes, which the text area turns into its own line ends.
std::string AllBytesButLineEnds() {
  // Gives 254 bytes, the zero byte among them. The counter is an int because a char could never
  // reach 256.
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    if (b != '\r' && b != '\n') bytes.push_back(static_cast<char>(b));
  }
  return bytes;
}

// ---------------------------------------------------------------------------------------------
// Code page

TEST(CodePage, EveryByteDecodesToADistinctCharacterThatEncodesBack) {
  // All 256 values, line ends and the zero byte included, which is why the string is built byte by
  // byte and not from a literal.
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (const int number : {1252, 1251}) {
    const qm::TCodePage& code_page = qm::TCodePage::Get(number);
    const QString text = qm::DecodeBytes(all, code_page);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(qm::EncodeText(text, code_page), all);
    // Two bytes that decoded to the same character would leave fewer than 256 entries in the set.
    // Code page 1252 leaves a few bytes undefined, and even those must get a character of their
    // own.
    EXPECT_EQ(std::set<char16_t>(text.utf16(), text.utf16() + text.size()).size(), 256u);
  }
}

TEST(CodePage, BytesAreReadInTheCodePageHandedOver) {
  // The same kind of byte means different things: 0xE9 is é in 1252, while 0xC6 is Ж in 1251. In
  // 932 the first two bytes make one character, and the lead byte 0x81 with nothing after it is
  // kept as U+0081 and not dropped.
  EXPECT_EQ(qm::DecodeBytes("caf\xe9 \x80", qm::TCodePage::Get(1252)),
            QString::fromUtf16(u"café €"));
  EXPECT_EQ(qm::DecodeBytes("\xc6\xf3\xea", qm::TCodePage::Get(1251)), QString::fromUtf16(u"Жук"));
  EXPECT_EQ(qm::EncodeText(QString::fromUtf16(u"Жук"), qm::TCodePage::Get(1251)), "\xc6\xf3\xea");
  EXPECT_EQ(qm::DecodeBytes("\x93\xfa\x81", qm::TCodePage::Get(932)),
            QString::fromUtf16(u"日\u0081"));
}

TEST(CodePage, MessagesNamingPathsAreReadAsUtf8) {
  // The first message is valid UTF-8. In the second, 0xE9 is followed by a space, which UTF-8 does
  // not allow, yet the character must still come out as é.
  EXPECT_EQ(qm::MessageToQString("Cannot open \"/home/jos\xc3\xa9/a.pdb\""),
            QString::fromUtf16(u"Cannot open \"/home/josé/a.pdb\""));
  EXPECT_EQ(qm::MessageToQString("Caf\xe9 is not a Doc file"),
            QString::fromUtf16(u"Café is not a Doc file"));
}

TEST(CodePage, TheSaveQuestionNamesCountFirstCharacterAndPosition) {
  // The position shown is the second argument, 17, and not the 2 held in the first one.
  EXPECT_EQ(qm::UnencodableQuestion({3, U'Ω', 2}, 17, 1252),
            QString::fromUtf16(u"The text holds 3 characters that code page 1252 cannot hold, the "
                               u"first \"Ω\" (U+03A9) at position 17. Saving writes \"?\" for "
                               u"each of them. Save anyway?"));
  // With a count of one the wording changes to the singular, and a code point above U+FFFF is
  // written with all five digits. Only the start of the question is compared.
  EXPECT_TRUE(
      qm::UnencodableQuestion({1, U'\U0001F600', 0}, 0, 1250)
          .startsWith(QString::fromUtf16(u"The text holds 1 character that code page 1250 "
                                         u"cannot hold, the first \"\U0001F600\" (U+1F600)")));
}

// ---------------------------------------------------------------------------------------------
// Text and line ends

TEST_F(TextAreaTest, EveryCharacterSurvivesTextAndSelection) {
  // Every byte of 1252 as its character, and characters of other scripts and planes.
  std::string utf8 = qm::TCodePage::Get(1252).ToUtf8(AllBytesButLineEnds());
  // The literal is split before the "d" because a hex escape takes every hex digit that follows,
  // and "\xB3d" would be read as one number.
  utf8 +=
      "\r\n\xD0\xA7\xD0\xB0\xD0\xB9 \xE3\x82\xA2 \xF0\x9F\x98\x80 \xC5\x81\xC3\xB3"
      "d\xC5\xBA";
  area.SetText(utf8);
  EXPECT_EQ(area.Text(), utf8);
  // The length counts code points, not bytes, so it is smaller than utf8.size() here.
  EXPECT_EQ(area.TextLength(), static_cast<int>(qm::CountCodePoints(utf8)));

  area.SetSelStart(0);
  area.SetSelLength(area.TextLength());
  EXPECT_EQ(area.SelText(), utf8);

  // The same text again by the other way in, as an insertion into an empty area.
  area.Clear();
  area.SetSelText(utf8);
  EXPECT_EQ(area.Text(), utf8);
}

TEST_F(TextAreaTest, AnyLineEndBecomesCrLf) {
  // A CR LF pair is one line end, but LF CR is two, since the LF is complete by itself: "a\n\rb"
  // gives an empty line between a and b. In "a\r\r\nb" the first CR stands alone and the second
  // pairs with the LF.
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
    // Bytes and characters are the same number here, because the cases are plain ASCII.
    EXPECT_EQ(area.TextLength(), static_cast<int>(c.out.size()));
    // Inserting the input in front of itself must convert it just as SetText does, so the result
    // is the expected text twice: "a\nb" gives "a\r\nba\r\nb".
    area.SetSelStart(0);
    area.SetSelText(c.in);
    EXPECT_EQ(area.Text(), c.out + c.out);
  }
}

TEST_F(TextAreaTest, SetTextClearsTheModifiedFlagAndTheUndoHistory) {
  area.SetText("one");
  area.SetSelText("x");
  // Makes sure the flag was set, or the check after the second SetText would prove nothing.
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
  // Position 5 lies between CR4 and LF5: it maps to document position 3, and 3 maps back to 4, the
  // end of the empty line. Positions below 0 or past the end are held to the text, so 1000 gives 6
  // and then 8.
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
  // The lengths run through 0, 7, 1, 8, 2 and so on, and repeat after 13 lines, so every length
  // from 0 to 12 occurs.
  for (int i = 0; i < 400; ++i)
    text += std::string(static_cast<size_t>((i * 7) % 13), 'x') + "\r\n";
  area.SetText(text);
  ASSERT_EQ(area.Text(), text);
  // A plain count from the start, kept beside the loop as the answer the area's search has to
  // match.
  int document_position = 0;
  for (int position = 0; position <= static_cast<int>(text.size()); ++position) {
    // True when the position lies between a CR and its LF. The way back never yields such a
    // position, so only the forward mapping is checked there.
    const bool at_lf = position > 0 && text[static_cast<size_t>(position) - 1] == '\r';
    ASSERT_EQ(area.ToDocumentPosition(position), document_position) << position;
    if (!at_lf) {
      ASSERT_EQ(area.FromDocumentPosition(document_position), position) << position;
    }
    // Every character but CR moves the document on by one, so a CR and its LF share a document
    // position. The first line is empty: positions 0 and 1 both map to 0, and position 2 maps to
    // 1.
    if (position < static_cast<int>(text.size()) && text[static_cast<size_t>(position)] != '\r') {
      ++document_position;
    }
  }
}

TEST_F(TextAreaTest, SelectionAcrossLines) {
  area.SetText("ab\r\ncd\r\nef");
  // Positions are a0 b1 CR2 LF3 c4 d5 CR6 LF7 e8 f9, so 1 with length 5 ends after the d, and the
  // line end inside counts as two.
  area.SetSelStart(1);
  area.SetSelLength(5);
  EXPECT_EQ(area.SelStart(), 1);
  EXPECT_EQ(area.SelLength(), 5);
  EXPECT_EQ(area.SelText(), "b\r\ncd");

  area.SetSelLength(1000);  // runs to the end of the text and no further
  // The text is 10 long and the selection starts at 1, which leaves 9.
  EXPECT_EQ(area.SelLength(), 9);
  EXPECT_EQ(area.SelText(), "b\r\ncd\r\nef");

  // A negative length counts as zero and leaves the start where it was.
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
  // The text has 3000 characters, so this is 2994, the start of the last "line", far below what a
  // widget 100 pixels high can show.
  area.SetSelStart(static_cast<int>(text.size()) - 6);
  EXPECT_GT(area.verticalScrollBar()->value(), 0);
}

// ---------------------------------------------------------------------------------------------
// Replacing the selection

TEST_F(TextAreaTest, TextFollowsEveryKindOfChange) {
  area.SetText("one\r\ntwo");
  ASSERT_EQ(area.Text(), "one\r\ntwo");
  // The steps build on each other: each edit starts from the text the one before it left, so they
  // can't be reordered, and one wrong step may make the later ones fail too.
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
         // Cut fills the clipboard for the paste step that follows.
         area.selectAll();
         area.cut();
       },
       ""},
      {"paste", [&] { area.paste(); }, "\r\n2"},
      {"new text", [&] { area.SetText("x"); }, "x"},
      {"clearing", [&] { area.clear(); }, ""},
  };
  for (const Step& step : steps) {
    // Text and length are read after every edit, so a value kept from before the edit would be
    // noticed.
    step.edit();
    EXPECT_EQ(area.Text(), step.text) << step.what;
    EXPECT_EQ(area.TextLength(), static_cast<int>(step.text.size())) << step.what;
  }
}

TEST_F(TextAreaTest, SetSelTextIsOneUndoableEditThatSetsTheModifiedFlag) {
  area.SetText("one two");
  area.SetSelStart(4);
  area.SetSelLength(3);
  // The selected "two" is replaced, not added to, and the line ends count in the caret position
  // checked below.
  area.SetSelText("2\r\nand 3\r\n");
  EXPECT_EQ(area.Text(), "one 2\r\nand 3\r\n");
  EXPECT_TRUE(area.Modified());
  EXPECT_EQ(area.SelStart(), area.TextLength());  // the caret stands behind the new text
  EXPECT_EQ(area.SelLength(), 0);

  // A single undo must take back both the removal and the insertion. Nothing is left to undo after
  // it, because SetText had started with an empty history.
  area.undo();
  EXPECT_EQ(area.Text(), "one two");
  EXPECT_FALSE(area.Modified());
  EXPECT_FALSE(area.document()->isUndoAvailable());
}

TEST_F(TextAreaTest, ProgramEditsWorkWhileReadOnly) {
  area.SetText("abc");
  area.SetReadOnly(true);
  area.SetSelStart(1);
  // Read-only stops the user's typing, not changes made through the program's own calls.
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
  // An empty text has no lines at all, though a Qt document always holds one paragraph.
  // "a\r\n\r\n" has two lines, since only the paragraph behind the last line end is left out.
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
    // Stops here on a wrong count, as Line raises an error for an index beyond it.
    ASSERT_EQ(area.LineCount(), static_cast<int>(c.lines.size()));
    for (size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(area.Line(static_cast<int>(i)), c.lines[i]);
  }
}

TEST_F(TextAreaTest, WordWrapDoesNotSplitALine) {
  area.resize(80, 200);
  area.show();
  // Two words of 500 letters in a widget 80 pixels wide wrap into many rows on screen, yet they
  // form one paragraph, and that is what a line is.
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
    // SetText cleared the flag, so it can only come from the deletion.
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
  // The two indexes just outside the valid range of 0 to 1.
  for (int index : {-1, 2}) {
    SCOPED_TRACE(index);
    EXPECT_THROW(area.Line(index), qm::EListError);
    EXPECT_THROW(area.SetLine(index, "x"), qm::EListError);
    EXPECT_THROW(area.DeleteLine(index), qm::EListError);
  }
  // None of the refused calls may have changed the text.
  EXPECT_EQ(area.Text(), "a\r\nb\r\n");
  // The loop has shown that index 2 raises the error; here only the wording and the index in it
  // are checked.
  try {
    area.Line(2);
  } catch (const qm::EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (2)");
  }
}

// ---------------------------------------------------------------------------------------------
// Files

TEST_F(TextAreaTest, LoadsAndSavesTextFilesInTheirEncoding) {
  TTempDir dir;
  // 0xE9 followed by a space is not valid UTF-8, so the file has to be taken as code page text. It
  // also mixes all three kinds of line end.
  const std::string bytes = "caf\xE9 \x80\r\nunix\nmac\rend";
  qm::WriteFileAtomically(dir / "in.txt", bytes);
  const qm::TCodePage& cp1252 = qm::TCodePage::Get(1252);
  const qm::TTextFileFormat format = area.LoadFromFile(dir / "in.txt", cp1252);
  EXPECT_EQ(format.Encoding, qm::TTextEncoding::CodePage);
  EXPECT_EQ(area.Text(), "caf\xC3\xA9 \xE2\x82\xAC\r\nunix\r\nmac\r\nend");
  EXPECT_FALSE(area.Modified());

  // This format is written out by hand and asks for CR LF, so the LF and the CR of the input come
  // out as CR LF too.
  area.SaveToFile(dir / "out.txt", {qm::TTextEncoding::CodePage, false, qm::TFileLineEnd::CRLF},
                  cp1252);
  EXPECT_EQ(qm::ReadFileBytes(dir / "out.txt"), "caf\xE9 \x80\r\nunix\r\nmac\r\nend");
}

// Each file comes back byte for byte: its encoding, byte-order mark and line ends are kept.
TEST_F(TextAreaTest, TextFilesAreSavedAsTheyWereRead) {
  const struct {
    std::string bytes;
    std::u16string shown;
    int code_page;
  } cases[] = {
      {"caf\xc3\xa9 na\xc3\xafve \xc3\x86r\xc3\xb8\n\xe6\x97\xa5\n", u"café naïve Ærø\n日\n", 1252},
      {"\xef\xbb\xbf"
       "caf\xc3\xa9\r\nend",
       u"café\nend", 1252},
      {"caf\xe9\rna\xefve\r", u"café\nnaïve\n", 1252},  // Windows-1252, old Mac line ends
      {"\xc6\xf3\xea\r\n", u"Жук\n", 1251},
      {"\x93\xfa\x96\x7b\r\n", u"日本\n", 932},
  };
  TTempDir dir;
  for (const auto& c : cases) {
    // PrintToString escapes the bytes that are not printable, which keeps the trace readable for
    // every encoding.
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    qm::WriteFileAtomically(dir / "in.txt", c.bytes);
    const qm::TCodePage& code_page = qm::TCodePage::Get(c.code_page);
    const qm::TTextFileFormat format = area.LoadFromFile(dir / "in.txt", code_page);
    // Qt's own plain text is compared here, so line ends appear as a single "\n" whatever the file
    // had.
    EXPECT_EQ(area.toPlainText(), QString::fromStdU16String(c.shown));
    // The format returned by the load is handed on unchanged; it is what carries the file's own
    // form over to the save.
    area.SaveToFile(dir / "out.txt", format, code_page);
    EXPECT_EQ(qm::ReadFileBytes(dir / "out.txt"), c.bytes);
  }
}

TEST_F(TextAreaTest, AUtf8FileKeepsWhatTheCodePageCannotHold) {
  TTempDir dir;
  // A file of plain ASCII reads as UTF-8, which is why the characters inserted below can be saved
  // without loss.
  qm::WriteFileAtomically(dir / "in.txt", "x\r\n");
  const qm::TCodePage& cp1252 = qm::TCodePage::Get(1252);
  const qm::TTextFileFormat format = area.LoadFromFile(dir / "in.txt", cp1252);
  area.SetSelStart(1);
  area.insertPlainText(QString::fromUtf16(u"ñ€Ω日"));
  // After the insertion the positions are x0 ñ1 €2 Ω3 日4. Code page 1252 holds ñ and €, so two
  // characters are reported, the first at 3.
  const qm::TUnencodable found = area.FindUnencodable(cp1252);
  EXPECT_EQ(found.Count, 2u);
  EXPECT_EQ(found.First, U'Ω');
  EXPECT_EQ(found.FirstAt, 3u);                                        // a text position
  EXPECT_EQ(area.FindUnencodable(qm::TCodePage::Get(932)).Count, 2u);  // ñ and €
  area.SaveToFile(dir / "out.txt", format, cp1252);
  EXPECT_EQ(qm::ReadFileBytes(dir / "out.txt"), "x\xc3\xb1\xe2\x82\xac\xce\xa9\xe6\x97\xa5\r\n");
}

TEST_F(TextAreaTest, ABookIsShownFromItsBytesInItsCodePage) {
  // The lone lead byte 0x81 stands once before a CR, which it must not swallow, and once at the
  // very end. The byte 0xB1 is a character by itself.
  const std::string bytes = "\x93\xfa\x96\x7b\r\n\x81\r\n\xb1\x81";
  area.SetTextInCodePage(bytes, qm::TCodePage::Get(932));
  EXPECT_EQ(area.toPlainText(), QString::fromUtf16(u"日本\n\u0081\nｱ\u0081"));
  EXPECT_EQ(area.Line(0), "\xe6\x97\xa5\xe6\x9c\xac");
  // Two characters, CR LF, one, CR LF, and two more: 2 + 2 + 1 + 2 + 2.
  EXPECT_EQ(area.TextLength(), 9);
  area.SetTextInCodePage("\xc6\xf3\xea\r\nx", qm::TCodePage::Get(1251));
  EXPECT_EQ(area.Text(), "\xd0\x96\xd1\x83\xd0\xba\r\nx");
  EXPECT_FALSE(area.Modified());
}

// Positions count characters; a book's and the ini file's positions count its bytes.
TEST_F(TextAreaTest, PositionsCountCharactersAndConvertToTheBooksBytes) {
  const qm::TCodePage& cp932 = qm::TCodePage::Get(932);
  // a 日本 CR LF ｱ 日 CR LF CR LF z: bytes 1 2 2 2 1 2 2 2 1
  const std::string bytes = "a\x93\xfa\x96\x7b\r\n\xb1\x93\xfa\r\n\r\nz";
  area.SetTextInCodePage(bytes, cp932);
  ASSERT_EQ(area.TextLength(), 12);
  // Position 6 is the second 日: before it come a, two characters of two bytes, CR LF and one
  // single byte, so its offset is 1 + 4 + 2 + 1 = 8. Positions between a CR and its LF are left
  // out, as they do not map back to themselves.
  const struct {
    int position;
    int book_offset;
  } cases[] = {{0, 0}, {1, 1},  {2, 3},  {3, 5},   {5, 7},
               {6, 8}, {7, 10}, {9, 12}, {11, 14}, {12, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(area.CodePageOffsetOf(c.position, cp932), c.book_offset);
    EXPECT_EQ(area.PositionOfCodePageOffset(c.book_offset, cp932), c.position);
    // In a single-byte code page they are the same numbers.
    EXPECT_EQ(area.CodePageOffsetOf(c.position, qm::TCodePage::Get(1252)), c.position);
  }
  // An offset inside a two-byte character means the character.
  EXPECT_EQ(area.PositionOfCodePageOffset(2, cp932), 1);
  // An offset past the book's 15 bytes gives the end of the text.
  EXPECT_EQ(area.PositionOfCodePageOffset(99, cp932), 12);

  // Every position selects from there, and a typed character counts one.
  for (const int start : {0, 1, 2, 3, 5, 6, 7, 9, 11}) {
    SCOPED_TRACE(start);
    area.SetSelStart(start);
    EXPECT_EQ(area.SelStart(), start);
  }
  area.SetReadOnly(false);
  area.SetSelStart(1);
  area.insertPlainText(QString::fromUtf16(u"本"));
  EXPECT_EQ(area.TextLength(), 13);
  EXPECT_EQ(area.SelStart(), 2);
  // The text now starts with a and the inserted 本, so position 2 lies 1 + 2 bytes in.
  EXPECT_EQ(area.CodePageOffsetOf(2, cp932), 3);
  area.undo();
  EXPECT_EQ(area.TextLength(), 12);
}

// A character beyond U+FFFF is one character, though Qt holds it in two units.
TEST_F(TextAreaTest, ACharacterBeyondTheBasicPlaneCountsOne) {
  area.SetText("\xF0\x9F\x98\x80x\r\n\xF0\x9F\x98\x80\xF0\x9F\x98\x80y");  // 😀x CR LF 😀😀y
  EXPECT_EQ(area.TextLength(), 7);
  // Counted in Qt's units the x would stand at 2, behind both halves of the first character.
  area.SetSelStart(1);
  area.SetSelLength(1);
  EXPECT_EQ(area.SelText(), "x");
  area.SetSelStart(6);
  area.SetSelLength(1);
  EXPECT_EQ(area.SelText(), "y");
  // Four bytes, one, two for CR LF, and four twice make 15.
  EXPECT_EQ(area.Utf8OffsetOf(6), 15);
  EXPECT_EQ(area.PositionOfUtf8(15), 6);

  // Typed into a text that had none, and taken back.
  area.SetText("ab\r\ncd");
  area.SetReadOnly(false);
  area.SetSelStart(1);
  area.insertPlainText(QString::fromUtf16(u"\U0001F600"));
  EXPECT_EQ(area.TextLength(), 7);
  EXPECT_EQ(area.SelStart(), 2);
  // The text is now a0 😀1 b2 CR3 LF4 c5 d6, so "cd" has moved by one and not by two.
  area.SetSelStart(5);
  area.SetSelLength(2);
  EXPECT_EQ(area.SelText(), "cd");
  area.undo();
  EXPECT_EQ(area.TextLength(), 6);
  // With the character gone, "cd" must be found at its old place again, so the counting has to
  // follow an undo as well.
  area.SetSelStart(4);
  area.SetSelLength(2);
  EXPECT_EQ(area.SelText(), "cd");
}

TEST_F(TextAreaTest, FileFailuresRaiseInOutErrorAndChangeNothing) {
  TTempDir dir;
  area.SetText("kept");
  // Set by hand, so that a failed load which cleared the flag would be noticed.
  area.SetModified(true);
  EXPECT_THROW(area.LoadFromFile(dir / "missing.txt", qm::TCodePage::Get(1252)), qm::EInOutError);
  EXPECT_EQ(area.Text(), "kept");
  EXPECT_TRUE(area.Modified());

  // The folder is missing, so the file can't be created there.
  EXPECT_THROW(area.SaveToFile(dir / "no-such-folder/out.txt", {}, qm::TCodePage::Get(1252)),
               qm::EInOutError);
  EXPECT_EQ(area.Text(), "kept");
}

// ---------------------------------------------------------------------------------------------
// View and keys

TEST_F(TextAreaTest, WordWrapDecidesTheHorizontalScrollBar) {
  // Wrapped lines fit the width of the widget and leave nothing to scroll sideways; the bar is
  // needed once wrapping is off.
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
  // In a Qt window the Tab key can also move the focus to the next control, in which case no text
  // would arrive.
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
  // The caret starts at 0, and Down takes it to the start of the second line: five letters plus CR
  // LF.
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
  // A selection must keep its colour when the window is not the active one.
  EXPECT_EQ(area.palette().color(QPalette::Inactive, QPalette::Highlight),
            area.palette().color(QPalette::Active, QPalette::Highlight));
}

// Kept, so that a save can ask about them; positions count the characters.
TEST_F(TextAreaTest, PastedTextKeepsItsCharactersAndPositionsCountThem) {
  area.SetText("[]");
  area.SetSelStart(1);
  // The clipboard text has a CR LF and a lone CR, and both must end up as ordinary line ends.
  QApplication::clipboard()->setText(QString::fromUtf16(u"\u20AC\u0151\U0001F600\r\nx\ry"));
  area.paste();
  EXPECT_EQ(area.toPlainText(), QString::fromUtf16(u"[\u20AC\u0151\U0001F600\nx\ny]"));
  EXPECT_EQ(area.Text(), "[\xE2\x82\xAC\xC5\x91\xF0\x9F\x98\x80\r\nx\r\ny]");
  // Positions are [0 €1 ő2 😀3 CR4 LF5 x6 CR7 LF8 y9 ]10, so the caret behind the pasted y stands
  // at 10.
  EXPECT_EQ(area.TextLength(), 11);
  EXPECT_EQ(area.SelStart(), 10);
  const qm::TUnencodable found = area.FindUnencodable(qm::TCodePage::Get(1252));
  // Code page 1252 holds € but neither ő nor the emoji, so the first one reported is ő at position
  // 2.
  EXPECT_EQ(found.Count, 2u);
  EXPECT_EQ(found.First, U'\u0151');
  EXPECT_EQ(found.FirstAt, 2u);
}

}  // namespace
