/*
 * Drives the corrector panel as a user would, by clicking its buttons and then reading the text
 * area. The selection is what the buttons and the tests share: a search starts from it and leaves
 * what it found in it, and "Remove and Next" first takes the selected piece out and then searches
 * on. Message boxes go to a scripted prompter, which has to be told of a message or an error
 * before the click that brings it up. Positions count characters, with a CR and an LF as one each.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/CorrectorPanel.h"
#include "app/TextArea.h"
#include "tests/support/QtApp.h"
#include "tests/support/ScriptedPrompter.h"

namespace {

// Notes the cursor over the text area whenever a message box comes up.
class TCursorWatchingPrompter : public TScriptedPrompter {
 public:
  // Keeps a reference to the text area, which therefore has to exist before the prompter and for
  // as long as messages may come.
  explicit TCursorWatchingPrompter(const TTextArea& text) : text_(text) {}
  void ShowMessage(const QString& message) override {
    // The shape is noted before the message is passed on, so it is the cursor the user would see
    // while the box is up.
    shapes.push_back(text_.viewport()->cursor().shape());
    TScriptedPrompter::ShowMessage(message);
  }
  std::vector<Qt::CursorShape> shapes;

 private:
  const TTextArea& text_;
};

class CorrectorPanelTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, and Qt allows no widget before the
  // application object exists. This member must stay ahead of window, or the fixture aborts while
  // it is being built.
  struct AppFirst {
    AppFirst() { TestApp(); }
  } app_first_;
  QWidget window;
  // The text area and the panel are children of window, which deletes them; the fixture must not.
  // The order of these members matters too, as the prompter and the panel are built from *text.
  TTextArea* text = new TTextArea(&window);
  TCursorWatchingPrompter prompter{*text};
  TCorrectorPanel* panel = new TCorrectorPanel(*text, prompter, &window);

  void SetUp() override { window.show(); }

  std::pair<int, int> Selection() const { return {text->SelStart(), text->SelLength()}; }
  void Click(const char* button) {
    QTest::mouseClick(panel->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
  }
  void ExpectEndOfText(const char* button) {
    // Has to come before the click, because the message is shown while the click is being handled.
    prompter.ExpectMessage();
    Click(button);
    ASSERT_FALSE(prompter.Asked().empty());
    EXPECT_EQ(prompter.LastAsked().Text, QStringLiteral("End of text reached"));
  }
};

TEST_F(CorrectorPanelTest, StartsWithItsPagesControlsAndPresets) {
  EXPECT_EQ(panel->objectName(), QStringLiteral("JvPCEdit"));
  EXPECT_EQ(panel->height(), 90);
  ASSERT_EQ(panel->count(), 2);
  EXPECT_EQ(panel->tabText(0), QStringLiteral("Hyphenation"));
  EXPECT_EQ(panel->tabText(1), QStringLiteral("Regular expression"));
  EXPECT_EQ(panel->currentWidget(), panel->TabSheet1);
  EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("lblHSkip"))->text(),
            QStringLiteral("Skip endings:"));
  EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
            QStringLiteral("E&xpression:"));

  const auto* skip = panel->findChild<QComboBox*>(QStringLiteral("edtHSkip"));
  EXPECT_TRUE(skip->isEditable());
  // The box starts empty although a preset is in its list, so no endings are skipped until one is
  // chosen or typed.
  EXPECT_EQ(skip->currentText(), QString());
  ASSERT_EQ(skip->count(), 1);
  EXPECT_EQ(skip->itemText(0), QStringLiteral("^li$|^fi$"));

  const auto* expression = panel->findChild<QComboBox*>(QStringLiteral("cmbRegEx"));
  // The presets match a number between two words together with the white space around it, such as
  // a page number left in the text: a plain 12 here, and in the other two -12- and - 12 - with
  // spaces.
  EXPECT_EQ(expression->currentText(), QStringLiteral("\\b\\-?\\s+\\d+\\s+\\b"));
  ASSERT_EQ(expression->count(), 3);
  EXPECT_EQ(expression->itemText(1), QStringLiteral("\\b\\-?\\s+\\-\\d+\\-\\s+\\b"));
  EXPECT_EQ(expression->itemText(2), QStringLiteral("\\b\\-?\\s+\\-\\s*\\d+\\s*\\-\\s+\\b"));

  const auto* space = panel->findChild<QCheckBox*>(QStringLiteral("chbRSpace"));
  EXPECT_EQ(space->text(), QStringLiteral("Replace with &space char"));
  EXPECT_TRUE(space->isChecked());
  for (const char* name : {"btnHFind", "btnRFind"})
    EXPECT_EQ(panel->findChild<QPushButton*>(QString::fromLatin1(name))->text(),
              QStringLiteral("&Find"));
  for (const char* name : {"btnHNext", "btnRNext"}) {
    const auto* button = panel->findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_EQ(button->text(), QStringLiteral("Remove and &Next"));
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);  // the found piece stays in view
  }
}

TEST_F(CorrectorPanelTest, HyphenationFindSelectsTheHyphenFromTheSelectionsStart) {
  text->SetText("a well-known fact");
  Click("btnHFind");
  EXPECT_EQ(Selection(), std::make_pair(6, 1));
  // A second Find goes past the hyphen it has selected. There is no other, so the message comes
  // and the old selection stays.
  ExpectEndOfText("btnHFind");
  EXPECT_EQ(Selection(), std::make_pair(6, 1));
}

TEST_F(CorrectorPanelTest, RemoveAndNextTakesTheHyphenOutAndSearchesOnInsideTheWord) {
  text->SetText("a-b-c");
  Click("btnHFind");
  EXPECT_EQ(Selection(), std::make_pair(1, 1));
  Click("btnHFind");
  EXPECT_EQ(Selection(), std::make_pair(3, 1));

  text->SetSelStart(1);
  text->SetSelLength(1);
  // Taking out the hyphen at 1 turns the text into "ab-c", and the other hyphen moves from 3 to 2.
  // The caret is left at 1, and the search runs from there.
  ExpectEndOfText("btnHNext");  // 'ab-c' from inside the word: \b fails
  EXPECT_EQ(text->Text(), "ab-c");
  EXPECT_EQ(Selection(), std::make_pair(1, 0));

  // Anything but one selected hyphen stays; the search runs all the same.
  text->SetText("xy well-known");
  text->SetSelStart(0);
  text->SetSelLength(2);
  Click("btnHNext");
  EXPECT_EQ(text->Text(), "xy well-known");
  // "xy" is not a hyphen and is kept. The search goes on to the hyphen behind "xy well", at 7.
  EXPECT_EQ(Selection(), std::make_pair(7, 1));
}

// The hyphens stand at 2, 8 and 15. The preset is anchored at both ends, so it skips "li" and "fi"
// as whole endings, while "line" merely begins with "li" and is found.
TEST_F(CorrectorPanelTest, SkipEndingsFromTheListPassOverLiAndFi) {
  text->SetText("je-li to-fi foo-line");
  panel->edtHSkip->setCurrentIndex(0);
  Click("btnHFind");
  EXPECT_EQ(Selection(), std::make_pair(15, 1));
}

// The check box decides what takes the place of the match: a space joins the two parts in one
// line, and a line end keeps them apart.
TEST_F(CorrectorPanelTest, ExpressionRemoveAndNextPutsASpaceOrALineEnd) {
  struct Case {
    bool space;
    std::string result;
  } cases[] = {{true, "end of chapter Next"}, {false, "end of chapter\r\nNext"}};
  for (const Case& c : cases) {
    text->SetText("end of chapter\r\n\r\n12\r\n\r\nNext");
    panel->chbRSpace->setChecked(c.space);
    Click("btnRFind");
    // The match starts behind the 14 characters of "end of chapter" and is 4 + 2 + 4 = 10 long:
    // two line ends, the number and two more line ends.
    EXPECT_EQ(Selection(), std::make_pair(14, 10));
    EXPECT_EQ(text->SelText(), "\r\n\r\n12\r\n\r\n");
    ExpectEndOfText("btnRNext");
    EXPECT_EQ(text->Text(), c.result);
  }
}

// Unlike the hyphen page, this one replaces whatever is selected, whether or not the expression
// matches it: "bc" becomes a space.
TEST_F(CorrectorPanelTest, ExpressionRemoveAndNextReplacesAHandMadeSelection) {
  text->SetText("abcdef 1 x");
  text->SetSelStart(1);
  text->SetSelLength(2);
  Click("btnRNext");
  EXPECT_EQ(text->Text(), "a def 1 x");
  EXPECT_EQ(Selection(), std::make_pair(5, 3));  // searched from behind the inserted space
}

// An expression may match nothing at all, as x* does before the b. That counts as found, so no
// message comes, and with an empty selection the second button must not put in a space.
TEST_F(CorrectorPanelTest, AnEmptyMatchSelectsNothingAndRemoveChangesNothing) {
  text->SetText("abc");
  text->SetSelStart(1);
  panel->cmbRegEx->setEditText(QStringLiteral("x*"));
  Click("btnRFind");
  EXPECT_EQ(Selection(), std::make_pair(1, 0));
  Click("btnRNext");
  EXPECT_EQ(text->Text(), "abc");
  EXPECT_EQ(Selection(), std::make_pair(1, 0));
}

TEST_F(CorrectorPanelTest, EngineErrorsShowInTheErrorBoxAndChangeNothing) {
  // The first pattern cannot be compiled. The second is valid but tries an exponential number of
  // ways to split the forty letters before the "!", so the engine gives up at its match limit.
  struct Case {
    const char* pattern;
    std::string text;
    QString message;
  } cases[] = {
      {"(", "abc", QStringLiteral("missing closing parenthesis at offset 1.")},
      {"(a+)+$", std::string(40, 'a') + "!", QStringLiteral("match limit exceeded.")},
  };
  for (const Case& c : cases) {
    text->SetText(c.text);
    text->SetSelStart(0);
    // Selects one character, so that a replacement made before the error would show in the text.
    text->SetSelLength(1);
    panel->cmbRegEx->setEditText(QString::fromLatin1(c.pattern));
    prompter.ExpectError();
    Click("btnRNext");
    ASSERT_FALSE(prompter.Asked().empty());
    EXPECT_EQ(prompter.LastAsked().Caption, QStringLiteral("Quillmere"));
    EXPECT_EQ(prompter.LastAsked().Text, c.message);
    EXPECT_EQ(text->Text(), c.text);  // the selection was not replaced either
    // The hourglass has to go on the way out through an error too, not just after a search that
    // ends normally.
    EXPECT_NE(text->viewport()->cursor().shape(), Qt::WaitCursor);
  }
  // A bad skip pattern fails when a candidate is tested.
  text->SetText("well-known");
  text->SetSelStart(0);
  // The skip pattern is a separate expression from the one that finds hyphens, so "well-known" is
  // needed here to supply a candidate to test it on.
  panel->edtHSkip->setEditText(QStringLiteral("("));
  prompter.ExpectError();
  Click("btnHNext");
  EXPECT_EQ(text->Text(), "well-known");
}

TEST_F(CorrectorPanelTest, TheHourglassShowsWhileSearchingAndGoesAfterwards) {
  const Qt::CursorShape normal = text->viewport()->cursor().shape();
  text->SetText("nothing to find");
  ExpectEndOfText("btnHFind");
  ExpectEndOfText("btnRFind");
  // One shape for each message: the hourglass is still up when the box appears and goes after it,
  // as the next check shows.
  EXPECT_EQ(prompter.shapes, (std::vector<Qt::CursorShape>{Qt::WaitCursor, Qt::WaitCursor}));
  EXPECT_EQ(text->viewport()->cursor().shape(), normal);
}

// The panel finds what the expressions match in any script, at the characters' places.
TEST_F(CorrectorPanelTest, FindsHyphensAndExpressionsInAnyScript) {
  text->SetText(
      "\xd0\xa7\xd0\xb0\xd0\xb9 \xd0\xbf\xd0\xbe\xd0\xbb\xd1\x83-"
      "\xd1\x82\xd0\xb5\xd0\xbd\xd1\x8c\r\n\r\n12\r\n\r\n\xce\xa9");  // Чай полу-тень
  text->SetSelStart(0);
  Click("btnHFind");
  // Counted in characters: three letters, a space and four letters come before the hyphen. In
  // UTF-8 bytes it would be 15.
  EXPECT_EQ(Selection(), std::make_pair(8, 1));
  EXPECT_EQ(text->SelText(), "-");
  // Both pages search from the selection, so the caret goes back to the start before the other one
  // is tried.
  text->SetSelStart(0);
  Click("btnRFind");
  EXPECT_EQ(text->SelText(), "\r\n\r\n12\r\n\r\n");
  // The match follows the 13 characters of the first line. The expression ends in a word boundary,
  // so the Greek letter behind the line ends has to count as a word character for it to match.
  EXPECT_EQ(Selection().first, 13);
}

}  // namespace
