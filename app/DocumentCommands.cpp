// The life of the open document: load, new, save, save as, close, drops, and the hand-over
// to the Database Information and Install dialogs.
#include <QCoreApplication>
#include <QMimeData>
#include <QProgressBar>
#include <QTabWidget>
#include <QUrl>
#include <algorithm>
#include <exception>

#include "app/CodePage.h"
#include "app/FileNames.h"
#include "app/QuillmereUnit.h"
#include "app/StatusBar.h"
#include "app/TextArea.h"

namespace {

const QString kPeanutNote =
    QStringLiteral("Note: All formatting is removed from Peanut documents.");

}  // namespace

void TfrmQuillmere::LoadDocument(const std::string& file_name, int position) {
  if (CurrentDoc) {
    Close1Click();
    if (CurrentDoc) return;
  }
  const bool text_file = IsTextFileName(file_name);
  if (text_file) {
    LoadTextFile(file_name);
  } else if (!OpenDocFile(file_name)) {
    return;
  }

  ShowDocumentCaption();
  sbStatus->SetPanelText(0, PathToQString(file_name));
  AddToMRU(file_name);
  if (position == 0 && CurrentMRUSlot != 0)
    position = AppSettings->MRUSlot(CurrentMRUSlot).Position;
  RefreshBookmarkMenu();
  CurrentDoc->ShowPeanutCodes = AppSettings->ShowPeanutCodes;
  if (!text_file) ReadDocText();
  reText->SetSelStart(std::clamp(position, 0, reText->TextLength()));
  if (AppSettings->BookmarkScan) RunBookmarkScan();
  reText->SetModified(false);
  SetEditMode(EditModeOn);

  if (CurrentDoc->Peanut && !PeanutNoteShown) {
    prompter_.Warning(kPeanutNote);
    PeanutNoteShown = true;
  }
}

void TfrmQuillmere::LoadTextFile(const std::string& file_name) {
  reText->LoadFromFile(file_name);
  // The title is the name as the user reads it, in the book's own code page.
  const std::string title = qm::QStringToAnsi(PathToQString(NameOnly(file_name)));
  CurrentDoc = qm::TDocFile::CreateNew(std::string(), title, true);
  EditModeOn = true;
}

bool TfrmQuillmere::OpenDocFile(const std::string& file_name) {
  try {
    CurrentDoc = qm::TDocFile::CreateFromFile(file_name);
    return true;
  } catch (const std::exception& error) {
    CurrentDoc.reset();
    prompter_.ShowMessage(qm::AnsiToQString(error.what()));
    return false;
  }
}

void TfrmQuillmere::ReadDocText() {
  try {
    reText->SetText(CurrentDoc->ReadText());
  } catch (...) {
    // The text area still holds the placeholder line. Keeping the book open would let a
    // Save write that line over the book, so it is closed before the error is shown.
    CurrentDoc.reset();
    CurrentMRUSlot = 0;
    ShowNothingOpen();
    SetEditMode(EditModeOn);
    ClearBookmarkMenu();
    throw;
  }
}

void TfrmQuillmere::RunBookmarkScan() {
  // The bookmark scan attaches here.
}

void TfrmQuillmere::Open1Click() {
  const auto chosen = prompter_.OpenFile(dlgOpen);
  if (!chosen) return;
  const std::string file_name = QStringToPath(chosen->Path);
  // Set first, so that it holds whether or not the load succeeds.
  dlgOpen.InitialDir = PathToQString(DirectoryOf(file_name));
  LoadDocument(file_name, 0);
}

void TfrmQuillmere::WMDropFiles(const QMimeData& drop) {
  for (const QUrl& url : drop.urls()) {
    if (!url.isLocalFile()) continue;
    const std::string file_name = QStringToPath(url.toLocalFile());
    if (!file_name.empty()) LoadDocument(file_name, 0);
    return;
  }
}

void TfrmQuillmere::New1Click() {
  if (CurrentDoc) {
    Close1Click();
    if (CurrentDoc) return;
  }
  reText->Clear();
  const auto title =
      prompter_.Input(QStringLiteral("Enter Doc Title"),
                      QStringLiteral("Please enter the title for the new document"), QString());
  if (!title) return;
  CurrentDoc = qm::TDocFile::CreateNew(std::string(), qm::QStringToAnsi(*title), true);
  SetEditMode(true);
  CurrentMRUSlot = 0;
  setWindowTitle(QStringLiteral("Quillmere - ") + *title);
  sbStatus->SetPanelText(0, QStringLiteral("New Document"));
  ClearBookmarkMenu();
}

void TfrmQuillmere::Save1Click() {
  if (!CurrentDoc) return;
  if (CurrentDoc->FileName.empty()) {
    const auto chosen = prompter_.SaveFile(dlgSave);
    if (!chosen) return;
    const std::string file_name = QStringToPath(chosen->Path);
    CurrentDoc->SetFileName(file_name);
    dlgSave.InitialDir = PathToQString(DirectoryOf(file_name));
  }
  WriteCurrentDoc();
  reText->SetModified(false);
  AddToMRU(CurrentDoc->FileName);
  sbStatus->SetPanelText(0, PathToQString(CurrentDoc->FileName));
}

void TfrmQuillmere::WriteCurrentDoc() {
  const bool corrector_shown = !JvPCEdit->isHidden();
  sbStatus->hide();
  prProgress->setValue(0);
  prProgress->show();
  JvPCEdit->hide();
  // Draws the progress bar. Input waits until the save is over: a command run now would
  // act on a document that is half written.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  const auto restore = [&] {
    prProgress->hide();
    sbStatus->show();
    JvPCEdit->setVisible(corrector_shown);
  };
  try {
    if (IsTextFileName(CurrentDoc->FileName)) {
      reText->SaveToFile(CurrentDoc->FileName);
    } else {
      CurrentDoc->SaveText(reText->Text(), [this](int32_t percent) { SaveProgress(percent); });
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void TfrmQuillmere::SaveProgress(int percent) {
  prProgress->setValue(percent);
}

void TfrmQuillmere::SaveAs1Click() {
  if (!CurrentDoc) return;
  const auto chosen = prompter_.SaveFile(dlgSave);
  if (!chosen) return;
  const std::string file_name = QStringToPath(chosen->Path);
  CurrentDoc->SetFileName(file_name);
  Save1Click();
  dlgSave.InitialDir = PathToQString(DirectoryOf(file_name));
}

void TfrmQuillmere::Close1Click() {
  if (!CurrentDoc) return;
  if (reText->Modified()) {
    switch (prompter_.Confirm(QStringLiteral("Do you want to save this Document?"))) {
      case TConfirmAnswer::Cancel:
        return;
      case TConfirmAnswer::Yes:
        Save1Click();
        break;
      case TConfirmAnswer::No:
        reText->SetModified(false);
        break;
    }
  }
  if (reText->Modified()) return;

  CurrentDoc.reset();
  Properties1->setEnabled(false);
  Close1->setEnabled(false);
  if (CurrentMRUSlot != 0) AppSettings->MRUSlot(CurrentMRUSlot).Position = reText->SelStart();
  ShowNothingOpen();
  SetEditMode(EditModeOn);
  ClearBookmarkMenu();
}

void TfrmQuillmere::Properties1Click() {
  if (!CurrentDoc) return;
  if (Dialogs.ShowDatabaseInfo) Dialogs.ShowDatabaseInfo(*CurrentDoc, EditModeOn);
  ShowDocumentCaption();
}

void TfrmQuillmere::Install1Click() {
  if (CurrentDoc && Dialogs.ShowInstall) Dialogs.ShowInstall(CurrentDoc->FileName);
}
