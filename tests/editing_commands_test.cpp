// The window's editing tools on the real window: bookmark commands and menus, the bookmark
// scan of a load, and the Insert menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "app/CorrectorPanel.h"
#include "dialogs/FindReplaceDialogs.h"
#include "support/MainWindowFixture.h"

namespace {

class EditingCommandsTest : public MainWindowTest {
 protected:
  // The bookmark list answers from a queue of selections; nothing queued means Cancel.
  void AnswerBookmarkLists(TfrmQuillmere& window) {
    TDialogHooks hooks;
    hooks.ChooseBookmarks = [this](const QString& caption,
                                   const std::vector<qm::TBookmark>& bookmarks,
                                   const qm::TCodePage&, bool multiple) {
      lists_.push_back({caption, bookmarks.size(), multiple});
      std::optional<std::vector<int>> answer;
      if (!selections_.empty()) {
        answer = selections_.front();
        selections_.erase(selections_.begin());
      }
      return answer;
    };
    window.SetDialogHooks(hooks);
  }

  void AddBookmark(TfrmQuillmere& window, const QString& name, int position) {
    Area(window)->SetSelStart(position);
    prompter_.ExpectInput(name);
    Item(window, "Add1")->trigger();
  }

  static std::vector<std::string> JumpItemNames(const QMenu& menu) {
    std::vector<std::string> names;
    for (const QAction* item : menu.actions()) {
      if (item->objectName().startsWith("BookmarkMenuJump"))
        names.push_back(item->objectName().toStdString() + "=" + item->text().toStdString());
    }
    return names;
  }

