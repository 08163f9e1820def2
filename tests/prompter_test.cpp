#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <ostream>

#include "app/QtPrompter.h"
#include "tests/support/QtApp.h"
#include "tests/support/ScriptedPrompter.h"

// GoogleTest finds this by argument-dependent lookup, which searches QString's own namespace, the
// global one. Inside the unnamed namespace below it would not be found that way.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

// Runs `act` on the next modal dialog of type T once it is up. A dialog that never comes, or
// comes as another type, fails the test and is closed so the test cannot hang.
template <typename T>
void WhenModal(std::function<void(T*)> act, QWidget* previous = nullptr, int tries = 200) {
  // The callback and its limits are captured by value because this function returns long before
  // the timer fires. With 10 ms between looks and 200 retries, the wait lasts about two seconds
  // before it gives up.
  QTimer::singleShot(10, [act, previous, tries] {
    QWidget* modal = QApplication::activeModalWidget();
    // `previous` is a dialog that is already up when a nested one is awaited. Without this
    // comparison the outer dialog would be taken for the new one and fail the type check below.
    if (modal == nullptr || modal == previous) {
      if (tries > 0) {
        WhenModal<T>(act, previous, tries - 1);
      } else {
        ADD_FAILURE() << "no modal dialog appeared";
      }
      return;
    }
    // A dialog of the right type is left to `act` to close; until that happens the prompter call
    // under test does not return.
    if (T* dialog = qobject_cast<T*>(modal)) {
      act(dialog);
    } else {
      ADD_FAILURE() << "unexpected modal " << modal->metaObject()->className();
      // Rejecting ends the stray dialog's event loop, so the blocked prompter call can return and
      // the failure is reported.
      if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
    }
  });
}

// Types a name into the dialog's file-name box, as a user does. selectFile would race the
// dialog's folder listing, which is read in the background, and may select the folder instead.
void TypeFileName(QFileDialog* dialog, const QString& name) {
  // The box is found by the object name it has inside Qt's own file dialog. A native platform
  // dialog has no such child, so these tests depend on the prompter using the Qt one.
  auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(edit, nullptr);
  edit->setText(name);
}

class QtPrompterTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so `prompter` is built first and the
  // application call follows, still ahead of the test body that opens a dialog.
  QtPrompterTest() { TestApp(); }
  TQtPrompter prompter;
};

// ---------------------------------------------------------------------------------------------
// Message boxes

struct TBoxCase {
  const char* name;
  // Takes the interface and not TQtPrompter, so a case can use only what IPrompter offers.
  std::function<int(IPrompter&)> ask;  // the answer as a number, for the table
  QString caption;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  // The button the callback clicks; `answer` is what `ask` must then return. The boxes that report
  // nothing use 0 there, which only shows that the call came back.
  QMessageBox::StandardButton press;
  int answer;
};

TEST_F(QtPrompterTest, MessageBoxesHaveTheirCaptionIconAndButtons) {
  const QMessageBox::StandardButtons yes_no_cancel =
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  // The enum is turned into an int so that the three confirmations fit the same table as the
  // message boxes.
  auto confirm = [](IPrompter& p) { return static_cast<int>(p.Confirm("Save?")); };
  const TBoxCase cases[] = {
      {"plain",
       [](IPrompter& p) {
         p.ShowMessage("End of text reached");
         return 0;
       },
       "Quillmere", QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, 0},
      {"warning",
       [](IPrompter& p) {
         p.Warning("Careful");
         return 0;
       },
       "Warning", QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, 0},
      {"error",
       [](IPrompter& p) {
         p.Error("Error", "Error printing Document");
         return 0;
       },
       "Error", QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, 0},
      {"confirm yes", confirm, "Confirm", QMessageBox::Question, yes_no_cancel, QMessageBox::Yes,
       static_cast<int>(TConfirmAnswer::Yes)},
      {"confirm no", confirm, "Confirm", QMessageBox::Question, yes_no_cancel, QMessageBox::No,
       static_cast<int>(TConfirmAnswer::No)},
      {"confirm cancel", confirm, "Confirm", QMessageBox::Question, yes_no_cancel,
       QMessageBox::Cancel, static_cast<int>(TConfirmAnswer::Cancel)},
  };
  for (const TBoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Armed before `ask`, because `ask` does not return until the box is closed. The lambda may
    // capture locals by reference for the same reason: they outlive the blocked call.
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      caption = box->windowTitle();
      icon = box->icon();
      buttons = box->standardButtons();
      // Clicking the real button, instead of setting a result code, also tests how the prompter
      // maps that button to its answer.
      box->button(c.press)->click();
    });
    EXPECT_EQ(c.ask(prompter), c.answer);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(icon, c.icon);
    // The flags are compared as a whole set, so an extra button fails as surely as a missing one.
    EXPECT_EQ(buttons, c.buttons);
  }
}

