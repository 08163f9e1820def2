// The real main window, offscreen, driven through its handlers and controls; every question
// it asks is answered by a script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ErrorBox.h"
#include "app/QuillmereUnit.h"
#include "app/RunCommand.h"
#include "app/StatusBar.h"
#include "app/TextArea.h"
#include "ebook/DocFile.h"
#include "support/MainWindowFixture.h"
#include "support/PdfPages.h"
#include "support/QtApp.h"
#include "support/ScriptedPrompter.h"
#include "util/SafeFile.h"

namespace {

// No settings have been stored yet, so place, size, word wrap and the dialogs' folder are the
// built-in defaults. The recent files separator stays hidden while the list is empty.
TEST_F(MainWindowTest, FirstStartUsesTheDesignedWindowAndShowsNothingOpen) {
  auto window = Start();
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(12, 11));
  EXPECT_EQ(window->frameGeometry().size(), QSize(498, 432));
  EXPECT_EQ(ShownTitle(*window), "Quillmere");
  EXPECT_EQ(Area(*window)->Text(), kNoDocument);
  EXPECT_TRUE(Item(*window, "WordWrap1")->isChecked());
  EXPECT_FALSE(Item(*window, "EditMode1")->isChecked());
  EXPECT_EQ(Status(*window)->PanelText(1), "");
  EXPECT_EQ(OpenDialogStart(*window), Q(Documents()));
  EXPECT_FALSE(Item(*window, "MRUSeparator")->isVisible());
  EXPECT_TRUE(RecentFileCaptions(*window).empty());
}

