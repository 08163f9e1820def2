// The life of the open document: load, new, save, save as, close, drops, and the hand-over
// to the Database Information and Install dialogs.
#include <QCoreApplication>
#include <QPrinter>
#include <QProgressBar>
#include <QTabWidget>
#include <algorithm>
#include <exception>

#include "app/BookmarkMenu.h"
#include "app/CodePage.h"
#include "app/FileDrop.h"
#include "app/FileNames.h"
#include "app/OpenDocument.h"
#include "app/Printing.h"
#include "app/QuillmereUnit.h"
#include "app/RecentFilesMenu.h"
#include "app/SaveQuestion.h"
#include "app/StatusBar.h"
#include "app/TextArea.h"
#include "ebook/BookCheck.h"
#include "util/SafeFile.h"

namespace {

// What is wrong with a book that does not open, as `quillmere-doc check` names it first.
std::string WithFirstFinding(const std::string& message, const std::string& file_name) {
  const std::string finding = qm::FirstFindingLine(file_name);
  return finding.empty() ? message : message + ".\n" + finding;
}

// The progress bar in the status bar's place from Show on, while a save or a print runs; what
// was shown comes back when it ends, also by an error.
class TProgressShown {
 public:
  TProgressShown(QWidget& status, QProgressBar& bar, QWidget& corrector)
      : status_(status), bar_(bar), corrector_(corrector) {}
  TProgressShown(const TProgressShown&) = delete;
  TProgressShown& operator=(const TProgressShown&) = delete;
  ~TProgressShown() {
    if (!shown_) return;
    bar_.hide();
    status_.show();
    corrector_.setVisible(corrector_shown_);
  }