TEST_F(QtPrompterTest, ClosingTheConfirmationWithEscapeIsCancel) {
  // reject() dismisses the box with no button clicked. The answer must still be Cancel and not No,
  // since No would let a caller go on without saving.
  WhenModal<QMessageBox>([](QMessageBox* box) { box->reject(); });
  EXPECT_EQ(prompter.Confirm("Do you want to save this Document?"), TConfirmAnswer::Cancel);
}

TEST_F(QtPrompterTest, MessagesAreShownAsPlainText) {
  QString shown;
  WhenModal<QMessageBox>([&](QMessageBox* box) {
    // Under Qt's default AutoText format the tags would be rendered as bold text. text() returns
    // the raw string in either format, so this check is the one that proves the user sees the
    // tags.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    shown = box->text();
    box->accept();
  });
  prompter.ShowMessage("<b>not bold</b>");
  EXPECT_EQ(shown, "<b>not bold</b>");
}

// ---------------------------------------------------------------------------------------------
// Input and choosers

TEST_F(QtPrompterTest, InputReturnsTheEditedValueOrNothing) {
  WhenModal<QInputDialog>([](QInputDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Enter Doc Title");
    EXPECT_EQ(dialog->labelText(), "Please enter the title");
    EXPECT_EQ(dialog->textValue(), "old");
    dialog->setTextValue("new");
    dialog->accept();
  });
  EXPECT_EQ(prompter.Input("Enter Doc Title", "Please enter the title", "old"),
            std::optional<QString>("new"));

  // The box still holds "old" when it is cancelled, so the prompter must go by how the dialog
  // ended and not by its text. An empty optional also keeps a cancel apart from an empty title.
  WhenModal<QInputDialog>([](QInputDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(prompter.Input("Caption", "Prompt", "old"), std::nullopt);
}

TEST_F(QtPrompterTest, OpenDialogStartsAsAskedAndReportsTheChosenFilter) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString book = dir.filePath("notes.txt");
  // The dialog accepts existing files only, so the file has to be there first. The temporary QFile
  // closes it at the end of the statement.
  QFile(book).open(QIODevice::WriteOnly);
  TFileDialogRequest request;
  request.Caption = "Open";
  // Choices are separated by ";;", and the last parenthesised group of each holds the patterns.
  // The group before it belongs to the visible name, which is why the combo box below shows "Text
  // files (*.TXT)".
  request.Filter = "Doc files (*.PDB, *.PRC) (*.pdb *.prc);;Text files (*.TXT) (*.txt)";
  // Counted from zero, so 1 preselects the text files; the same numbering comes back in the
  // result.
  request.FilterIndex = 1;
  request.InitialDir = dir.path();
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Open");
    EXPECT_EQ(dialog->nameFilters(), QStringList({"Doc files (*.PDB, *.PRC) (*.pdb *.prc)",
                                                  "Text files (*.TXT) (*.txt)"}));
    EXPECT_EQ(dialog->selectedNameFilter(), "Text files (*.TXT)");
    // The user reads each choice's name alone; the patterns after it only filter.
    const auto* choices = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(choices, nullptr);
    ASSERT_EQ(choices->count(), 2);
    EXPECT_EQ(choices->itemText(0), "Doc files (*.PDB, *.PRC)");
    EXPECT_EQ(choices->itemText(1), "Text files (*.TXT)");
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    TypeFileName(dialog, book);
    // accept() is virtual, so the call through the base class still runs QFileDialog's own
    // handling of the typed name.
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides it
  });
  const auto result = prompter.OpenFile(request);
  ASSERT_TRUE(result.has_value());
  // Canonical paths resolve symbolic links, so the comparison holds even where the temporary
  // folder is reached through one.
  EXPECT_EQ(QFileInfo(result->Path).canonicalFilePath(), QFileInfo(book).canonicalFilePath());
  EXPECT_EQ(result->FilterIndex, 1);

  WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(prompter.OpenFile(request), std::nullopt);
}

TEST_F(QtPrompterTest, SaveDialogAddsTheDefaultSuffixAndReplacesWithoutAsking) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile(dir.filePath("old.pdb")).open(QIODevice::WriteOnly);
  TFileDialogRequest request;
  request.Filter = "Doc file (*.pdb *.prc);;Text file (*.txt)";
  request.InitialDir = dir.path();
  request.DefaultSuffix = "pdb";
  // "book" has no extension and gains ".pdb". "old.pdb" has one already and must not become
  // "old.pdb.pdb"; it also exists on disk, which makes it the case where a replace question could
  // appear.
  const struct {
    QString typed;
    QString saved;
  } cases[] = {{"book", "book.pdb"}, {"old.pdb", "old.pdb"}};
  // Context object for the delayed check below. Destroying it at the end of the test drops a check
  // still pending; one that fires while the next file dialog is up finds no message box and does
  // nothing.
  QObject guard;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
      EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
      TypeFileName(dialog, c.typed);
      // A question about replacing the file would come up inside accept().
      QTimer::singleShot(50, &guard, [] {
        if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          ADD_FAILURE() << "asked: " << question->text().toStdString();
          question->reject();
        }
      });
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides it
    });
    const auto result = prompter.SaveFile(request);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(QFileInfo(result->Path).fileName(), c.saved);
    EXPECT_EQ(result->FilterIndex, 0);
  }
}