// The dialogs start in the documents folder when there is no argument, when the argument is
// exactly "-Desktop", or when the current directory is the program's own. With another argument
// they start in the current directory, even if that file cannot be opened.
TEST_F(MainWindowTest, StartDirectoryAndCommandLine) {
  const std::string book = MakeBook("book.pdb");
  const std::string elsewhere = Path("elsewhere");
  std::filesystem::create_directories(elsewhere);
  struct Case {
    std::vector<std::string> arguments;
    std::string current_dir;
    std::string dialogs_start;
    bool opens;
    std::string refusal;  // the message for a path that is no file to open
  } cases[] = {
      {{}, elsewhere, Documents(), false, ""},
      {{"-Desktop"}, elsewhere, Documents(), false, ""},
      // Compared with regard to case: a file of that name is looked for.
      {{"-desktop"},
       elsewhere,
       elsewhere,
       false,
       "Cannot open file \"" + elsewhere + "/-desktop\": No such file or directory"},
      {{book}, elsewhere, elsewhere, true, ""},
      {{book}, ExeDir(), Documents(), true, ""},
      {{Path("missing.pdb")},
       elsewhere,
       elsewhere,
       false,
       "Cannot open file \"" + Path("missing.pdb") + "\": No such file or directory"},
      {{elsewhere},
       elsewhere,
       elsewhere,
       false,
       "Cannot open file \"" + elsewhere + "\": Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
    // Answers are scripted ahead of the action that asks. The file from the command line is opened
    // during Start, so its message has to be expected before the window exists.
    if (!c.refusal.empty()) prompter_.ExpectMessage();
    auto window = Start(c.arguments, c.current_dir);
    if (!c.refusal.empty()) {
      EXPECT_EQ(prompter_.LastAsked().Text, Q(c.refusal));
    }
    EXPECT_EQ(window->CurrentDoc() != nullptr, c.opens);
    EXPECT_EQ(OpenDialogStart(*window), Q(c.dialogs_start));
    EXPECT_EQ(SaveDialogStart(*window), Q(c.dialogs_start));
  }
}

TEST_F(MainWindowTest, RelativeCommandLineFileOpensFromTheCurrentDirectoryByItsFullPath) {
  // The list must find the file again when a later run starts somewhere else.
  MakeBook("book.pdb");
  // The name is relative and the current directory is passed beside it; the status bar, the recent
  // files and the document must each show the joined path.
  auto window = Start({"book.pdb"}, dir_.path().toStdString());
  ASSERT_NE(window->CurrentDoc(), nullptr);
  EXPECT_EQ(Status(*window)->PanelText(0), Q(Path("book.pdb")));
  EXPECT_EQ(window->AppSettings().MRUSlot(1).FileName, Path("book.pdb"));
  EXPECT_EQ(window->CurrentDoc()->FileName, Path("book.pdb"));
}

TEST_F(MainWindowTest, OpensEbookReadOnlyAndTextFileInEditMode) {
  auto window = Start();
  prompter_.ExpectOpenFile(Q(MakeBook("book.pdb")));
  Item(*window, "Open1")->trigger();
  // The patterns spell each letter in both cases, so that BOOK.PDB is listed too where the dialog
  // compares names with regard to case.
  EXPECT_EQ(prompter_.LastAsked().FileRequest.Filter,
            "Doc files (*.PDB, *.PRC) (*.[pP][dD][bB] *.[pP][rR][cC]);;"
            "Text files (*.TXT) (*.[tT][xX][tT]);;All files (*)");
  EXPECT_EQ(ShownTitle(*window), "Quillmere - Sample Book");
  EXPECT_EQ(Status(*window)->PanelText(0), Q(Path("book.pdb")));
  EXPECT_EQ(Status(*window)->PanelText(1), "Read");
  EXPECT_EQ(Area(*window)->Text(), kBookTextUtf8);
  EXPECT_TRUE(Area(*window)->isReadOnly());
  EXPECT_FALSE(Area(*window)->Modified());
  // Opening a file moves the next Open dialog to that file's folder.
  EXPECT_EQ(OpenDialogStart(*window), dir_.path());

  // Every byte of a text file arrives as its character; opening one turns edit mode on.
  const std::string bytes = "caf\xE9\tna\xEFve\r\n\x81\x9D end";
  prompter_.ExpectOpenFile(Q(MakeTextFile("notes.txt", bytes)));
  Item(*window, "Open1")->trigger();
  // 0xE9 followed by a tab is not valid UTF-8, so the file is read as Windows-1252. That code page
  // assigns no character to 0x81 and 0x9D, yet these bytes must not be lost either.
  EXPECT_EQ(Area(*window)->Text(), qm::TCodePage::Get(1252).ToUtf8(bytes));
  EXPECT_EQ(ShownTitle(*window), "Quillmere - notes.txt");
  // An opened text file is not yet the document's own file, so the name stays empty and the first
  // Save shows the dialog. An e-book has its path here from the start.
  EXPECT_TRUE(window->CurrentDoc()->FileName.empty());
  EXPECT_TRUE(Item(*window, "EditMode1")->isChecked());
  EXPECT_EQ(Status(*window)->PanelText(1), "Edit");

  // Edit mode belongs to the window: the next e-book opens in it too.
  window->LoadDocument(Path("book.pdb"), 0);
  EXPECT_EQ(Status(*window)->PanelText(1), "Edit");
  EXPECT_FALSE(Area(*window)->isReadOnly());
}

// One window takes the files in turn. The name decides nothing: "book.txt" holding a Palm database
// opens as an e-book, and an empty file counts as text.
TEST_F(MainWindowTest, KindFollowsTheBytesWhateverTheName) {
  // A Palm database opens as an e-book under any name, everything else that is text as text.
  const std::string book = ReadBytes(MakeBook("book.pdb"));
  auto window = Start();
  struct Case {
    const char* name;
    std::string bytes;
    bool opens_as_text;
  } cases[] = {{"BOOK.TXT", "plain words\r\n", true},
               {"book.text", "plain words\r\n", true},
               {"README", "plain words\r\n", true},
               {"notes.md", "plain words\r\n", true},
               {"empty", "", true},
               {"book.bin", book, false},
               {"book", book, false},
               {"book.txt", book, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // MakeTextFile writes the bytes as given, which also serves to store a database under a name
    // that does not suit it.
    window->LoadDocument(MakeTextFile(c.name, c.bytes), 0);
    ASSERT_NE(window->CurrentDoc(), nullptr);
    if (c.opens_as_text) {
      EXPECT_EQ(Area(*window)->Text(), c.bytes);
      EXPECT_EQ(ShownTitle(*window), Q(std::string("Quillmere - ") + c.name));
      EXPECT_EQ(Status(*window)->PanelText(1), "Edit");
    } else {
      EXPECT_EQ(Area(*window)->Text(), kBookTextUtf8);
      EXPECT_EQ(ShownTitle(*window), "Quillmere - Sample Book");
      EXPECT_EQ(window->CurrentDoc()->FileName, Path(c.name));
    }
    // Closing between cases keeps one file's text and title from standing in for the next one's.
    // Nothing was changed, so no question is scripted.
    Item(*window, "Close1")->trigger();
  }
  // An e-book keeps its kind under its own name, also one ending in .txt.
  window->LoadDocument(Path("book.txt"), 0);
  // Save1 is enabled only in edit mode. The text files opened in the loop have switched that on,
  // and closing a document does not switch it off.
  Type(*window, "More.\r\n");
  Item(*window, "Save1")->trigger();
  EXPECT_EQ(qm::TDocFile::CreateFromFile(Path("book.txt"))->ReadText(),
            std::string(kBookText) + "More.\r\n");
}

TEST_F(MainWindowTest, ABinaryFileIsRefusedInOneLineThatSaysWhy) {
  std::string damaged = ReadBytes(MakeBook("book.pdb"));
  // The record count is two bytes at offset 76, high byte first. With 0x7F on top it is at least
  // 32512, and at 8 bytes for each list entry that needs over 260000 bytes.
  damaged[76] = '\x7F';  // a record count that no longer fits the file
  // The low byte goes through uint8_t because char may be signed: a value above 127 would
  // otherwise spread its sign over the high byte.
  const int count = 0x7F00 | static_cast<uint8_t>(damaged[77]);
  struct Case {
    const char* name;
    // The picture's bytes hold zeros, so that string is built with its length, 11; without it the
    // text would end at the first zero, at offset 4.
    std::string bytes;
    std::string why;
  } cases[] = {
      {"photo.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11),
       "neither text (a zero byte at offset 4) nor a Palm database (shorter than the 78 bytes of "
       "a Palm database header)"},
      {"controls.dat", std::string(200, '\x01') + "some words",
       "neither text (200 of its first 210 bytes are control characters) nor a Palm database "
       "(its type and creator are not printable text)"},
      {"broken.pdb", damaged,
       "neither text (a zero byte at offset " + std::to_string(damaged.find('\0')) +
           ") nor a Palm database (its header counts " + std::to_string(count) +
           " records, whose list needs more bytes than the file's " +
           std::to_string(damaged.size()) + ")"},
  };
  auto window = Start();
  window->LoadDocument(Path("book.pdb"), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter_.ExpectMessage();
    window->LoadDocument(MakeTextFile(c.name, c.bytes), 0);
    EXPECT_EQ(prompter_.LastAsked().Text,
              Q("Cannot open file \"" + Path(c.name) + "\": it is " + c.why));
    // The box shows a single line, so the reasons against both kinds have to be joined in one
    // sentence.
    EXPECT_FALSE(prompter_.LastAsked().Text.contains('\n'));
    // Refused before the open document is closed.
    EXPECT_EQ(ShownTitle(*window), "Quillmere - Sample Book");
    EXPECT_EQ(Area(*window)->Text(), kBookTextUtf8);
  }
}

// Yes saves and closes, No closes without saving, and Cancel leaves the document open with its
// changes. The file on disk may differ from the original after Yes alone.
TEST_F(MainWindowTest, SaveQuestionAnswers) {
  const std::string original = ReadBytes(MakeBook("book.pdb"));
  struct Case {
    TConfirmAnswer answer;
    bool stays_open;
    bool file_changed;
  } cases[] = {{TConfirmAnswer::Yes, false, true},
               {TConfirmAnswer::No, false, false},
               {TConfirmAnswer::Cancel, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    // The Yes case rewrites the book, so each case begins with the original bytes again.
    WriteBytes(Path("book.pdb"), original);
    auto window = Start();
    window->LoadDocument(Path("book.pdb"), 0);
    window->SetEditMode(true);
    Type(*window, "More.\r\n");
    prompter_.ExpectConfirm(c.answer);
    Item(*window, "Close1")->trigger();
    EXPECT_EQ(prompter_.LastAsked().Text, "Do you want to save this Document?");
    EXPECT_EQ(window->CurrentDoc() != nullptr, c.stays_open);
    EXPECT_EQ(ReadBytes(Path("book.pdb")) != original, c.file_changed);
    if (c.stays_open) {
      EXPECT_TRUE(Area(*window)->Modified());
      EXPECT_EQ(Area(*window)->Text(), std::string(kBookTextUtf8) + "More.\r\n");
    } else {
      EXPECT_EQ(Area(*window)->Text(), kNoDocument);
      EXPECT_EQ(ShownTitle(*window), "Quillmere");
    }
    if (c.file_changed) {
      // The text area holds UTF-8 and the file holds the bytes of its code page, so the same text
      // has two constants, kBookTextUtf8 and kBookText.
      EXPECT_EQ(qm::TDocFile::CreateFromFile(Path("book.pdb"))->ReadText(),
                std::string(kBookText) + "More.\r\n");
    }
    // Cancel leaves a changed document behind. Clearing the mark means there is nothing to ask
    // about when the window goes away.
    Area(*window)->SetModified(false);
  }
}

TEST_F(MainWindowTest, YesOnANewDocumentThenCancelInTheSaveDialogKeepsItOpen) {
  auto window = Start();
  prompter_.ExpectInput(QStringLiteral("Draft"));
  Item(*window, "New1")->trigger();
  Type(*window, "unsaved words");
  // Two questions follow one another: Yes at the save question leads to the Save dialog, which is
  // cancelled by an empty answer. That must stop the closing too, or the typed words would be
  // lost.
  prompter_.ExpectConfirm(TConfirmAnswer::Yes);
  prompter_.ExpectSaveFile(std::nullopt);
  Item(*window, "Close1")->trigger();
  ASSERT_NE(window->CurrentDoc(), nullptr);
  EXPECT_TRUE(Area(*window)->Modified());
  EXPECT_EQ(Area(*window)->Text(), "unsaved words");

  // Shutdown asks the same way and is refused while the document stays open.
  prompter_.ExpectConfirm(TConfirmAnswer::Cancel);
  // close() returns false when the window refuses to close.
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  // The settings are written when the window really closes, so a refused exit leaves no file.
  EXPECT_FALSE(std::filesystem::exists(IniFile()));
}

// Runs the same steps for a text file and an e-book. The extension given at the first save fixes
// the kind, and the second save has to write the same kind without a dialog.
TEST_F(MainWindowTest, NewDocumentKeepsTheKindItWasFirstSavedAs) {
  for (const std::string name : {"draft.txt", "draft.pdb"}) {
    SCOPED_TRACE(name);
    const bool as_text = name.ends_with(".txt");
    // A new text file is UTF-8 with LF line ends.
    const auto saved = [&] {
      // A text file is compared byte for byte. An e-book is opened again and its text taken out,
      // because its bytes also hold headers and may be compressed.
      return as_text ? ReadBytes(Path(name)) : qm::TDocFile::CreateFromFile(Path(name))->ReadText();
    };
    // Turns the typed text into what the file should hold: the window works with CR LF, while a
    // new text file has LF alone, so the CRs are dropped for it.
    const auto lines = [&](std::string text) {
      if (as_text) std::erase(text, '\r');
      return text;
    };
    auto window = Start();
    prompter_.ExpectInput(QStringLiteral("A title longer than thirty-one characters"));
    Item(*window, "New1")->trigger();
    EXPECT_EQ(ShownTitle(*window), "Quillmere - A title longer than thirty-one characters");
    EXPECT_EQ(Status(*window)->PanelText(0), "New Document");
    EXPECT_EQ(Status(*window)->PanelText(1), "Edit");
    Type(*window, "One\r\nTwo\r\n");

    prompter_.ExpectSaveFile(Q(Path(name)));
    Item(*window, "Save1")->trigger();
    EXPECT_EQ(saved(), lines("One\r\nTwo\r\n"));
    EXPECT_FALSE(Area(*window)->Modified());
    EXPECT_EQ(Status(*window)->PanelText(0), Q(Path(name)));
    // Saving does not shorten the caption; the full title stays until Properties reads the
    // document's own name.
    EXPECT_EQ(ShownTitle(*window), "Quillmere - A title longer than thirty-one characters");
    EXPECT_EQ(SaveDialogStart(*window), dir_.path());

    Type(*window, "Three\r\n");
    Item(*window, "Save1")->trigger();  // no dialog this time
    EXPECT_EQ(saved(), lines("One\r\nTwo\r\nThree\r\n"));
    EXPECT_EQ(RecentFileCaptions(*window).front(), name);
    // Properties shows the name the document keeps: 31 characters.
    Item(*window, "Properties1")->trigger();
    // The limit falls after the space that follows "thirty-one": that space is the 31st character
    // and is kept.
    EXPECT_EQ(ShownTitle(*window), "Quillmere - A title longer than thirty-one ");
    EXPECT_TRUE(prompter_.Finished());

    // The saved document is the list's first entry: its caret is remembered there.
    Area(*window)->SetSelStart(3);
    Item(*window, "Close1")->trigger();
    EXPECT_EQ(window->AppSettings().MRUSlot(1).Position, 3);
  }
}

// The save fails after the user has chosen a name. The document must stay changed and unnamed, so
// that another try is possible and nothing typed is lost.
TEST_F(MainWindowTest, FailedSaveKeepsTheDocumentAndRestoresTheBars) {
  auto window = Start();
  prompter_.ExpectInput(QStringLiteral("Draft"));
  Item(*window, "New1")->trigger();
  Item(*window, "JvSpeedItem7")->trigger();  // corrector panel shown
  Type(*window, "words");
  // A folder below a regular file cannot be made, not even by root.
  MakeTextFile("plain");
  prompter_.ExpectSaveFile(Q(Path("plain/draft.pdb")));
  prompter_.ExpectError();
  Item(*window, "Save1")->trigger();
  EXPECT_EQ(prompter_.LastAsked().Caption, "Quillmere");
  EXPECT_TRUE(Area(*window)->Modified());
  EXPECT_EQ(Status(*window)->PanelText(0), "New Document");
  // The failing path, too, has to hide the progress bar and bring back the status bar and the
  // corrector panel, which was switched on above to be checked here.
  EXPECT_TRUE(Find<QProgressBar>(*window, "prProgress")->isHidden());
  EXPECT_FALSE(Status(*window)->isHidden());
  EXPECT_FALSE(Find<QTabWidget>(*window, "JvPCEdit")->isHidden());
  // A file enters the list after it has been written, so a failed save adds nothing.
  EXPECT_TRUE(RecentFileCaptions(*window).empty());
  Area(*window)->SetModified(false);
}

// If the damaged book stayed open, a later Save could write the placeholder line over it. The book
// is therefore closed, and its bytes are compared at the end.
TEST_F(MainWindowTest, UnreadableTextClosesTheBookSoThePlaceholderIsNeverSaved) {
  std::string bytes = ReadBytes(MakeBook("book.pdb"));
  // The first text record begins with a copy that reaches before the record's start.
  const size_t record = (static_cast<unsigned char>(bytes[86]) << 24) |
                        (static_cast<unsigned char>(bytes[87]) << 16) |
                        (static_cast<unsigned char>(bytes[88]) << 8) |
                        static_cast<unsigned char>(bytes[89]);
  // 0x80 0x40 is a copy code of the Doc compression. Its lower 14 bits are 0x0040: shifted right
  // by 3 they give a distance of 8, and the low 3 bits plus 3 give a length of 3. As the first
  // code of a record it has nothing to copy from.
  bytes[record] = '\x80';
  bytes[record + 1] = '\x40';
  WriteBytes(Path("book.pdb"), bytes);

  auto window = Start();
  // With edit mode already on, Save is disabled afterwards because no document is open, not
  // because of the mode.
  window->SetEditMode(true);
  prompter_.ExpectError();
  // Damaged text raises an exception, and RunCommand turns it into the error box. Paths that
  // cannot be opened are handled inside LoadDocument, which shows an ordinary message for them.
  RunCommand(prompter_, [&] { window->LoadDocument(Path("book.pdb"), 0); });
  // The error, and what a check of the book finds wrong with it.
  EXPECT_EQ(
      prompter_.LastAsked().Text,
      "Error reading Doc file.\noffset 110, record 2: error: text record 2 is damaged: a copy "
      "from 8 bytes back points before the start of the record's text (0 bytes decoded so "
      "far)");
  EXPECT_EQ(window->CurrentDoc(), nullptr);
  EXPECT_EQ(ShownTitle(*window), "Quillmere");
  EXPECT_FALSE(Item(*window, "Save1")->isEnabled());
  // Nor does the command itself write, were it run.
  Item(*window, "Save1")->setEnabled(true);
  // trigger() does nothing on a disabled action, which is why the item is switched on by hand: the
  // command itself must notice that no document is open.
  Item(*window, "Save1")->trigger();
  EXPECT_EQ(ReadBytes(Path("book.pdb")), bytes);
}

// The last character is compared with the full stop, 0x2E. "?" is 0x3F and gains one, while "!",
// ")" and the space lie below it and do not. 0xE9 counts as larger, so bytes are compared as
// unsigned; an empty text stays empty.
TEST_F(MainWindowTest, ErrorBoxTextGainsAFullStopAfterCharactersSortingAfterIt) {
  struct Case {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Disk full", "Disk full."},    {"Done.", "Done."}, {"Stop!", "Stop!"},
      {"(see above)", "(see above)"}, {"Why?", "Why?."},  {"Error 5", "Error 5."},
      {"caf\xE9", "caf\xE9."},        {"", ""},           {"ends in a space ", "ends in a space "}};
  for (const Case& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;

  // A command that fails leaves the window usable.
  auto window = Start();
  prompter_.ExpectError();
  // Stands in for a command that fails: the exception must end in the error box and not leave
  // RunCommand.
  RunCommand(prompter_, [] { throw qm::EInOutError("No space left on device"); });
  EXPECT_EQ(prompter_.LastAsked().Caption, "Quillmere");
  EXPECT_EQ(prompter_.LastAsked().Text, "No space left on device.");
  window->LoadDocument(MakeBook("book.pdb"), 0);
  EXPECT_EQ(Area(*window)->Text(), kBookTextUtf8);

  // A path that cannot be read says why and leaves the open document as it was.
  std::filesystem::create_directories(Path("folder.txt"));
  // A message, not an error box: the path is checked before the open document is given up, so the
  // book's text is still shown afterwards.
  prompter_.ExpectMessage();
  window->LoadDocument(Path("folder.txt"), 0);
  EXPECT_EQ(prompter_.LastAsked().Text,
            "Cannot open file \"" + Q(Path("folder.txt")) + "\": Is a directory");
  EXPECT_EQ(Area(*window)->Text(), kBookTextUtf8);
  Item(*window, "Close1")->trigger();
  EXPECT_EQ(window->CurrentDoc(), nullptr);
  EXPECT_EQ(Area(*window)->Text(), kNoDocument);
  EXPECT_EQ(ShownTitle(*window), "Quillmere");
}

// The states build on each other: the book is opened for the second one and stays open for the
// third, where only the mode changes.
TEST_F(MainWindowTest, CommandStateInTheThreeUsualStates) {
  auto window = Start();
  // Installing also depends on this setting, so it is set by hand; otherwise Install1 would not
  // follow the open document as the loop expects.
  window->AppSettings().DesktopInstalled = true;
  const std::string book = MakeBook("book.PDB");
  struct State {
    const char* name;
    bool open;
    bool edit;
  } states[] = {
      {"nothing open", false, false}, {"read mode", true, false}, {"edit mode", true, true}};
  for (const State& s : states) {
    SCOPED_TRACE(s.name);
    if (s.open && !window->CurrentDoc()) window->LoadDocument(book, 0);
    window->SetEditMode(s.edit);
    // Dropping the menu down makes the window work out its items' states again before they are
    // read.
    DropDown(*window, "File1");
    // These follow the open document alone and are available in read mode as well.
    for (QAction* item :
         {Item(*window, "Close1"), Item(*window, "SaveAs1"), Item(*window, "Print1"),
          Item(*window, "Properties1"), Item(*window, "Add1"), Item(*window, "WordWrap1"),
          Item(*window, "EditMode1"), Item(*window, "mnuInc"), Item(*window, "mnuDec"),
          Item(*window, "mnuInverse"), Item(*window, "JvSpeedItem4"), Item(*window, "JvSpeedItem5"),
          Item(*window, "JvSpeedItem6"), Item(*window, "JvSpeedItem8"),
          Item(*window, "Install1")}) {
      EXPECT_EQ(item->isEnabled(), s.open) << item->objectName().toStdString();
    }
    // These change or store text, so they need edit mode on top of an open document.
    for (QAction* item :
         {Item(*window, "Save1"), Item(*window, "JvSpeedItem3"), Item(*window, "JvSpeedItem7")}) {
      EXPECT_EQ(item->isEnabled(), s.edit) << item->objectName().toStdString();
    }
    EXPECT_EQ(Find<QTabWidget>(*window, "JvPCEdit")->isEnabled(), s.edit);
    // The Insert menu is hidden outside edit mode, not greyed.
    EXPECT_EQ(Find<QMenu>(*window, "mnuInsert")->menuAction()->isVisible(), s.edit);
    EXPECT_EQ(Area(*window)->isReadOnly(), !s.edit);
    EXPECT_EQ(Status(*window)->PanelText(1), !s.open ? "" : s.edit ? "Edit" : "Read");
    // Never touched by the refresh.
    for (QAction* item : {Item(*window, "New1"), Item(*window, "Open1"), Item(*window, "Find1"),
                          Item(*window, "Findnext1"), Item(*window, "Font1"),
                          Item(*window, "About1"), Item(*window, "JvSpeedItem1")}) {
      EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    }
  }

  // Install wants a saved e-book without unsaved changes.
  Type(*window, "x");
  // The book is still open in edit mode from the last state; one typed character makes it differ
  // from its file.
  DropDown(*window, "File1");
  EXPECT_FALSE(Item(*window, "Install1")->isEnabled());
  // Saving as text removes the unsaved changes, so what keeps Install off from here on is that the
  // document is no longer an e-book.
  prompter_.ExpectSaveFile(Q(Path("book.txt")));
  Item(*window, "SaveAs1")->trigger();
  DropDown(*window, "File1");
  EXPECT_FALSE(Item(*window, "Install1")->isEnabled());
}

// Two runs share one settings file. The first fills the list and leaves carets at known places;
// the second must find the order and the places again.
TEST_F(MainWindowTest, RecentFilesOrderAndPositionsSurviveARestart) {
  for (const char* name : {"A.pdb", "B.pdb", "C.pdb", "D.pdb", "E.pdb"}) MakeBook(name);
  {
    auto window = Start();
    const auto open = [&](const char* name) { window->LoadDocument(Path(name), 0); };
    open("A.pdb");
    open("B.pdb");
    open("C.pdb");
    EXPECT_EQ(RecentFileCaptions(*window), (std::vector<std::string>{"C.pdb", "B.pdb", "A.pdb"}));
    open("D.pdb");
    open("E.pdb");
    // The list has four slots: the fifth book, E, pushes out A, the oldest.
    EXPECT_EQ(RecentFileCaptions(*window),
              (std::vector<std::string>{"E.pdb", "D.pdb", "C.pdb", "B.pdb"}));

    // Positions count every line end as CR LF: 10 is the end of "First line", 12 the start
    // of the next line.
    Area(*window)->SetSelStart(12);
    open("D.pdb");  // closes E, remembering its caret
    Area(*window)->SetSelStart(10);
    // D was already listed, so opening it again leaves the order alone: E stays in front although
    // D is the open document.
    EXPECT_EQ(RecentFileCaptions(*window),
              (std::vector<std::string>{"E.pdb", "D.pdb", "C.pdb", "B.pdb"}));

    // Geometry and word wrap are stored at exit; a font chosen for this run is not.
    window->move(40, 30);
    window->resize(600, 500);
    Item(*window, "WordWrap1")->trigger();
    prompter_.ExpectFont(TFontChoice{QFont(QStringLiteral("Courier"), 20), QColor(Qt::red)});
    Item(*window, "Font1")->trigger();
    EXPECT_EQ(Area(*window)->font().pointSize(), 20);
    // Closing stores the list and the geometry, and also the caret of D, which is still open at
    // 10.
    EXPECT_TRUE(window->close());
  }
  ASSERT_TRUE(std::filesystem::exists(IniFile()));
  // C is removed between the runs; its entry is expected to stay and to fail only when chosen.
  std::filesystem::remove(Path("C.pdb"));

  auto window = Start();
  EXPECT_EQ(RecentFileCaptions(*window),
            (std::vector<std::string>{"E.pdb", "D.pdb", "C.pdb", "B.pdb"}));
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(40, 30));
  EXPECT_FALSE(Item(*window, "WordWrap1")->isChecked());
  // The system font is back, so the 20 point font of the first run was not stored.
  EXPECT_EQ(Area(*window)->font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont));

  const QList<QAction*> items = Find<QMenu>(*window, "File1")->actions();
  // The recent files come right after the separator: +1 is E in slot 1 and +3 is C in slot 3.
  const qsizetype separator = items.indexOf(Item(*window, "MRUSeparator"));
  items[separator + 1]->trigger();  // E, at its remembered place
  EXPECT_EQ(ShownTitle(*window), "Quillmere - Sample Book");
  EXPECT_EQ(Status(*window)->PanelText(0), Q(Path("E.pdb")));
  EXPECT_EQ(Area(*window)->SelStart(), 12);

  // From the Open dialog as well, the remembered place is taken.
  prompter_.ExpectOpenFile(Q(Path("D.pdb")));
  Item(*window, "Open1")->trigger();
  EXPECT_EQ(Area(*window)->SelStart(), 10);

  // An entry whose file is gone says so and stays.
  prompter_.ExpectMessage();
  items[separator + 3]->trigger();
  EXPECT_EQ(prompter_.LastAsked().Text,
            "Cannot open file \"" + Q(Path("C.pdb")) + "\": No such file or directory");
  // The missing file is noticed before D is closed, so D stays open.
  EXPECT_EQ(Status(*window)->PanelText(0), Q(Path("D.pdb")));
  EXPECT_EQ(RecentFileCaptions(*window).size(), 4u);

  // Save As to a new name enters it at the top with position 0; the old name moves down.
  prompter_.ExpectSaveFile(Q(Path("F.pdb")));
  Item(*window, "SaveAs1")->trigger();
  EXPECT_EQ(RecentFileCaptions(*window),
            (std::vector<std::string>{"F.pdb", "E.pdb", "D.pdb", "C.pdb"}));
  EXPECT_EQ(window->AppSettings().MRUSlot(1).Position, 0);
  // F pushes the others down by one: D moves from slot 2 to slot 3 and takes its position 10
  // along, and B drops out of the four.
  EXPECT_EQ(window->AppSettings().MRUSlot(3).Position, 10);
}

// Both windows read the settings at start, before either has written them. The one that closes
// last must merge what the other stored meanwhile instead of overwriting it.
TEST_F(MainWindowTest, TwoCopiesRunningMergeTheirRecentFilesAtExit) {
  for (const char* name : {"A.pdb", "B.pdb", "C.pdb", "D.pdb", "E.pdb"}) MakeBook(name);
  {
    auto first = Start();
    auto second = Start();
    first->LoadDocument(Path("A.pdb"), 0);
    first->LoadDocument(Path("B.pdb"), 0);
    Area(*first)->SetSelStart(10);
    second->LoadDocument(Path("C.pdb"), 0);
    Area(*second)->SetSelStart(12);
    // The second window writes C with position 12; the first then puts its own B and A in front of
    // it.
    EXPECT_TRUE(second->close());
    EXPECT_TRUE(first->close());
  }
  {
    // This copy's entries first, then the other's; positions go with their files.
    auto window = Start();
    EXPECT_EQ(RecentFileCaptions(*window), (std::vector<std::string>{"B.pdb", "A.pdb", "C.pdb"}));
    EXPECT_EQ(window->AppSettings().MRUSlot(1).Position, 10);
    EXPECT_EQ(window->AppSettings().MRUSlot(3).Position, 12);
    EXPECT_TRUE(window->close());
  }
  {
    // Four slots: the other copy's entries fill what this one leaves free.
    auto first = Start();
    auto second = Start();
    second->LoadDocument(Path("D.pdb"), 0);
    second->LoadDocument(Path("E.pdb"), 0);
    first->LoadDocument(Path("C.pdb"), 0);  // already listed: keeps its place
    // Both windows began with B, A, C. The second one stores E, D, B, A, and the first keeps its
    // own three, so one slot is left: it goes to E, the newest of the other's entries, and D finds
    // no room.
    EXPECT_TRUE(second->close());
    EXPECT_TRUE(first->close());
  }
  auto window = Start();
  EXPECT_EQ(RecentFileCaptions(*window),
            (std::vector<std::string>{"B.pdb", "A.pdb", "C.pdb", "E.pdb"}));
  // C was opened again with 0 passed as its position, and the remembered 12 still survives.
  EXPECT_EQ(window->AppSettings().MRUSlot(3).Position, 12);
}

TEST_F(MainWindowTest, StatusBarPanelsAndClickToggleEditMode) {
  auto window = Start();
  Status(*window)->resize(1000, Status(*window)->height());
  // At a width of 1000 the mode panel covers the right 150 pixels. Clicks at 900 hit it, while one
  // at exactly 850 still counts for the file name panel.
  EXPECT_EQ(Status(*window)->PanelWidth(0), 850);
  EXPECT_EQ(Status(*window)->PanelWidth(1), 150);

  const auto click = [&](int x) {
    QTest::mouseClick(Status(*window), Qt::LeftButton, Qt::NoModifier, QPoint(x, 5));
  };
  // Without a document there is no mode to switch; had this click counted, the book opened next
  // would start in "Edit" instead of "Read".
  click(900);  // nothing open: nothing happens
  window->LoadDocument(MakeBook("book.pdb"), 0);
  EXPECT_EQ(Status(*window)->PanelText(1), "Read");
  click(900);
  EXPECT_EQ(Status(*window)->PanelText(1), "Edit");
  click(900);
  EXPECT_EQ(Status(*window)->PanelText(1), "Read");
  click(850);  // still panel 0
  EXPECT_EQ(Status(*window)->PanelText(1), "Read");
}

// The dropped list starts with a web address, which is skipped; the first local file is opened and
// the one after it ignored.
TEST_F(MainWindowTest, DropOnTheTextAreaOpensTheFirstFileOnly) {
  auto window = Start();
  window->LoadDocument(MakeBook("first.pdb", "First"), 0);
  // In edit mode the text area could take a drop as text, so this is the state in which opening
  // and pasting can be told apart.
  window->SetEditMode(true);
  QMimeData drop;
  drop.setUrls({QUrl(QStringLiteral("https://example.org/remote.pdb")),
                QUrl::fromLocalFile(Q(MakeBook("second.pdb", "Second"))),
                QUrl::fromLocalFile(Q(MakeBook("third.pdb", "Third")))});
  // A scrolling widget receives its mouse and drag events on the viewport, so they are sent there
  // and not to the area itself.
  QWidget* target = Area(*window)->viewport();
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &drop, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent event(QPointF(5, 5), Qt::CopyAction, &drop, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
  EXPECT_EQ(ShownTitle(*window), "Quillmere - Second");
  // Opened, not pasted in as text.
  EXPECT_EQ(Area(*window)->Text(), kBookTextUtf8);
}

TEST_F(MainWindowTest, ShortcutsRunTheirMenuRuleFirstAndNeverADisabledItem) {
  auto window = Start();
  // Shortcuts reach the window's actions only if the window is active and the key goes to a widget
  // inside it; offscreen both have to be arranged by hand.
  QApplication::setActiveWindow(window.get());
  Area(*window)->setFocus();
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  const auto press = [&](QKeyCombination key) {
    QTest::keyClick(Area(*window), key.key(), key.keyboardModifiers());
  };

  // Nothing open: F5, F11 and Ctrl+F12 have disabled items and change nothing.
  const QFont font = Area(*window)->font();
  // These keys stand for edit mode, a larger font and inverse colours; the font is compared
  // afterwards, and the mode when the book opens as "Read".
  press(Qt::Key_F5);
  press(Qt::Key_F11);
  press(Qt::CTRL | Qt::Key_F12);
  EXPECT_EQ(Area(*window)->font(), font);

  window->LoadDocument(MakeBook("book.pdb"), 0);
  EXPECT_EQ(Status(*window)->PanelText(1), "Read");
  // Read mode: Ctrl+V's item is disabled by the Edit menu's rule, and the key is used up.
  press(Qt::CTRL | Qt::Key_V);
  EXPECT_EQ(Area(*window)->Text(), kBookTextUtf8);
  // F8 reaches Splitter although the Insert menu is hidden: the item itself stays enabled.
  QSignalSpy splitter(Item(*window, "mnuSplitter"), &QAction::triggered);
  press(Qt::Key_F8);
  EXPECT_FALSE(Find<QMenu>(*window, "mnuInsert")->menuAction()->isVisible());
  EXPECT_EQ(splitter.count(), 1);

  press(Qt::Key_F5);
  EXPECT_EQ(Status(*window)->PanelText(1), "Edit");
  // Cut was disabled when the Edit menu last looked (no selection); the key looks again.
  DropDown(*window, "Edit1");
  Area(*window)->SetSelStart(0);
  Area(*window)->SetSelLength(6);  // "First "
  press(Qt::CTRL | Qt::Key_X);
  EXPECT_EQ(QApplication::clipboard()->text(), "First ");
  press(Qt::CTRL | Qt::Key_V);
  press(Qt::CTRL | Qt::Key_V);
  // "First " was cut once and pasted twice, which gives "First First line": 6 + 6 + 4 characters,
  // the 16 compared here.
  EXPECT_EQ(Area(*window)->Text().substr(0, 16), "First First line");
  EXPECT_TRUE(Area(*window)->Modified());

  // Font size stays within 8 and 64 points; a size below 8 may still grow.
  const auto size = [&] { return Area(*window)->font().pointSize(); };
  // From 8 to 64 there are 56 steps, so 70 presses reach the limit and then press against it.
  for (int i = 0; i < 70; ++i) press(Qt::Key_F11);
  EXPECT_EQ(size(), 64);
  for (int i = 0; i < 70; ++i) press(Qt::Key_F12);
  EXPECT_EQ(size(), 8);
  // The font dialog is not bound by the limits. At 7 points the shrinking key must neither go
  // lower nor jump up to 8, and the growing key reaches 8.
  prompter_.ExpectFont(TFontChoice{QFont(Area(*window)->font().family(), 7), QColor(Qt::black)});
  Item(*window, "Font1")->trigger();
  press(Qt::Key_F12);
  EXPECT_EQ(size(), 7);
  press(Qt::Key_F11);
  EXPECT_EQ(size(), 8);

  // Inverse colors swaps text and background; twice restores both.
  const QColor text = Area(*window)->TextColor();
  const QColor background = Area(*window)->BackgroundColor();
  press(Qt::CTRL | Qt::Key_F12);
  EXPECT_EQ(Area(*window)->TextColor(), background);
  EXPECT_EQ(Area(*window)->BackgroundColor(), text);
  press(Qt::CTRL | Qt::Key_F12);
  EXPECT_EQ(Area(*window)->TextColor(), text);
  Area(*window)->SetModified(false);
}

// The placeholder line is ordinary text of the area, so it can be selected and copied, but not cut
// or replaced.
TEST_F(MainWindowTest, CopyWithNothingOpenTakesThePlaceholderLine) {
  auto window = Start();
  Item(*window, "SelectAll1")->trigger();
  DropDown(*window, "Edit1");
  EXPECT_TRUE(Item(*window, "Copy1")->isEnabled());
  EXPECT_FALSE(Item(*window, "Cut1")->isEnabled());
  EXPECT_FALSE(Item(*window, "Paste1")->isEnabled());
  Item(*window, "Copy1")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "No document loaded\n");
}

// Three books that lose their formatting are opened in one window, and a single warning is
// scripted for the first.
TEST_F(MainWindowTest, PeanutNoteIsShownOncePerRun) {
  // A Peanut Press book: a Doc book's text records masked, its header counting itself too.
  std::string bytes = ReadBytes(MakeBook("peanut.pdb"));
  // Type and creator are the 8 bytes at offset 60 of the database header; they decide how the book
  // is read.
  bytes.replace(60, 8, "PNRDPPRS");
  // Reads a record's place in the file: four bytes, high byte first. The casts keep bytes above
  // 127 from turning negative.
  const auto offset = [&](size_t at) {
    size_t value = 0;
    for (size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[i]);
    return value;
  };
  // The record list starts at offset 78 with 8 bytes for each entry, so 78 leads to the header
  // record and 86 to the first text record.
  const size_t header = offset(78), text = offset(86);
  // Bytes 8 and 9 of the header record count the text records, high byte first. Adding one to the
  // low byte makes the count include the header.
  bytes[header + 9] = static_cast<char>(bytes[header + 9] + 1);
  // The mask runs from the first text record to the end of the file and leaves the header record
  // readable.
  for (size_t i = text; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0xA5);
  WriteBytes(Path("peanut.pdb"), bytes);
  auto window = Start();
  prompter_.ExpectWarning();
  window->LoadDocument(Path("peanut.pdb"), 0);
  EXPECT_EQ(prompter_.LastAsked().Text, "Note: All formatting is removed from Peanut documents.");
  Item(*window, "Close1")->trigger();
  window->LoadDocument(Path("peanut.pdb"), 0);
  // An eReader book drops its formatting too, and the note has been given.
  Item(*window, "Close1")->trigger();
  window->LoadDocument(std::string(QM_SOURCE_DIR) + "/tests/fixtures/books/ereader-zlib.pdb", 0);
  EXPECT_TRUE(prompter_.Finished());
}

// Mobipocket has a note of its own, given once in a run as well: the second book opens without a
// scripted warning.
TEST_F(MainWindowTest, AMobipocketBookOpensAsItsTextUnderItsTitle) {
  auto window = Start();
  prompter_.ExpectWarning();
  window->LoadDocument(std::string(QM_SOURCE_DIR) + "/tests/fixtures/books/mobi.mobi", 0);
  EXPECT_EQ(prompter_.LastAsked().Text,
            "Note: All formatting and images are removed from Mobipocket books.");
  EXPECT_EQ(ShownTitle(*window), "Quillmere - The First Book");
  EXPECT_EQ(Area(*window)->Text().substr(0, 9), "Genesis\r\n");
  // A book that only a Cyrillic code page holds is read in it.
  Item(*window, "Close1")->trigger();
  window->LoadDocument(std::string(QM_SOURCE_DIR) + "/tests/fixtures/books/mobi-cyrillic.mobi", 0);
  EXPECT_EQ(ShownTitle(*window), "Quillmere - Бытие");
  // The length is taken from the string because Text() is UTF-8: seven Cyrillic letters are 14
  // bytes.
  EXPECT_EQ(Area(*window)->Text().substr(0, std::string("Вначале").size()), "Вначале");
  EXPECT_TRUE(prompter_.Finished());
}

TEST_F(MainWindowTest, ToolButtonsRunTheCommandsOfTheirMenuItems) {
  auto window = Start();
  // An empty answer stands for Cancel, and no document is made from it.
  prompter_.ExpectInput(std::nullopt);
  Item(*window, "JvSpeedItem1")->trigger();  // New asks for the title
  EXPECT_EQ(prompter_.LastAsked().Caption, "Enter Doc Title");
  prompter_.ExpectOpenFile(std::nullopt);
  Item(*window, "JvSpeedItem2")->trigger();
  EXPECT_EQ(prompter_.LastAsked().Kind, TQuestionKind::OpenFile);

  prompter_.ExpectInput(QStringLiteral("Draft"));
  Item(*window, "New1")->trigger();
  // The new document has no file yet, so the Save button has to ask for a name; cancelling leaves
  // it unsaved.
  prompter_.ExpectSaveFile(std::nullopt);
  Item(*window, "JvSpeedItem3")->trigger();
  EXPECT_EQ(prompter_.LastAsked().FileRequest.Filter,
            "Doc file (*.PDB, *.PRC) (*.[pP][dD][bB] *.[pP][rR][cC]);;"
            "Text file (*.TXT) (*.[tT][xX][tT]);;All files (*)");
  // The button switches the corrector panel on and, pressed again, off. It works only in edit
  // mode, which the new document has turned on.
  Item(*window, "JvSpeedItem7")->trigger();
  EXPECT_FALSE(Find<QTabWidget>(*window, "JvPCEdit")->isHidden());
  Item(*window, "JvSpeedItem7")->trigger();
  EXPECT_TRUE(Find<QTabWidget>(*window, "JvPCEdit")->isHidden());
}

// The settings dialog is replaced by a function that changes the settings and returns true for OK
// or false for Cancel, so that the step from stored values to shown ones is tested alone.
TEST_F(MainWindowTest, SettingsDialogOkAppliesTheStoredFontAndColours) {
  const QPalette desktop = QGuiApplication::palette();
  struct Case {
    // A stored colour has blue in its high byte: 0x00804020 is blue 0x80, green 0x40 and red 0x20.
    // System colours are looked up in the desktop's palette, and an unknown number becomes black.
    qm::TColor stored;
    QColor shown;
  } cases[] = {
      {0x000000FF, QColor(255, 0, 0)},  // 0x00BBGGRR
      {0x00804020, QColor(0x20, 0x40, 0x80)},
      {qm::clWindow, desktop.color(QPalette::Active, QPalette::Base)},
      {qm::clWindowText, desktop.color(QPalette::Active, QPalette::Text)},
      {qm::SystemColor(13), desktop.color(QPalette::Active, QPalette::Highlight)},
      {qm::SystemColor(99), QColor(Qt::black)},  // no such system colour
  };
  auto window = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The hooks are set anew in each round, as the function refers to that round's colour.
    TDialogHooks hooks;
    hooks.ShowSettings = [&](qm::TSettings& settings) {
      settings.Font.Size = 14;
      settings.Font.Style.Bold = true;
      settings.Font.Color = c.stored;
      settings.BackgroundColor = c.stored;
      return true;
    };
    window->SetDialogHooks(hooks);
    Item(*window, "Settings1")->trigger();
    EXPECT_EQ(Area(*window)->font().pointSize(), 14);
    EXPECT_TRUE(Area(*window)->font().bold());
    EXPECT_EQ(Area(*window)->TextColor(), c.shown);
    EXPECT_EQ(Area(*window)->BackgroundColor(), c.shown);
  }
  // Cancel changes nothing.
  TDialogHooks cancelling;
  // The settings it receives are changed although it returns false; the window must not take that
  // size over, so 14 stays.
  cancelling.ShowSettings = [](qm::TSettings& settings) {
    settings.Font.Size = 30;
    return false;
  };
  window->SetDialogHooks(cancelling);
  Item(*window, "Settings1")->trigger();
  EXPECT_EQ(Area(*window)->font().pointSize(), 14);
}

// Order matters: the last answer is Yes, which makes other.pdb the document's file, and the link
// at the end relies on that.
TEST_F(MainWindowTest, SaveAsOffersTheCurrentNameAndAsksBeforeReplacingAnotherFile) {
  const std::string other = MakeBook("other.pdb", "Other");
  const std::string other_bytes = ReadBytes(other);
  auto window = Start();
  window->LoadDocument(MakeBook("book.pdb"), 0);

  struct Case {
    TConfirmAnswer answer;
    bool replaced;
  } cases[] = {
      {TConfirmAnswer::No, false}, {TConfirmAnswer::Cancel, false}, {TConfirmAnswer::Yes, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    // Asked() keeps the questions of earlier rounds too, so this round's are counted from here:
    // the dialog first, the replace question after it.
    const size_t first = prompter_.Asked().size();
    prompter_.ExpectSaveFile(Q(other));
    prompter_.ExpectConfirm(c.answer);
    // No goes back to the dialog, which the user then cancels.
    if (c.answer == TConfirmAnswer::No) prompter_.ExpectSaveFile(std::nullopt);
    Item(*window, "SaveAs1")->trigger();
    EXPECT_EQ(prompter_.Asked()[first].FileRequest.FileName, "book.pdb");
    EXPECT_EQ(prompter_.Asked()[first + 1].Text,
              "other.pdb already exists.\nDo you want to replace it?");
    EXPECT_EQ(ReadBytes(other) != other_bytes, c.replaced);
    // The document takes the new name only when the file was really written.
    EXPECT_EQ(Status(*window)->PanelText(0), Q(c.replaced ? other : Path("book.pdb")));
  }
  // The document's own file is saved without a question, through any of its names.
  std::filesystem::create_symlink(other, Path("link.pdb"));
  // The link leads to the file that is already the document's own, so no question is scripted:
  // files are compared by what they are, not by how the path is spelt.
  prompter_.ExpectSaveFile(Q(Path("link.pdb")));
  Item(*window, "SaveAs1")->trigger();
  EXPECT_TRUE(prompter_.Finished());
}

// Unlike the failed first save of a new document, there is an old name to fall back on, and it
// must still be in force for the next Save.
TEST_F(MainWindowTest, AFailedSaveAsLeavesNameTitleStatusAndListAsTheyWere) {
  const std::string book = MakeBook("book.pdb");
  auto window = Start();
  window->LoadDocument(book, 0);
  window->SetEditMode(true);
  Type(*window, "More.\r\n");
  // A folder below a regular file cannot be made, not even by root.
  MakeTextFile("plain");
  prompter_.ExpectSaveFile(Q(Path("plain/copy.pdb")));
  prompter_.ExpectError();
  Item(*window, "SaveAs1")->trigger();
  EXPECT_EQ(window->CurrentDoc()->FileName, book);
  // The star marks unsaved changes, which the failed save must not clear.
  EXPECT_EQ(ShownTitle(*window), "Quillmere - Sample Book*");
  EXPECT_EQ(Status(*window)->PanelText(0), Q(book));
  EXPECT_EQ(RecentFileCaptions(*window), std::vector<std::string>{"book.pdb"});
  // The next Save writes the book's own file, without a question.
  Item(*window, "Save1")->trigger();
  EXPECT_TRUE(prompter_.Finished());
  EXPECT_EQ(qm::TDocFile::CreateFromFile(book)->ReadText(), std::string(kBookText) + "More.\r\n");
  EXPECT_FALSE(Area(*window)->Modified());
}

TEST_F(MainWindowTest, SaveOfATextFileProposesItselfAndWritesItBackAsItWas) {
  std::filesystem::create_directories(Path("texts"));
  struct Case {
    const char* name;
    // The cases are Windows-1252 with CR LF, UTF-8 with LF, and UTF-8 with a byte order mark and
    // CR alone, so that neither encoding nor line ends can come from a fixed choice.
    std::string bytes;  // its encoding and line ends are kept
  } cases[] = {{"notes.txt", "caf\xE9\r\nline\r\n"},
               {"README", "caf\xC3\xA9\nline\n"},
               {"notes.md", "\xEF\xBB\xBF# caf\xC3\xA9\rline\r"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = MakeTextFile(std::string("texts/") + c.name, c.bytes);
    auto window = Start();
    window->LoadDocument(path, 0);
    Area(*window)->SetSelStart(0);
    // Inserting at the very start shows that the byte order mark is kept apart from the text and
    // does not end up behind the new words.
    Area(*window)->SetSelText("New ");
    // The dialog proposes the file itself; Enter and Yes write it back.
    prompter_.ExpectSaveFile(Q(path), 1);
    prompter_.ExpectConfirm(TConfirmAnswer::Yes);
    Item(*window, "Save1")->trigger();
    // The last question is the one about replacing, so the dialog's request is the one before it.
    const TFileDialogRequest& asked = prompter_.Asked()[prompter_.Asked().size() - 2].FileRequest;
    EXPECT_EQ(asked.InitialDir, Q(Path("texts")));
    EXPECT_EQ(asked.FileName, c.name);
    EXPECT_EQ(asked.FilterIndex, 1);
    // A byte order mark is three bytes; the expected file has it first, then the new words, then
    // the old text.
    const size_t bom = c.bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    EXPECT_EQ(ReadBytes(path), c.bytes.substr(0, bom) + "New " + c.bytes.substr(bom));
    EXPECT_EQ(Status(*window)->PanelText(0), Q(path));
    // Written back, it is the document's file: the next Save asks nothing.
    Type(*window, "end");
    Item(*window, "Save1")->trigger();
    EXPECT_TRUE(ReadBytes(path).ends_with("end"));
    EXPECT_TRUE(prompter_.Finished());
  }
}

// Five questions are asked by one Save: dialogs at 0, 2 and 4 with replace questions at 1 and 3.
// Files refused with No must keep their content.
TEST_F(MainWindowTest, NoAtTheReplaceQuestionAsksForAnotherName) {
  const std::string notes = MakeTextFile("notes.txt", "one\n");
  const std::string other = MakeTextFile("other.txt", "other\n");
  auto window = Start();
  window->LoadDocument(notes, 0);
  Type(*window, "two\n");
  prompter_.ExpectSaveFile(Q(notes), 1);
  prompter_.ExpectConfirm(TConfirmAnswer::No);
  prompter_.ExpectSaveFile(Q(other), 1);
  prompter_.ExpectConfirm(TConfirmAnswer::No);
  prompter_.ExpectSaveFile(Q(Path("third.txt")), 1);
  Item(*window, "Save1")->trigger();
  // The dialog comes back where the user was, with the name they had chosen.
  EXPECT_EQ(prompter_.Asked()[2].FileRequest.FileName, "notes.txt");
  EXPECT_EQ(prompter_.Asked()[4].FileRequest.FileName, "other.txt");
  EXPECT_EQ(ReadBytes(notes), "one\n");
  EXPECT_EQ(ReadBytes(other), "other\n");
  EXPECT_EQ(ReadBytes(Path("third.txt")), "one\ntwo\n");

  // Cancel at the question saves nothing and asks no more.
  Type(*window, "three\n");
  prompter_.ExpectSaveFile(Q(notes), 1);
  // third.txt is the document's file by now, so notes.txt counts as another file and is asked
  // about again. Cancel leaves the whole command, while No would return to the dialog.
  prompter_.ExpectConfirm(TConfirmAnswer::Cancel);
  Item(*window, "SaveAs1")->trigger();
  EXPECT_EQ(ReadBytes(notes), "one\n");
  EXPECT_TRUE(Area(*window)->Modified());
  Area(*window)->SetModified(false);
}

TEST_F(MainWindowTest, ANameWithoutExtensionTakesTheChosenKinds) {
  struct Case {
    // The index of the chosen file kind: 0 is a Doc file, 1 a text file and 2 all files, which
    // gives the e-book's extension.
    int filter;
    const char* written;
  } cases[] = {{0, "draft.pdb"}, {1, "draft.txt"}, {2, "draft.pdb"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    // The first and the last case write the same file. Without removing it the last one would meet
    // a replace question that is not scripted.
    std::filesystem::remove(Path(c.written));
    auto window = Start();
    prompter_.ExpectInput(QStringLiteral("Draft"));
    Item(*window, "New1")->trigger();
    Type(*window, "words\r\n");
    prompter_.ExpectSaveFile(Q(Path("draft")), c.filter);
    Item(*window, "JvSpeedItem3")->trigger();
    // The name exactly as typed must not be written: the extension is added before the file is
    // created.
    EXPECT_FALSE(std::filesystem::exists(Path("draft")));
    EXPECT_EQ(Status(*window)->PanelText(0), Q(Path(c.written)));
    if (std::string_view(c.written).ends_with(".txt")) {
      EXPECT_EQ(ReadBytes(Path(c.written)), "words\n");
    } else {
      EXPECT_EQ(qm::TDocFile::CreateFromFile(Path(c.written))->ReadText(), "words\r\n");
    }
  }
}

// The guide behaves unlike other books in three ways: it opens in read mode whatever the mode was,
// it is not listed, and saving may not replace it.
TEST_F(MainWindowTest, TheUserGuideIsReadOnlyAndOutsideTheRecentFiles) {
  std::filesystem::create_directories(Path("share"));
  const std::string guide = MakeBook("share/user-guide.pdb", "Quillmere User Guide");
  const std::string shipped = ReadBytes(guide);
  const std::string book = MakeBook("book.pdb");
  auto window = Start();
  window->LoadDocument(book, 0);
  window->SetEditMode(true);
  // Opening the guide closes this book and stores the caret, which slot 1 must then show.
  Area(*window)->SetSelStart(7);

  Item(*window, "UserGuide1")->trigger();
  EXPECT_EQ(ShownTitle(*window), "Quillmere - Quillmere User Guide");
  EXPECT_EQ(Status(*window)->PanelText(1), "Read");
  EXPECT_TRUE(Area(*window)->isReadOnly());
  EXPECT_EQ(RecentFileCaptions(*window), std::vector<std::string>{"book.pdb"});
  EXPECT_EQ(window->AppSettings().MRUSlot(1).Position, 7);
  // No reading position is kept for it.
  Area(*window)->SetSelStart(12);
  Item(*window, "Close1")->trigger();
  // Slot 1 belongs to the book, so a caret stored for the guide by mistake could end up there as
  // 12.
  EXPECT_EQ(window->AppSettings().MRUSlot(1).Position, 7);
  Item(*window, "UserGuide1")->trigger();
  EXPECT_EQ(Area(*window)->SelStart(), 0);

  // Edit mode can be switched on, but Save asks for another name.
  Item(*window, "EditMode1")->trigger();
  EXPECT_EQ(Status(*window)->PanelText(1), "Edit");
  Type(*window, "My notes.\r\n");
  prompter_.ExpectSaveFile(std::nullopt);
  Item(*window, "Save1")->trigger();
  EXPECT_EQ(prompter_.LastAsked().FileRequest.FileName, "user-guide.pdb");
  // Its own name is refused, however it is reached, and the dialog comes back.
  prompter_.ExpectSaveFile(Q(guide));
  prompter_.ExpectMessage();
  prompter_.ExpectSaveFile(Q(Path("my-guide.pdb")));
  Item(*window, "Save1")->trigger();
  // The refusal lies between two dialogs and is therefore the last question but one.
  EXPECT_EQ(prompter_.Asked()[prompter_.Asked().size() - 2].Text,
            "The user guide cannot be replaced: please choose another name.");
  EXPECT_EQ(ReadBytes(guide), shipped);
  EXPECT_EQ(qm::TDocFile::CreateFromFile(Path("my-guide.pdb"))->ReadText(),
            std::string(kBookText) + "My notes.\r\n");
  // The copy is an ordinary book.
  EXPECT_EQ(RecentFileCaptions(*window), (std::vector<std::string>{"my-guide.pdb", "book.pdb"}));
  // Edit mode is still on and the copy has its own path, so this save needs no dialog.
  Type(*window, "More.\r\n");
  Item(*window, "Save1")->trigger();
  EXPECT_TRUE(prompter_.Finished());
}

// Text files as Linux writes them: a UTF-8 file shows its characters and is saved as it was read;
// a book saved as a text file is a new one, UTF-8 with LF.
TEST_F(MainWindowTest, TextFilesKeepTheirEncodingAndABookSavedAsTextIsUtf8WithLF) {
  auto window = Start();
  const std::string utf8 =
      "\xef\xbb\xbf"
      "caf\xc3\xa9 na\xc3\xafve \xc3\x86r\xc3\xb8\r\n";
  window->LoadDocument(MakeTextFile("notes.txt", utf8), 0);
  // toPlainText() is Qt's own text with LF between lines, while Text() gives line ends as CR LF.
  EXPECT_EQ(Area(*window)->toPlainText(), QString::fromUtf16(u"café naïve Ærø\n"));
  prompter_.ExpectSaveFile(Q(Path("saved.txt")));
  Item(*window, "Save1")->trigger();
  // The byte order mark and the CR LF line ends are kept even under a new name, because the
  // document is still the text file that was read.
  EXPECT_EQ(ReadBytes(Path("saved.txt")), utf8);

  window->LoadDocument(MakeBook("book.pdb"), 0);
  prompter_.ExpectSaveFile(Q(Path("book.txt")));
  Item(*window, "SaveAs1")->trigger();
  // The book's byte 0xE9 becomes the two bytes of UTF-8, and each CR LF becomes LF.
  EXPECT_EQ(ReadBytes(Path("book.txt")), "First line\nSecond line, caf\xc3\xa9\nThird\n");
}

TEST_F(MainWindowTest, LinuxKeysUndoRedoAndTheUserGuide) {
  auto window = Start();
  QApplication::setActiveWindow(window.get());
  Area(*window)->setFocus();
  const auto press = [&](QKeyCombination key) {
    QTest::keyClick(Area(*window), key.key(), key.keyboardModifiers());
  };
  window->LoadDocument(MakeTextFile("notes.txt", "one\r\n"), 0);
  Type(*window, "two");
  press(Qt::CTRL | Qt::Key_Z);
  // One undo takes back the whole typed word, not its last letter alone.
  EXPECT_EQ(Area(*window)->Text(), "one\r\n");
  press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
  EXPECT_EQ(Area(*window)->Text(), "one\r\ntwo");
  // The opened text file is not the document's own file until it is saved, so Ctrl+S asks for a
  // name here.
  prompter_.ExpectSaveFile(Q(Path("saved.txt")));
  press(Qt::CTRL | Qt::Key_S);
  EXPECT_EQ(ReadBytes(Path("saved.txt")), "one\r\ntwo");
  const int size = Area(*window)->font().pointSize();
  press(Qt::CTRL | Qt::Key_Equal);
  EXPECT_EQ(Area(*window)->font().pointSize(), size + 1);
  press(Qt::CTRL | Qt::Key_Minus);
  EXPECT_EQ(Area(*window)->font().pointSize(), size);
  press(Qt::CTRL | Qt::Key_W);
  // Everything was saved just before, so Ctrl+W closes without a question.
  EXPECT_EQ(window->CurrentDoc(), nullptr);

  // In read mode there is nothing to undo.
  window->LoadDocument(MakeBook("book.pdb"), 0);
  // The text file has turned edit mode on and the mode stays with the window, so it is switched
  // off here.
  window->SetEditMode(false);
  DropDown(*window, "Edit1");
  EXPECT_FALSE(Item(*window, "Undo1")->isEnabled());

  // The first F1 finds no guide and names the path it looked for. The file is made afterwards and
  // the same key opens it, so the check happens at each press.
  prompter_.ExpectMessage();
  press(Qt::Key_F1);
  EXPECT_EQ(prompter_.LastAsked().Text, "The user guide is not installed: " + Q(UserGuide()));
  std::filesystem::create_directories(Path("share"));
  MakeBook("share/user-guide.pdb", "Quillmere User Guide");
  press(Qt::Key_F1);
  EXPECT_EQ(ShownTitle(*window), "Quillmere - Quillmere User Guide");
}

// Names that differ in case are two files on Linux and get two entries. The link leads to a file
// already listed, so it adds none and the list keeps the real name.
TEST_F(MainWindowTest, RecentFilesTellNamesThatDifferInCaseApartButNotLinks) {
  auto window = Start();
  window->LoadDocument(MakeBook("Book.pdb", "Upper"), 0);
  window->LoadDocument(MakeBook("book.pdb", "Lower"), 0);
  std::filesystem::create_symlink(Path("book.pdb"), Path("alias.pdb"));
  window->LoadDocument(Path("alias.pdb"), 0);
  EXPECT_EQ(RecentFileCaptions(*window), (std::vector<std::string>{"book.pdb", "Book.pdb"}));
}

TEST_F(MainWindowTest, PrintAsksForThePrinterOnlyWithADocument) {
  auto window = Start();
  QApplication::setActiveWindow(window.get());
  Area(*window)->setFocus();
  // No printer answer is scripted yet, so this press must end without a dialog.
  QTest::keyClick(Area(*window), Qt::Key_P, Qt::ControlModifier);  // nothing open: no dialog
  window->LoadDocument(MakeBook("book.pdb"), 0);
  // False stands for Cancel in the printer dialog; the key and the tool button are each expected
  // to ask once.
  prompter_.ExpectPrinter(false);
  QTest::keyClick(Area(*window), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(prompter_.LastAsked().Kind, TQuestionKind::Printer);
  prompter_.ExpectPrinter(false);
  Item(*window, "JvSpeedItem8")->trigger();
  EXPECT_TRUE(prompter_.Finished());
  // A cancelled print must not leave the status bar hidden.
  EXPECT_FALSE(Status(*window)->isHidden());
}

// The whole text is printed first, and its pages serve as the measure for the two smaller jobs.
TEST_F(MainWindowTest, PrintSendsThePagesAndCopiesChosenInTheDialog) {
  using qm::testing::PdfPageTexts;
  std::string text;
  for (int i = 1; i <= 400; ++i) text += "Line " + std::to_string(i) + "\r\n";
  auto window = Start();
  window->LoadDocument(MakeBook("long.pdb", "Long", text), 0);
  // The dialog's choices stay on the window's printer from one print to the next.
  const auto dialog = [&](const std::string& pdf, std::function<void(QPrinter&)> choose) {
    // The answer runs later, when the window asks, so the file name and the choice are captured by
    // copy. Range and copy count are set back each time, and the test's own choice is applied last
    // so that it wins.
    prompter_.ExpectPrinter(true, [=, this](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(Q(Path(pdf)));
      printer.setPrintRange(QPrinter::AllPages);
      printer.setCopyCount(1);
      if (choose) choose(printer);
    });
  };
  dialog("whole.pdf", nullptr);
  Item(*window, "Print1")->trigger();
  const std::vector<std::string> whole = PdfPageTexts(Path("whole.pdf"));
  // Stops the test here, as the lines below index single pages of this list.
  ASSERT_GE(whole.size(), 4u);

  dialog("range.pdf", [](QPrinter& printer) {
    printer.setPrintRange(QPrinter::PageRange);
    // Printer pages count from 1 and the list from 0, so pages 2 to 3 are whole[1] and whole[2].
    printer.setFromTo(2, 3);
  });
  Item(*window, "Print1")->trigger();
  EXPECT_EQ(PdfPageTexts(Path("range.pdf")), (std::vector<std::string>{whole[1], whole[2]}));

  // The caret on the second line of page 3; its page twice.
  const std::string second_line = whole[2].substr(whole[2].find("Line", 1));
  // "Line " has five characters, so the search from 5 finds the end of the number. The line end is
  // added so that a number such as 12 cannot match the start of 120.
  const size_t caret = text.find(second_line.substr(0, second_line.find(' ', 5)) + "\r\n");
  ASSERT_NE(caret, std::string::npos);
  // Caret positions count a line end as two characters and the text is plain ASCII, so the offset
  // in the string serves directly.
  Area(*window)->SetSelStart(static_cast<int>(caret));
  dialog("current.pdf", [](QPrinter& printer) {
    printer.setPrintRange(QPrinter::CurrentPage);
    printer.setCopyCount(2);
    printer.setCollateCopies(false);
  });
  Item(*window, "Print1")->trigger();
  // One page printed twice gives the same page text two times, and nothing of its neighbours.
  EXPECT_EQ(PdfPageTexts(Path("current.pdf")), (std::vector<std::string>{whole[2], whole[2]}));
  EXPECT_TRUE(prompter_.Finished());
}

TEST_F(MainWindowTest, SavingCharactersTheCodePageCannotHoldAsksFirst) {
  const std::string book = MakeBook("book.pdb", "Sample Book", "caf\xE9\r\n");
  const std::string before = ReadBytes(book);
  auto window = Start();
  window->LoadDocument(book, 0);
  window->SetEditMode(true);
  QApplication::clipboard()->setText(QString::fromUtf8("\xC3\xB1\xE2\x82\xAC\xCE\xA9"));
  Area(*window)->SetSelStart(Area(*window)->TextLength());
  Item(*window, "Paste1")->trigger();  // ñ and € fit Windows-1252, Ω does not
  prompter_.ExpectConfirm(TConfirmAnswer::No);
  Item(*window, "Save1")->trigger();
  // The question counts just the character that would be lost; the other two pasted ones have a
  // place in the code page.
  EXPECT_TRUE(prompter_.LastAsked().Text.contains("1 character that code page 1252 cannot hold"));
  EXPECT_EQ(ReadBytes(book), before);
  // No keeps both sides as they were: the file unchanged and the document still marked as unsaved.
  EXPECT_TRUE(Area(*window)->Modified());
  prompter_.ExpectConfirm(TConfirmAnswer::Yes);
  Item(*window, "Save1")->trigger();
  // After Yes the two that fit are written as 0xF1 and 0x80, and the third is replaced by a
  // question mark.
  EXPECT_EQ(qm::TDocFile::CreateFromFile(book)->ReadText(), "caf\xE9\r\n\xF1\x80?");
}

TEST_F(MainWindowTest, ViewMenuReadsTheBookInAnotherCodePageWithoutChangingItsBytes) {
  // The same bytes make sense in both code pages: 0xC0 0xE1 are two accented Latin letters in 1252
  // and two Cyrillic letters in 1251. The title is stored in the same way and must change along
  // with the text.
  const std::string book = MakeBook("book.pdb", "\xCA\xED\xE8\xE3\xE0", "\xC0\xE1\r\n");
  auto window = Start();
  window->LoadDocument(book, 0);
  EXPECT_EQ(Area(*window)->toPlainText(), QString::fromUtf8("\xC3\x80\xC3\xA1\n"));
  EXPECT_TRUE(Item(*window, "mnuCodePage1252")->isChecked());
  Item(*window, "mnuCodePage1251")->trigger();
  EXPECT_TRUE(Item(*window, "mnuCodePage1251")->isChecked());
  EXPECT_FALSE(Item(*window, "mnuCodePage1252")->isChecked());
  EXPECT_EQ(Area(*window)->toPlainText(), QString::fromUtf8("\xD0\x90\xD0\xB1\n"));
  EXPECT_EQ(ShownTitle(*window),
            QString::fromUtf8("Quillmere - \xD0\x9A\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0"));
  EXPECT_EQ(Area(*window)->Text(), "\xD0\x90\xD0\xB1\r\n");
  // Choosing a code page changes how the bytes are shown, not the document, so it must not lead to
  // a save question.
  EXPECT_FALSE(Area(*window)->Modified());
  // Saved, the bytes are the book's own.
  window->SetEditMode(true);
  Item(*window, "Save1")->trigger();
  // The text is turned back with the code page chosen in the menu. With 1252 the Cyrillic letters
  // could not have been written.
  EXPECT_EQ(qm::TDocFile::CreateFromFile(book)->ReadText(), "\xC0\xE1\r\n");
  // The next book opens in the code page of the settings again.
  window->LoadDocument(book, 0);
  EXPECT_TRUE(Item(*window, "mnuCodePage1252")->isChecked());
}

}  // namespace