  struct TListShown {
    QString Caption;
    size_t Count;
    bool Multiple;
  };
  std::vector<TListShown> lists_;
  std::vector<std::vector<int>> selections_;
};

TEST_F(EditingCommandsTest, AddRenameDeleteAndTheRenumberedJumpItems) {
  auto window = Start();
  window->LoadDocument(MakeBook("book.pdb"), 0);
  window->SetEditMode(true);
  AnswerBookmarkLists(*window);
  for (int i = 0; i < 5; ++i) AddBookmark(*window, QStringLiteral("B%1").arg(i), i);
  QMenu& menu = *Find<QMenu>(*window, "Bookmark1");
  EXPECT_EQ(JumpItemNames(menu).size(), 5u);

  // An ampersand in a name is shown, not taken for an access key.
  selections_ = {{2}};
  prompter_.ExpectInput(QStringLiteral("Salt & Pepper"));
  Item(*window, "Rename1")->trigger();
  EXPECT_EQ(lists_.back().Caption, "Rename Bookmark");
  EXPECT_EQ(prompter_.LastAsked().Text, "Please enter the new name for this bookmark");

  selections_ = {{1, 3}};
  Item(*window, "Delete1")->trigger();
  EXPECT_TRUE(lists_.back().Multiple);
  EXPECT_EQ(JumpItemNames(menu), (std::vector<std::string>{"BookmarkMenuJump000=B0",
                                                           "BookmarkMenuJump001=Salt && Pepper",
                                                           "BookmarkMenuJump002=B4"}));
  // The popup copies the jump items and jumps like them.
  QMenu& popup = *Find<QMenu>(*window, "Bookmark2");
  EXPECT_TRUE(popup.menuAction()->isEnabled());
  ASSERT_GE(popup.actions().size(), 3);
  Area(*window)->SetSelStart(0);
  popup.actions()[2]->trigger();
  EXPECT_EQ(Area(*window)->SelStart(), 4);

  // Update moves the chosen bookmark to the caret.
  Area(*window)->SetSelStart(9);
  selections_ = {{0}};
  Item(*window, "Update1")->trigger();
  menu.findChild<QAction*>("BookmarkMenuJump000")->trigger();
  EXPECT_EQ(Area(*window)->SelStart(), 9);
  prompter_.ExpectConfirm(TConfirmAnswer::No);  // the bookmarks are unsaved
  Item(*window, "Close1")->trigger();
}

TEST_F(EditingCommandsTest, SixteenJumpItemsAndMoreBookmarksFromTheSeventeenth) {
  auto window = Start();
  window->LoadDocument(MakeBook("book.pdb"), 0);
  AnswerBookmarkLists(*window);
  QAction& more = *Item(*window, "MoreBookmarks1");
  for (int i = 0; i < 17; ++i) {
    AddBookmark(*window, QStringLiteral("N%1").arg(i), i);
    const QMenu& menu = *Find<QMenu>(*window, "Bookmark1");
    EXPECT_EQ(JumpItemNames(menu).size(), std::min(i + 1, 16));
    EXPECT_EQ(more.isVisible(), i + 1 >= 17);
  }
  // Add works in read mode; the 17th is reached through the list.
  selections_ = {{16}};
  Item(*window, "MoreBookmarks1")->trigger();
  EXPECT_EQ(lists_.back().Caption, "Jump To Bookmark");
  EXPECT_EQ(lists_.back().Count, 17u);
  EXPECT_EQ(Area(*window)->SelStart(), 16);
  const QMenu& popup = *Find<QMenu>(*window, "Bookmark2");
  EXPECT_EQ(popup.actions().size(), 17);
  EXPECT_TRUE(popup.actions().back()->isVisible());

  prompter_.ExpectConfirm(TConfirmAnswer::No);
  Item(*window, "Close1")->trigger();
  EXPECT_EQ(JumpItemNames(*Find<QMenu>(*window, "Bookmark1")).size(), 0u);
  EXPECT_FALSE(more.isVisible());
  EXPECT_FALSE(popup.menuAction()->isEnabled());
}

TEST_F(EditingCommandsTest, NamesLongerThanSixteenAreCutWithAMessage) {
  auto window = Start();
  window->LoadDocument(MakeBook("book.pdb"), 0);
  AddBookmark(*window, QStringLiteral("exactly16chars!!"), 0);
  EXPECT_EQ(prompter_.LastAsked().Kind, TQuestionKind::Input);
  AddBookmark(*window, QString(), 0);
  prompter_.ExpectInput(QStringLiteral("seventeen chars!!"));
  prompter_.ExpectMessage();
  Item(*window, "Add1")->trigger();
  EXPECT_EQ(prompter_.LastAsked().Text,
            "Bookmark names can be a maximum of 16 characters - truncating name.");
  ASSERT_EQ(window->CurrentDoc()->Bookmarks.size(), 3u);
  EXPECT_EQ(window->CurrentDoc()->Bookmarks[0].Name, "exactly16chars!!");
  EXPECT_EQ(window->CurrentDoc()->Bookmarks[1].Name, "");
  EXPECT_EQ(window->CurrentDoc()->Bookmarks[2].Name, "seventeen chars!");
  prompter_.ExpectConfirm(TConfirmAnswer::No);
  Item(*window, "Close1")->trigger();
}

TEST_F(EditingCommandsTest, ChangedBookmarksAreUnsavedChangesThatASaveKeeps) {
  const std::string book = MakeBook("book.pdb");
  auto window = Start();
  window->LoadDocument(book, 0);
  AddBookmark(*window, QStringLiteral("Mark"), 12);

  prompter_.ExpectConfirm(TConfirmAnswer::Cancel);
  Item(*window, "Close1")->trigger();
  ASSERT_NE(window->CurrentDoc(), nullptr);
  prompter_.ExpectConfirm(TConfirmAnswer::Yes);
  Item(*window, "Close1")->trigger();
  EXPECT_EQ(window->CurrentDoc(), nullptr);

  auto saved = qm::TDocFile::CreateFromFile(book);
  saved->ReadText();  // moves the stored positions to the display text's
  ASSERT_EQ(saved->Bookmarks.size(), 1u);
  EXPECT_EQ(saved->Bookmarks[0].Name, "Mark");
  EXPECT_EQ(saved->Bookmarks[0].Position, 12);
  // Opened again, nothing is unsaved.
  window->LoadDocument(book, 0);
  Item(*window, "Close1")->trigger();
  EXPECT_TRUE(prompter_.Finished());
}

TEST_F(EditingCommandsTest, ScanOnLoadForEbooksAndTextFilesAlike) {
  const std::string marked = "One\r\n#Chapter Two starts here\r\n<#>";
  for (const std::string& path :
       {MakeBook("marked.pdb", "Marked", marked), MakeTextFile("marked.txt", marked)}) {
    SCOPED_TRACE(path);
    auto window = Start();
    window->LoadDocument(path, 0);
    EXPECT_EQ(Area(*window)->Text(), "One\r\nChapter Two starts here\r\n");
    ASSERT_EQ(window->CurrentDoc()->Bookmarks.size(), 1u);
    EXPECT_EQ(window->CurrentDoc()->Bookmarks[0].Name, "Chapter Two star");
    EXPECT_EQ(window->CurrentDoc()->Bookmarks[0].Position, 5);
    EXPECT_EQ(JumpItemNames(*Find<QMenu>(*window, "Bookmark1")).size(), 1u);
    EXPECT_FALSE(Area(*window)->Modified());
    Item(*window, "Close1")->trigger();  // the scan's edits raise no save question
    EXPECT_TRUE(prompter_.Finished());
  }
  // With the scan off the marker line stays.
  auto window = Start();
  window->AppSettings().BookmarkScan = false;
  window->LoadDocument(MakeBook("kept.pdb", "Kept", marked), 0);
  EXPECT_EQ(Area(*window)->Text(), marked);
}

TEST_F(EditingCommandsTest, InsertionsAtTheCaretAndF8OnlyWhereTheTextIsEditable) {
  auto window = Start();
  QApplication::setActiveWindow(window.get());
  window->LoadDocument(MakeTextFile("draft.txt", "abcdef"), 0);
  Area(*window)->setFocus();
  Area(*window)->SetSelStart(3);
  QTest::keyClick(Area(*window), Qt::Key_F8);
  EXPECT_EQ(Area(*window)->Text(), "abc\r\n==========\r\n\r\n==========\r\n\r\ndef");

  Area(*window)->SetSelStart(0);
  Area(*window)->SetSelLength(3);
  Item(*window, "mnuSplitter")->trigger();
  EXPECT_EQ(Area(*window)->Text().substr(0, 29), "==========\r\nabc\r\n==========\r\n");

  Area(*window)->SetSelStart(0);
  Item(*window, "mnuBookHeader")->trigger();
  EXPECT_EQ(Area(*window)->Text().substr(0, 27), "==========\r\nTitle:\r\nAuthor:");

  window->SetEditMode(false);
  const std::string before = Area(*window)->Text();
  QTest::keyClick(Area(*window), Qt::Key_F8);
  EXPECT_EQ(Area(*window)->Text(), before);
  Area(*window)->SetModified(false);
}

TEST_F(EditingCommandsTest, FindWithF3AndAnyModifierThenReplaceAllUndoneInOneStep) {
  auto window = Start();
  QApplication::setActiveWindow(window.get());
  window->LoadDocument(MakeTextFile("cats.txt", "cat Cat\r\ncatalogue cat"), 0);
  Area(*window)->setFocus();
  // The first Find next, with nothing searched yet, opens the find dialog.
  auto* find = window->findChild<TFindDialog*>();
  ASSERT_NE(find, nullptr);
  Item(*window, "Findnext1")->trigger();
  EXPECT_TRUE(find->isVisible());
  find->edFindWhat->setText(QStringLiteral("cat"));
  find->cbWholeWord->setChecked(true);
  find->pbFindNext->click();
  EXPECT_FALSE(find->isVisible());
  EXPECT_EQ(Area(*window)->SelStart(), 0);
  QTest::keyClick(Area(*window), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Area(*window)->SelStart(), 4);  // "Cat": no match case
  QTest::keyClick(Area(*window), Qt::Key_F3, Qt::ControlModifier);
  EXPECT_EQ(Area(*window)->SelStart(), 19);  // "catalogue" is no whole word
  prompter_.ExpectMessage();
  QTest::keyClick(Area(*window), Qt::Key_F3);
  EXPECT_EQ(prompter_.LastAsked().Text, "End of text reached");

  // The replace dialog took over the search; Replace All from the caret, one Undo.
  auto* replace = window->findChild<TReplaceDialog*>();
  ASSERT_NE(replace, nullptr);
  Item(*window, "Replace1")->trigger();
  EXPECT_EQ(replace->edFindWhat->text(), "cat");
  replace->edReplaceWith->setText(QStringLiteral("dog"));
  Area(*window)->SetSelStart(0);
  prompter_.ExpectMessage();
  replace->pbReplaceAll->click();
  EXPECT_EQ(prompter_.LastAsked().Text, "3 occurrences replaced.");
  EXPECT_EQ(Area(*window)->Text(), "dog dog\r\ncatalogue dog");
  Item(*window, "Undo1")->trigger();
  EXPECT_EQ(Area(*window)->Text(), "cat Cat\r\ncatalogue cat");
  Area(*window)->SetModified(false);
}

TEST_F(EditingCommandsTest, CorrectorPanelIsDockedBelowTheTextAndToggledByItsButton) {
  auto window = Start();
  auto* panel = Find<TCorrectorPanel>(*window, "JvPCEdit");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isHidden());
  window->LoadDocument(MakeTextFile("scan.txt", "a well-known word"), 0);
  EXPECT_TRUE(panel->isEnabled());
  const int width = window->frameGeometry().width();
  Item(*window, "JvSpeedItem7")->trigger();
  EXPECT_FALSE(panel->isHidden());
  panel->setCurrentIndex(1);  // the wider page
  QApplication::processEvents();
  EXPECT_EQ(window->frameGeometry().width(), width);  // showing the panel keeps the width
  panel->btnHFindClick();
  EXPECT_EQ(Area(*window)->SelText(), "-");
  window->SetEditMode(false);
  EXPECT_FALSE(panel->isEnabled());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The tools work on the characters shown, in every code page, and keep the file's bytes.

class TextModelTest : public EditingCommandsTest {
 protected:
  // A window showing `book` (bytes of `code_page`) in edit mode.
  std::unique_ptr<TfrmQuillmere> OpenBook(int code_page, std::string_view bytes,
                                          const std::string& name = "book.pdb") {
    auto window = Start();
    window->AppSettings().CodePage = code_page;
    window->LoadDocument(MakeBook(name, "Book", bytes), 0);
    window->SetEditMode(true);
    return window;
  }
  std::unique_ptr<TfrmQuillmere> OpenTextFile(std::string_view bytes, int code_page = 1252,
                                              const std::string& name = "text.txt") {
    auto window = Start();
    window->AppSettings().CodePage = code_page;
    window->LoadDocument(MakeTextFile(name, bytes), 0);
    return window;
  }
  static std::string BookText(const std::string& path) {
    return qm::TDocFile::CreateFromFile(path)->ReadText();
  }
  // Find next from the caret, as the find dialog runs it.
  static void FindNext(TfrmQuillmere& window, const QString& what, bool match_case = false,
                       bool whole_word = false) {
    auto* find = window.findChild<TFindDialog*>();
    find->edFindWhat->setText(what);
    find->cbMatchCase->setChecked(match_case);
    find->cbWholeWord->setChecked(whole_word);
    Item(window, "Findnext1")->trigger();
  }
  void ReplaceAll(TfrmQuillmere& window, const QString& what, const QString& with,
                  bool whole_word = false) {
    auto* replace = window.findChild<TReplaceDialog*>();
    replace->edFindWhat->setText(what);
    replace->edReplaceWith->setText(with);
    replace->cbWholeWord->setChecked(whole_word);
    replace->cbMatchCase->setChecked(false);
    Area(window)->SetSelStart(0);
    prompter_.ExpectMessage();
    replace->pbReplaceAll->click();
  }
  static QString Selected(TfrmQuillmere& window) {
    return QString::fromStdString(Area(window)->SelText());
  }
};

TEST_F(TextModelTest, ReplaceAllInAUtf8TextFileKeepsEveryOtherCharacter) {
  auto window = OpenTextFile("cat \xce\xa9mega cat\n");
  ReplaceAll(*window, QStringLiteral("cat"), QStringLiteral("dog"));
  EXPECT_EQ(prompter_.LastAsked().Text, "2 occurrences replaced.");
  EXPECT_EQ(Area(*window)->toPlainText(), QString::fromUtf16(u"dog Ωmega dog\n"));
  // Saved back as the UTF-8 file it is, with no question about characters.
  prompter_.ExpectSaveFile(Q(Path("text.txt")));
  prompter_.ExpectConfirm(TConfirmAnswer::Yes);  // replace the file
  Item(*window, "Save1")->trigger();
  EXPECT_EQ(ReadBytes(Path("text.txt")), "dog \xce\xa9mega dog\n");
  EXPECT_TRUE(prompter_.Finished());
}

// Case and word characters are the script's own, whatever the code page.
TEST_F(TextModelTest, FindFoldsCaseAndTellsWordsByTheScript) {
  const struct {
    int code_page;
    std::string book;  // bytes of the code page
    std::u16string what;
    bool whole_word;
    int found_at;  // -1: the end of the text is reached
    std::u16string selected;
  } cases[] = {
      {1251, "\xd7\xe0\xe9 \xe8 \xf7\xe0\xe9", u"чай", false, 0, u"Чай"},
      {1251, "\xd7\xe0\xe9 \xe8 \xf7\xe0\xe9", u"ай", true, -1, u""},
      {1251, "\xd7\xe0\xe9 \xe0\xe9", u"ай", true, 4, u"ай"},
      {1250, "Pan \xa3\xd3\x44\x8f", u"łódź", false, 4, u"ŁÓDŹ"},
      {1253, "\xd3\xcf\xd6\xc9\xc1", u"σοφια", false, 0, u"ΣΟΦΙΑ"},
      {932, "\x83\x41\x41 x", u"A", false, 1, u"A"},  // ア is 83 41: its second byte is no A
      {932, "\x83\x41 x", u"A", false, -1, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code_page);
    auto window = OpenBook(c.code_page, c.book);
    Area(*window)->SetSelStart(0);
    if (c.found_at < 0) prompter_.ExpectMessage();
    FindNext(*window, QString::fromStdU16String(c.what), false, c.whole_word);
    if (c.found_at < 0) {
      EXPECT_EQ(prompter_.LastAsked().Text, "End of text reached");
    } else {
      EXPECT_EQ(Area(*window)->SelStart(), c.found_at);
      EXPECT_EQ(Selected(*window), QString::fromStdU16String(c.selected));
    }
    Item(*window, "Close1")->trigger();
  }
  EXPECT_TRUE(prompter_.Finished());
}

TEST_F(TextModelTest, ReplaceAllInADoubleByteBookNeverTouchesHalfACharacter) {
  auto window = OpenBook(932, "\x83\x41\x41 x");  // アA x
  ReplaceAll(*window, QStringLiteral("A"), QStringLiteral("B"));
  EXPECT_EQ(prompter_.LastAsked().Text, "1 occurrences replaced.");
  EXPECT_EQ(Area(*window)->toPlainText(), QString::fromUtf16(u"アB x"));
  Item(*window, "Save1")->trigger();
  EXPECT_EQ(BookText(Path("book.pdb")), "\x83\x41\x42 x");
  EXPECT_TRUE(prompter_.Finished());
}

TEST_F(TextModelTest, TheScanOnATextFileKeepsItsCharactersEncodingAndLineEnds) {
  const struct {
    std::string file;
    std::string saved;
  } cases[] = {
      // Windows-1252 with CR LF.
      {"One \xe9\r\n#Two\r\n<#>\r\n", "One \xe9\r\nTwo\r\n"},
      // UTF-8 with LF, and a character no single-byte code page holds with é.
      {"One \xce\xa9 \xc3\xa9\n#Two\n<#>\n", "One \xce\xa9 \xc3\xa9\nTwo\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto window = OpenTextFile(c.file);
    ASSERT_EQ(window->CurrentDoc()->Bookmarks.size(), 1u);
    EXPECT_EQ(window->CurrentDoc()->Bookmarks[0].Name, "Two");
    Area(*window)->SetModified(true);
    prompter_.ExpectSaveFile(Q(Path("text.txt")));
    prompter_.ExpectConfirm(TConfirmAnswer::Yes);  // replace the file
    Item(*window, "Save1")->trigger();
    EXPECT_EQ(ReadBytes(Path("text.txt")), c.saved);
    Item(*window, "Close1")->trigger();
  }
  EXPECT_TRUE(prompter_.Finished());
}

// A bookmark in a double-byte book is kept in the book's bytes; the scan cuts names there.
TEST_F(TextModelTest, BookmarkPlacesAndNamesAreTheBooksBytes) {
  // 日本 CR LF #アイウエオカキクケ CR LF <#>: the name is 18 bytes, 16 of them fit.
  const std::string marked =
      "\x93\xfa\x96\x7b\r\n#\x83\x41\x83\x43\x83\x45\x83\x47\x83\x49\x83\x4a\x83\x4c\x83\x4e"
      "\x83\x50\r\n<#>";
  auto window = OpenBook(932, marked);
  ASSERT_EQ(window->CurrentDoc()->Bookmarks.size(), 1u);
  const qm::TBookmark& scanned = window->CurrentDoc()->Bookmarks[0];
  EXPECT_EQ(scanned.Name, marked.substr(7, 16));
  EXPECT_EQ(scanned.Position, 6);  // after 日本 CR LF: six bytes
  EXPECT_EQ(Area(*window)->toPlainText(), QString::fromUtf16(u"日本\nアイウエオカキクケ\n"));

  // A bookmark added after 日本 stands at byte 4, and jumps back to the character.
  AddBookmark(*window, QStringLiteral("Here"), 2);
  EXPECT_EQ(window->CurrentDoc()->Bookmarks[1].Position, 4);
  Area(*window)->SetSelStart(0);
  Item(*window, "BookmarkMenuJump001")->trigger();
  EXPECT_EQ(Area(*window)->SelStart(), 2);
  Item(*window, "BookmarkMenuJump000")->trigger();
  EXPECT_EQ(Area(*window)->SelStart(), 4);

  // A typed name of nine katakana is 18 bytes: cut to eight, whole, with the message.
  prompter_.ExpectInput(QString::fromUtf16(u"アイウエオカキクケ"));
  prompter_.ExpectMessage();
  Item(*window, "Add1")->trigger();
  EXPECT_EQ(window->CurrentDoc()->Bookmarks[2].Name, marked.substr(7, 16));
  prompter_.ExpectConfirm(TConfirmAnswer::No);
  Item(*window, "Close1")->trigger();
  EXPECT_TRUE(prompter_.Finished());
}

TEST_F(TextModelTest, ANameTheCodePageCannotHoldIsAskedAbout) {
  auto window = OpenBook(1252, "Text");
  // No keeps the bookmark list as it was.
  prompter_.ExpectInput(QString::fromUtf16(u"Глава"));
  prompter_.ExpectConfirm(TConfirmAnswer::No);
  Item(*window, "Add1")->trigger();
  EXPECT_TRUE(window->CurrentDoc()->Bookmarks.empty());
  prompter_.ExpectInput(QString::fromUtf16(u"Глава 1"));
  prompter_.ExpectConfirm(TConfirmAnswer::Yes);
  Item(*window, "Add1")->trigger();
  ASSERT_EQ(window->CurrentDoc()->Bookmarks.size(), 1u);
  EXPECT_EQ(window->CurrentDoc()->Bookmarks[0].Name, "????? 1");
  prompter_.ExpectConfirm(TConfirmAnswer::No);
  Item(*window, "Close1")->trigger();

  // A new book's title in the code page it is made in.
  window->AppSettings().CodePage = 1251;
  prompter_.ExpectInput(QString::fromUtf16(u"Война и мир"));
  Item(*window, "New1")->trigger();
  EXPECT_EQ(window->CurrentDoc()->Header.Name, "\xc2\xee\xe9\xed\xe0 \xe8 \xec\xe8\xf0");
  EXPECT_EQ(ShownTitle(*window), QString::fromUtf16(u"Quillmere - Война и мир"));
  EXPECT_TRUE(prompter_.Finished());
}

TEST_F(TextModelTest, SplitterAndHeadingKeepTheSelectionsCharacters) {
  auto window = OpenTextFile("Omega \xce\xa9 here\n");
  Area(*window)->SetSelStart(0);
  Area(*window)->SetSelLength(12);
  Item(*window, "mnuSplitter")->trigger();
  EXPECT_EQ(Area(*window)->toPlainText(),
            QString::fromUtf16(u"==========\nOmega Ω here\n==========\n\n"));
  Area(*window)->SetModified(false);
}

TEST_F(TextModelTest, APropertiesChangeIsAnUnsavedChange) {
  auto window = OpenBook(1252, "Text");
  TDialogHooks hooks;
  hooks.ShowDatabaseInfo = [](qm::TDocFile& doc, bool editable, const qm::TCodePage&) {
    EXPECT_TRUE(editable);
    doc.Header.Name = "Renamed";
    return true;
  };
  window->SetDialogHooks(hooks);
  EXPECT_FALSE(window->isWindowModified());
  Item(*window, "Properties1")->trigger();
  EXPECT_TRUE(window->isWindowModified());
  EXPECT_EQ(ShownTitle(*window), "Quillmere - Renamed*");
  EXPECT_TRUE(Item(*window, "Save1")->isEnabled());
  // Close asks, and Yes writes the new name.
  prompter_.ExpectConfirm(TConfirmAnswer::Yes);
  Item(*window, "Close1")->trigger();
  EXPECT_EQ(window->CurrentDoc(), nullptr);
  EXPECT_EQ(qm::TDocFile::CreateFromFile(Path("book.pdb"))->Header.Name, "Renamed");
  EXPECT_TRUE(prompter_.Finished());
}

// A title from a file name the code page cannot hold is shown whole and asked about before a
// book stores it; a code page that holds it takes it.
TEST_F(TextModelTest, ATitleFromAFileNameIsAskedAboutBeforeABookStoresIt) {
  auto window = OpenTextFile("text\n", 1252, "\xd0\x92\xd0\xbe\xd0\xb9\xd0\xbd\xd0\xb0.txt");
  EXPECT_EQ(ShownTitle(*window), QString::fromUtf16(u"Quillmere - Война.txt"));
  prompter_.ExpectSaveFile(Q(Path("war.pdb")));
  prompter_.ExpectConfirm(TConfirmAnswer::No);
  Item(*window, "Save1")->trigger();
  EXPECT_FALSE(std::filesystem::exists(Path("war.pdb")));
  EXPECT_TRUE(prompter_.LastAsked().Text.startsWith(QStringLiteral("The name holds characters")));

  Item(*window, "mnuCodePage1251")->trigger();
  prompter_.ExpectSaveFile(Q(Path("war.pdb")));
  Item(*window, "Save1")->trigger();
  EXPECT_EQ(qm::TDocFile::CreateFromFile(Path("war.pdb"))->Header.Name, "\xc2\xee\xe9\xed\xe0.txt");
  EXPECT_TRUE(prompter_.Finished());
}

// The ini file keeps a reading position as an offset in the book's bytes.
TEST_F(TextModelTest, AReadingPositionIsKeptInTheBooksBytes) {
  const std::string bytes = "\x93\xfa\x96\x7b\r\n\x83\x41\x83\x43";  // 日本 CR LF アイ
  auto window = OpenBook(932, bytes);
  Area(*window)->SetSelStart(5);  // before イ
  Item(*window, "Close1")->trigger();
  EXPECT_EQ(window->AppSettings().MRUSlot(1).Position, 8);
  window->LoadDocument(Path("book.pdb"), 0);
  EXPECT_EQ(Area(*window)->SelStart(), 5);
}