  void Show() {
    if (shown_) return;
    shown_ = true;
    corrector_shown_ = !corrector_.isHidden();
    status_.hide();
    bar_.setValue(0);
    bar_.show();
    corrector_.hide();
    // Draws the progress bar. Input waits until the work is over: a command run now would act
    // on a document that is half written.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }

 private:
  QWidget& status_;
  QProgressBar& bar_;
  QWidget& corrector_;
  bool shown_ = false;
  bool corrector_shown_ = false;
};

}  // namespace

bool TfrmQuillmere::CloseDocument() {
  if (!document_->IsOpen()) return true;
  if (!document_->ConfirmClose(prompter_, [this] { Save1Click(); })) return false;
  document_->Forget();
  recent_files_->RememberPosition(reText->SelStart());
  recent_files_->ForgetCurrent();
  ShowNothingOpen();
  SetEditMode(document_->EditModeOn);
  ClearBookmarkMenu();
  return true;
}

void TfrmQuillmere::LoadDocument(const std::string& file_name, int position) {
  // Asked before the open document is closed: a path that cannot be read changes nothing.
  if (const std::string problem = qm::FileReadProblem(file_name); !problem.empty()) {
    prompter_.ShowMessage(
        qm::MessageToQString("Cannot open file \"" + file_name + "\": " + problem));
    return;
  }
  if (!CloseDocument()) return;
  // Each book opens in the code page of the settings; the View menu reads one in another.
  qm::SetActiveCodePage(settings_->CodePage);
  ShowCodePage();
  const bool text_file = IsTextFileName(file_name);
  if (text_file) {
    LoadTextFile(file_name);
  } else if (!OpenDocFile(file_name)) {
    return;
  }

  ShowDocumentCaption();
  sbStatus->SetPanelText(0, PathToQString(file_name));
  recent_files_->AddToMRU(file_name);
  if (position == 0) position = recent_files_->CurrentPosition();
  RefreshBookmarkMenu();
  qm::TDocFile& doc = document_->Doc();
  doc.ShowPeanutCodes = settings_->ShowPeanutCodes;
  if (text_file) {
    reText->SetSelStart(std::clamp(position, 0, reText->TextLength()));
    if (settings_->BookmarkScan) ScanBookmarks();
  } else {
    ReadDocText(position, settings_->BookmarkScan);
  }
  document_->MarkSaved();
  SetEditMode(document_->EditModeOn);

  // Once per run, whichever kind of book drops its formatting.
  if (const std::string note = doc.FormattingNote(); !note.empty() && !PeanutNoteShown) {
    prompter_.Warning(qm::MessageToQString(note));
    PeanutNoteShown = true;
  }
}

void TfrmQuillmere::LoadTextFile(const std::string& file_name) {
  reText->LoadFromFile(file_name);
  // The title is the name as the user reads it, in the book's own code page.
  const std::string title = qm::QStringToAnsi(PathToQString(NameOnly(file_name)));
  document_->Open(qm::TDocFile::CreateNew(std::string(), title, true));
  document_->EditModeOn = true;
}

bool TfrmQuillmere::OpenDocFile(const std::string& file_name) {
  try {
    document_->Open(qm::TDocFile::CreateFromFile(file_name));
    return true;
  } catch (const std::exception& error) {
    document_->Forget();
    prompter_.ShowMessage(qm::MessageToQString(WithFirstFinding(error.what(), file_name)));
    return false;
  }
}

void TfrmQuillmere::ReadDocText(int position, bool scan) {
  try {
    // Scanned before it is shown, so the text area takes the book once.
    std::string text = document_->Doc().ReadText();
    const int length = static_cast<int>(text.size());
    int caret = std::clamp(position, 0, length);
    if (scan) caret = ScanBookmarksIn(text, caret).value_or(caret);
    reText->SetText(text);
    reText->SetSelStart(caret);
  } catch (const std::exception& error) {
    // The text area still holds the placeholder line. Keeping the book open would let a
    // Save write that line over the book, so it is closed before the error is shown.
    const std::string message = WithFirstFinding(error.what(), document_->Doc().FileName);
    document_->Forget();
    recent_files_->ForgetCurrent();
    ShowNothingOpen();
    SetEditMode(document_->EditModeOn);
    ClearBookmarkMenu();
    throw qm::Exception(message);
  }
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
  const std::string file_name = FirstDroppedFile(drop);
  if (!file_name.empty()) LoadDocument(file_name, 0);
}

void TfrmQuillmere::New1Click() {
  if (!CloseDocument()) return;
  reText->Clear();
  const auto title =
      prompter_.Input(QStringLiteral("Enter Doc Title"),
                      QStringLiteral("Please enter the title for the new document"), QString());
  if (!title) return;
  document_->Open(qm::TDocFile::CreateNew(std::string(), qm::QStringToAnsi(*title), true));
  SetEditMode(true);
  recent_files_->ForgetCurrent();
  setWindowTitle(QStringLiteral("Quillmere - ") + *title);
  sbStatus->SetPanelText(0, QStringLiteral("New Document"));
  ClearBookmarkMenu();
}

void TfrmQuillmere::Save1Click() {
  if (!document_->IsOpen()) return;
  const std::string& current = document_->Doc().FileName;
  if (!current.empty()) {
    SaveUnder(current);
    return;
  }
  const auto file_name = AskSaveFileName();
  if (!file_name) return;
  dlgSave.InitialDir = PathToQString(DirectoryOf(*file_name));
  SaveUnder(*file_name);
}

void TfrmQuillmere::SaveUnder(const std::string& file_name) {
  // Asked before the document takes the name: No leaves it as it was.
  if (!MayWriteInCodePage(prompter_, *reText, IsTextFileName(file_name))) return;
  qm::TDocFile& doc = document_->Doc();
  if (doc.FileName != file_name) doc.SetFileName(file_name);
  WriteCurrentDoc();
  document_->MarkSaved();
  recent_files_->AddToMRU(doc.FileName);
  sbStatus->SetPanelText(0, PathToQString(doc.FileName));
}

void TfrmQuillmere::WriteCurrentDoc() {
  TProgressShown progress(*sbStatus, *prProgress, *JvPCEdit);
  progress.Show();
  qm::TDocFile& doc = document_->Doc();
  if (IsTextFileName(doc.FileName)) {
    reText->SaveToFile(doc.FileName);
  } else {
    doc.SaveText(reText->Text(), [this](int32_t percent) { SaveProgress(percent); });
  }
}

void TfrmQuillmere::SaveProgress(int percent) {
  prProgress->setValue(percent);
}

void TfrmQuillmere::SaveAs1Click() {
  if (!document_->IsOpen()) return;
  const auto file_name = AskSaveFileName();
  if (!file_name) return;
  SaveUnder(*file_name);
  dlgSave.InitialDir = PathToQString(DirectoryOf(*file_name));
}

std::optional<std::string> TfrmQuillmere::AskSaveFileName() {
  const std::string& current = document_->Doc().FileName;
  dlgSave.FileName = current.empty() ? QString() : PathToQString(NameOnly(current));
  const auto chosen = prompter_.SaveFile(dlgSave);
  if (!chosen) return std::nullopt;
  const std::string file_name = QStringToPath(chosen->Path);
  // Losing a file to a slip of the mouse is worse than one more question.
  if (FileExists(file_name) && !SameFile(file_name, current)) {
    const QString question = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                 .arg(PathToQString(NameOnly(file_name)));
    if (prompter_.Confirm(question) != TConfirmAnswer::Yes) return std::nullopt;
  }
  return file_name;
}

void TfrmQuillmere::Close1Click() {
  CloseDocument();
}

void TfrmQuillmere::Properties1Click() {
  if (!document_->IsOpen()) return;
  if (dialogs_.ShowDatabaseInfo) dialogs_.ShowDatabaseInfo(document_->Doc(), document_->EditModeOn);
  ShowDocumentCaption();
}

void TfrmQuillmere::Print1Click() {
  if (!document_->IsOpen()) return;
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    text_printer_ = std::make_unique<TTextPrinter>();
  }
  const TPrintMargins margins{settings_->MarginTop, settings_->MarginBottom, settings_->MarginLeft,
                              settings_->MarginRight};
  // The dialog comes first; the bar shows only once pages are being laid out.
  TProgressShown shown(*sbStatus, *prProgress, *JvPCEdit);
  const auto progress = [&](int percent) {
    shown.Show();
    SaveProgress(percent);
  };
  RunPrintCommand(
      prompter_, *printer_, *text_printer_,
      {reText->Text(), reText->font(), document_->Doc().Header.Name, margins, progress});
}

void TfrmQuillmere::Install1Click() {
  if (document_->IsOpen() && dialogs_.ShowInstall) dialogs_.ShowInstall(document_->Doc().FileName);
}