TEST_F(QtPrompterTest, SaveDialogTakesTheExtensionOfTheKindPicked) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TFileDialogRequest request;
  request.Filter = "Doc file (*.PDB, *.PRC) (*.pdb *.prc);;Text file (*.TXT) (*.txt *.TXT)";
  request.InitialDir = dir.path();
  // The starting suffix would turn "notes" into "notes.pdb". Picking the second kind must replace
  // it with that kind's first pattern, "*.txt", giving "notes.txt" and filter index 1.
  request.DefaultSuffix = "pdb";
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    auto* kinds = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(kinds, nullptr);
    kinds->setCurrentIndex(1);  // as the user picks "Text file"
    TypeFileName(dialog, "notes");
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides it
  });
  const auto result = prompter.SaveFile(request);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(QFileInfo(result->Path).fileName(), "notes.txt");
  EXPECT_EQ(result->FilterIndex, 1);
}

TEST_F(QtPrompterTest, FolderDialogStartsInTheGivenFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The folder to be picked must exist, and it differs from the starting folder so that returning
  // the start unchanged would fail.
  QDir(dir.path()).mkdir("books");
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Default directory");
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
    TypeFileName(dialog, dir.filePath("books"));
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides it
  });
  const auto folder = prompter.ChooseFolder("Default directory", dir.path());
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(QFileInfo(*folder).fileName(), "books");

  WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(prompter.ChooseFolder("Default directory", dir.path()), std::nullopt);
}

TEST_F(QtPrompterTest, ColourDialogStartsWithTheCurrentColour) {
  WhenModal<QColorDialog>([](QColorDialog* dialog) {
    EXPECT_EQ(dialog->currentColor(), QColor(Qt::red));
    dialog->setCurrentColor(Qt::blue);
    dialog->accept();
  });
  EXPECT_EQ(prompter.ChooseColor(Qt::red), std::optional<QColor>(QColor(Qt::blue)));

  // Cancelling must give no colour at all; handing back the starting red would look like a choice
  // to the caller.
  WhenModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(prompter.ChooseColor(Qt::red), std::nullopt);
}

