/*
 * Checks the questions asked before text or a name is written in a code page that cannot hold all
 * of it. The text cases fill a TTextArea, queue an answer on the scripted prompter and call
 * MayWriteInCodePage, whose result says whether saving may go on. The name cases call
 * AskNameBytes, which returns the encoded bytes cut to a limit, or nothing when the user declines.
 * An empty record of questions is how the tests show that nothing was asked.
 */
#include "app/SaveQuestion.h"

#include <gtest/gtest.h>

#include "app/TextArea.h"
#include "tests/support/QtApp.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"
#include "util/SafeFile.h"
#include "widgets/CodePage.h"

using qm::testing::TTempDir;

namespace {

const qm::TCodePage& kCp1252 = qm::TCodePage::Get(1252);

class SaveQuestionTest : public ::testing::Test {
 protected:
  // Declared ahead of `area` because members are constructed in order and a widget needs the
  // application to exist.
  struct AppFirst {
    AppFirst() { TestApp(); }
  } app_first_;
  TTextArea area;
  TScriptedPrompter prompter;

  // A book's text, then what the user typed at its end.
  void Typed(const QString& typed) {
    area.SetText("caf\xc3\xa9\r\n");
    // insertPlainText writes at the caret, so the caret is moved to the end first.
    area.SetSelStart(area.TextLength());
    area.insertPlainText(typed);
  }
};

TEST_F(SaveQuestionTest, AsksBeforeWritingQuestionMarksAndOnlyYesGoesOn) {
  const struct {
    TConfirmAnswer answer;
    bool goes_on;
  } cases[] = {
      {TConfirmAnswer::Yes, true},
      {TConfirmAnswer::No, false},
      {TConfirmAnswer::Cancel, false},
  };
  for (const auto& c : cases) {
    // Windows-1252 has ñ and € but neither Ω nor 日, hence the count of 2 with Ω named as the
    // first. Typed resets the text, so a turn does not add to the last one's.
    Typed(QString::fromUtf16(u"ñ€Ω日"));
    prompter.ExpectConfirm(c.answer);
    EXPECT_EQ(MayWriteInCodePage(prompter, area, kCp1252, false), c.goes_on);
    EXPECT_EQ(prompter.LastAsked().Text,
              QString::fromUtf16(u"The text holds 2 characters that code page 1252 cannot hold, "
                                 u"the first \"Ω\" (U+03A9) at position 8. Saving writes \"?\" for "
                                 u"each of them. Save anyway?"));
  }
}

TEST_F(SaveQuestionTest, AsksNothingWhenEveryCharacterFits) {
  // Windows-1252 assigns no printable character to byte 0x81, yet U+0081 counts as fitting and
  // raises no question.
  Typed(QString::fromUtf16(u"ñ€ and \u0081"));
  EXPECT_TRUE(MayWriteInCodePage(prompter, area, kCp1252, false));
  EXPECT_TRUE(prompter.Asked().empty());
}

TEST_F(SaveQuestionTest, AUtf8TextFileHoldsEverythingButAFileInTheCodePageDoesNot) {
  TTempDir dir;
  // The bytes C3 A9 are valid UTF-8 for é. In the second file a lone E9 before a line break is
  // not, so that file is read in the code page.
  qm::WriteFileAtomically(dir / "utf8.txt", "caf\xc3\xa9\n");
  EXPECT_EQ(area.LoadFromFile(dir / "utf8.txt", kCp1252).Encoding, qm::TTextEncoding::Utf8);
  area.insertPlainText(QString::fromUtf16(u"日"));
  // Text and code page are the same as in the call that asks below; only the last argument
  // differs.
  EXPECT_TRUE(MayWriteInCodePage(prompter, area, kCp1252, true));
  EXPECT_TRUE(prompter.Asked().empty());
  // The same text saved as an e-book is in the code page.
  prompter.ExpectConfirm(TConfirmAnswer::Cancel);
  EXPECT_FALSE(MayWriteInCodePage(prompter, area, kCp1252, false));

  qm::WriteFileAtomically(dir / "ansi.txt", "caf\xe9\n");
  // A file read in the code page is written in it.
  EXPECT_EQ(area.LoadFromFile(dir / "ansi.txt", kCp1252).Encoding, qm::TTextEncoding::CodePage);
  area.insertPlainText(QString::fromUtf16(u"日"));
  prompter.ExpectConfirm(TConfirmAnswer::No);
  EXPECT_FALSE(MayWriteInCodePage(prompter, area, kCp1252, false));
}

// Names are measured in the book's bytes and cut between characters; one the code page cannot
// hold is asked about, and only Yes keeps it as '?'.
TEST_F(SaveQuestionTest, ANameIsCutBetweenCharactersOfItsCodePageAndAskedAbout) {
  // The limit counts bytes, not characters. In "ab日本" the letters take 2 bytes and 日 needs 2 more,
  // so a limit of 3 would split it and only "ab" is kept. "Łódź" is one byte a letter in 1250 and
  // loses just its last.
  const struct {
    std::u16string name;
    int code_page;
    size_t max_bytes;
    std::u16string kept;
    size_t bytes;
  } fits[] = {
      {u"Ein Buch", 1252, 31, u"Ein Buch", 8},
      {u"Чай и кофе", 1251, 31, u"Чай и кофе", 10},
      {u"Łódź", 1250, 3, u"Łód", 3},
      // 25 katakana are 50 bytes in 932: 15 fit in 31, never 15 and a half.
      {std::u16string(25, u'ア'), 932, 31, std::u16string(15, u'ア'), 30},
      {u"ab日本", 932, 3, u"ab", 2},
  };
  for (const auto& c : fits) {
    SCOPED_TRACE(c.code_page);
    const qm::TCodePage& code_page = qm::TCodePage::Get(c.code_page);
    const auto name =
        qm::AskNameBytes(prompter, QString::fromStdU16String(c.name), code_page, c.max_bytes);
    ASSERT_TRUE(name);
    EXPECT_EQ(qm::DecodeBytes(name->Bytes, code_page), QString::fromStdU16String(c.kept));
    EXPECT_EQ(name->Bytes.size(), c.bytes);
    EXPECT_EQ(name->Truncated, c.kept != c.name);
  }
  // Shortening alone is reported through Truncated and asks nothing.
  EXPECT_TRUE(prompter.Asked().empty());

  const qm::TCodePage& cp1252 = qm::TCodePage::Get(1252);
  prompter.ExpectConfirm(TConfirmAnswer::No);
  EXPECT_FALSE(qm::AskNameBytes(prompter, QString::fromUtf16(u"Чай"), cp1252, 31));
  EXPECT_TRUE(prompter.LastAsked().Text.contains(QStringLiteral("code page 1252")));
  prompter.ExpectConfirm(TConfirmAnswer::Yes);
  const auto kept = qm::AskNameBytes(prompter, QString::fromUtf16(u"Чай tea"), cp1252, 31);
  ASSERT_TRUE(kept);
  // Three Cyrillic letters become three question marks, while the space and "tea" pass unchanged.
  EXPECT_EQ(kept->Bytes, "??? tea");
}

}  // namespace
