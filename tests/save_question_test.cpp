#include "app/SaveQuestion.h"

#include <gtest/gtest.h>

#include "tests/support/QtApp.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"
#include "util/SafeFile.h"

using qm::testing::TTempDir;

namespace {

class SaveQuestionTest : public ::testing::Test {
 protected:
  struct AppFirst {
    AppFirst() { TestApp(); }
  } app_first_;
  TTextArea area;
  TScriptedPrompter prompter;

  // A book's text, then what the user typed at its end.
  void Typed(const QString& typed) {
    area.SetText("caf\xe9\r\n");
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
    Typed(QString::fromUtf16(u"ñ€Ω日"));
    prompter.ExpectConfirm(c.answer);
    EXPECT_EQ(MayWriteInCodePage(prompter, area, false), c.goes_on);
    EXPECT_EQ(prompter.LastAsked().Text,
              QString::fromUtf16(u"The text holds 2 characters that code page 1252 cannot hold, "
                                 u"the first \"Ω\" (U+03A9) at position 8. Saving writes \"?\" for "
                                 u"each of them. Save anyway?"));
  }
}

TEST_F(SaveQuestionTest, AsksNothingWhenEveryCharacterFits) {
  Typed(QString::fromUtf16(u"ñ€ and \u0081"));
  EXPECT_TRUE(MayWriteInCodePage(prompter, area, false));
  EXPECT_TRUE(prompter.Asked().empty());
}

TEST_F(SaveQuestionTest, AUtf8TextFileHoldsEverythingButAFileInTheCodePageDoesNot) {
  TTempDir dir;
  qm::WriteFileAtomically(dir / "utf8.txt", "caf\xc3\xa9\n");
  area.LoadFromFile(dir / "utf8.txt");
  area.insertPlainText(QString::fromUtf16(u"日"));
  EXPECT_TRUE(MayWriteInCodePage(prompter, area, true));
  EXPECT_TRUE(prompter.Asked().empty());
  // The same text saved as an e-book is in the code page.
  prompter.ExpectConfirm(TConfirmAnswer::Cancel);
  EXPECT_FALSE(MayWriteInCodePage(prompter, area, false));

  qm::WriteFileAtomically(dir / "ansi.txt", "caf\xe9\n");
  area.LoadFromFile(dir / "ansi.txt");
  area.insertPlainText(QString::fromUtf16(u"日"));
  prompter.ExpectConfirm(TConfirmAnswer::No);
  EXPECT_FALSE(MayWriteInCodePage(prompter, area, true));
}

}  // namespace