TEST_F(QtPrompterTest, FontDialogChoosesTheColourToo) {
  QFont font("Sans Serif", 11);
  WhenModal<QFontDialog>([](QFontDialog* dialog) {
    QPushButton* colour = nullptr;
    // The colour button has no object name to search for here, so it is picked out of the button
    // box by its caption, "&" shortcut mark included.
    for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
      if (button->text() == "C&olor...") colour = qobject_cast<QPushButton*>(button);
    }
    ASSERT_NE(colour, nullptr);
    // Armed before the click that opens the colour dialog. The font dialog is passed as `previous`
    // because it remains the active modal widget until the second dialog is up.
    WhenModal<QColorDialog>(
        [dialog](QColorDialog* colours) {
          EXPECT_EQ(colours->currentColor(), QColor(Qt::darkGreen));
          colours->setCurrentColor(Qt::magenta);
          colours->accept();
          // Put off to a later turn of the event loop so that the colour dialog can finish closing
          // before the font dialog under it is changed and accepted. With `dialog` as context, the
          // call is dropped if that dialog is destroyed first.
          QTimer::singleShot(0, dialog, [dialog] {
            // Starts from the dialog's own font and changes only the size, 11 to 14, so the result
            // shows an edit made after the colour was chosen.
            QFont chosen = dialog->currentFont();
            chosen.setPointSize(14);
            dialog->setCurrentFont(chosen);
            dialog->accept();
          });
        },
        dialog);
    colour->click();
  });
  const auto choice = prompter.ChooseFont({font, Qt::darkGreen});
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->Color, QColor(Qt::magenta));
  EXPECT_EQ(choice->Font.pointSize(), 14);

  WhenModal<QFontDialog>([](QFontDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(prompter.ChooseFont({font, Qt::darkGreen}), std::nullopt);
}

TEST_F(QtPrompterTest, CancelledPrintDialogIsFalse) {
  QPrinter printer;
  WhenModal<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
  EXPECT_FALSE(prompter.ChoosePrinter(printer));
}

// The pages, copies and collation the user picks stay on the printer for the print to read;
// the caret's page is among the choices.
TEST_F(QtPrompterTest, ThePrintDialogsChoicesAreLeftOnThePrinter) {
  QTemporaryDir folder;
  QPrinter printer;
  // Writing to a PDF file keeps the test from needing an installed printer.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder.filePath(QStringLiteral("out.pdf")));
  WhenModal<QPrintDialog>([](QPrintDialog* dialog) {
    auto* current = dialog->findChild<QRadioButton*>(QStringLiteral("printCurrentPage"));
    auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
    auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
    auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
    auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
    auto* collate = dialog->findChild<QCheckBox*>(QStringLiteral("collate"));
    // Closes the dialog on this path too: returning with it still open would leave ChoosePrinter
    // blocked and the test hanging.
    if (!current || !range || !from || !to || !copies || !collate) {
      ADD_FAILURE() << "the print dialog's range and copies controls are not there";
      dialog->reject();
      return;
    }
    // isHidden() reports whether the button itself was hidden. isVisible() would also be false
    // when merely an enclosing tab is not showing.
    EXPECT_FALSE(current->isHidden());
    EXPECT_TRUE(current->isEnabled());
    range->setChecked(true);
    // setValue clamps to the spin box's maximum, so reading 1200 back also proves the dialog
    // allows page numbers that high. The upper end is set first, which keeps the range in order
    // when the lower end becomes 2.
    to->setValue(1200);
    from->setValue(2);
    copies->setValue(2);
    collate->setChecked(false);
    dialog->accept();
  });
  ASSERT_TRUE(prompter.ChoosePrinter(printer));
  EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
  EXPECT_EQ(printer.fromPage(), 2);
  EXPECT_EQ(printer.toPage(), 1200);
  EXPECT_EQ(printer.copyCount(), 2);
  EXPECT_FALSE(printer.collateCopies());
}

// ---------------------------------------------------------------------------------------------
// The scripted prompter that the window tests use

TEST(ScriptedPrompter, AnswersInScriptOrderAndRecordsTheQuestions) {
  // The answers are queued up front and the calls below come in the same order, one for each
  // Expect. A plain message needs its own entry even though it returns nothing.
  TScriptedPrompter prompter;
  prompter.ExpectConfirm(TConfirmAnswer::No);
  prompter.ExpectInput(QString("Title"));
  prompter.ExpectSaveFile("/tmp/book.pdb", 1);
  prompter.ExpectMessage();
  EXPECT_EQ(prompter.Confirm("Do you want to save this Document?"), TConfirmAnswer::No);
  EXPECT_EQ(prompter.Input("Enter Doc Title", "Please enter", "x"),
            std::optional<QString>("Title"));
  TFileDialogRequest request;
  request.Caption = "Save As";
  const auto saved = prompter.SaveFile(request);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->Path, "/tmp/book.pdb");
  EXPECT_EQ(saved->FilterIndex, 1);
  prompter.ShowMessage("Done");
  EXPECT_TRUE(prompter.Finished());

  // Stops the test here if the count is wrong, since the lines below index into the list.
  ASSERT_EQ(prompter.Asked().size(), 4u);
  EXPECT_EQ(prompter.Asked()[0].Caption, "Confirm");
  EXPECT_EQ(prompter.Asked()[1].Initial, "x");
  EXPECT_EQ(prompter.Asked()[2].FileRequest.Caption, "Save As");
  EXPECT_EQ(prompter.LastAsked().Text, "Done");
}

TEST(ScriptedPrompter, AQuestionOutsideTheScriptFailsAndIsCancelled) {
  TScriptedPrompter prompter;
  // The macro demands exactly one failure containing the given text. The inner comparison must
  // therefore pass: the one failure is the prompter's own complaint, and Cancel is what it returns
  // after it.
  EXPECT_NONFATAL_FAILURE(
      EXPECT_EQ(prompter.Confirm("Do you want to save this Document?"), TConfirmAnswer::Cancel),
      "unexpected confirmation box \"Confirm\" \"Do you want to save this Document?\"; the "
      "script expected no further question");

  // A question of the wrong kind fails but does not use up the waiting answer, so the later
  // OpenFile still receives it.
  prompter.ExpectOpenFile("/tmp/a.pdb");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(prompter.SaveFile({}), std::nullopt),
                          "the script expected the open dialog");
  EXPECT_FALSE(prompter.Finished());  // the answer for the open dialog is still there
  EXPECT_TRUE(prompter.OpenFile({}).has_value());
}

TEST(ScriptedPrompter, AnswersLeftAtTheEndFail) {
  // The inner block makes the prompter's destructor run within the macro, which only catches
  // failures raised during its statement. The destructor is what reports the unused answer.
  EXPECT_NONFATAL_FAILURE(
      {
        TScriptedPrompter prompter;
        prompter.ExpectWarning();
      },
      "1 scripted answer(s) never asked for, the first for a warning box");
}

}  // namespace
