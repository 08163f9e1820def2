// The life of the open document: load, new, save, save as, close, drops, and the hand-over
// to the Database Information and Install dialogs.
#include <QCoreApplication>
#include <QPrinter>
#include <QProgressBar>
#include <QTabWidget>
#include <algorithm>
#include <cerrno>
#include <exception>

#include "app/BookmarkMenu.h"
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
#include "palm/PalmDatabase.h"
#include "tools/BookmarkScan.h"
#include "util/ReadOnlyFile.h"
#include "util/SafeFile.h"
#include "util/TextFileFormat.h"
#include "widgets/CodePage.h"

namespace {

constexpr char kPeanutNote[] =
    QT_TRANSLATE_NOOP("TfrmQuillmere", "Note: All formatting is removed from Peanut documents.");
constexpr char kMobiNote[] = QT_TRANSLATE_NOOP(
    "TfrmQuillmere", "Note: All formatting and images are removed from Mobipocket books.");

// What is wrong with a book that does not open, as `quillmere-doc check` names it first.
std::string WithFirstFinding(const std::string& message, const std::string& file_name) {
  const std::string finding = qm::FirstFindingLine(file_name);
  return finding.empty() ? message : message + ".\n" + finding;
}

// The save dialog's choices, in the order CreateFileDialogs lists them.
constexpr int kDocFilter = 0;
constexpr int kTextFilter = 1;

// What a name typed without an extension gets: that of the kind chosen in the dialog, or with
// "All files" that of the document's kind.
const char* ExtensionOfChoice(int filter, bool text) {
  if (filter == kDocFilter) return ".pdb";
  if (filter == kTextFilter) return ".txt";
  return text ? ".txt" : ".pdb";
}

// What a file's bytes make of it, whatever its name: a Palm database opens as an e-book,
// anything else that is text as text.
struct TFileKind {
  bool Palm = false;
  // Neither: why the bytes are no text, and why no Palm database.
  std::string NotText;
  std::string NotPalm;
};

TFileKind KindOfFile(const std::string& file_name) {
  const qm::TReadOnlyFile file(file_name);
  std::string header, start;
  const int64_t size = file.Size();
  if (!file.IsOpen() || size < 0 || !file.ReadAt(0, qm::kPDBHeaderSize, header))
    throw qm::EInOutError("Cannot read file \"" + file_name + "\": " + qm::SystemErrorText(errno));
  if (!file.ReadAt(0, std::max(qm::kTextSniffLength, qm::PalmDatabaseStartLength(header)), start))
    throw qm::EInOutError("Cannot read file \"" + file_name + "\": " + qm::SystemErrorText(errno));
  const std::string palm_problem = qm::PalmDatabaseProblem(start, static_cast<uint64_t>(size));
  if (palm_problem.empty()) return {true, {}, {}};
  const std::string not_text = qm::NotTextReason(start);
  if (not_text.empty()) return {};
  return {false, not_text, palm_problem};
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
  recent_files_->RememberPosition(
      reText->CodePageOffsetOf(reText->SelStart(), document_->CodePage()));
  document_->Forget();
  recent_files_->ForgetCurrent();
  ShowNothingOpen();
  SetEditMode(document_->EditModeOn);
  ClearBookmarkMenu();
  return true;
}

void TfrmQuillmere::LoadDocument(const std::string& file_name, int position) {
  // Asked before the open document is closed: a path that cannot be read changes nothing.
  if (const std::string problem = qm::FileReadProblem(file_name); !problem.empty()) {
    prompter_.ShowMessage(tr("Cannot open file \"%1\": %2")
                              .arg(qm::MessageToQString(file_name), qm::MessageToQString(problem)));
    return;
  }
  const TFileKind kind = KindOfFile(file_name);
  if (!kind.NotText.empty()) {
    prompter_.ShowMessage(tr("Cannot open file \"%1\": it is neither text (%2) nor a Palm "
                             "database (%3)")
                              .arg(qm::MessageToQString(file_name),
                                   qm::MessageToQString(kind.NotText),
                                   qm::MessageToQString(kind.NotPalm)));
    return;
  }
  if (!CloseDocument()) return;
  // Each book opens in the code page of the settings; the View menu reads one in another.
  document_->SetCodePage(settings_->CodePage);
  ShowCodePage();
  const bool text_file = !kind.Palm;
  if (text_file) {
    LoadTextFile(file_name);
  } else if (!OpenDocFile(file_name)) {
    return;
  } else if (const int number = document_->Doc().TextCodePage; number != 0) {
    // A book whose kind put its text in a code page (a Mobipocket book's) is read in that one.
    document_->SetCodePage(number);
    ShowCodePage();
  }
  // The installed guide is read, never written over, and takes no recent-file slot.
  const bool user_guide = !start_.UserGuide.empty() && SameFile(file_name, start_.UserGuide);
  if (user_guide) {
    document_->SaveAsOnly = true;
    document_->EditModeOn = false;
  }

  ShowDocumentCaption();
  sbStatus->SetPanelText(0, PathToQString(file_name));
  if (user_guide) {
    recent_files_->ForgetCurrent();
  } else {
    recent_files_->AddToMRU(file_name);
    if (position == 0) position = recent_files_->CurrentPosition();
  }
  RefreshBookmarkMenu();
  qm::TDocFile& doc = document_->Doc();
  doc.ShowPeanutCodes = settings_->ShowPeanutCodes;
  if (text_file) {
    reText->SetSelStart(reText->PositionOfCodePageOffset(position, document_->CodePage()));
    if (settings_->BookmarkScan) ScanBookmarks();
  } else {
    ReadDocText(position, settings_->BookmarkScan);
  }
  document_->MarkSaved();
  SetEditMode(document_->EditModeOn);
  ShowModified();

  // Once per run, whichever kind of book drops its formatting: Peanut Press and eReader books
  // their codes, Mobipocket books their markup and images.
  const char* note = doc.Peanut                       ? kPeanutNote
                     : doc.Kind == qm::TDocKind::Mobi ? kMobiNote
                                                      : nullptr;
  if (note && !PeanutNoteShown) {
    prompter_.Warning(tr(note));
    PeanutNoteShown = true;
  }
}

void TfrmQuillmere::LoadTextFile(const std::string& file_name) {
  const qm::TCodePage& code_page = document_->CodePage();
  const qm::TTextFileFormat format = reText->LoadFromFile(file_name, code_page);
  document_->Open(qm::TDocFile::CreateNew(std::string(), std::string(), true));
  // The title is the name as the user reads it, in the book's own code page.
  document_->TitleFromFileName = PathToQString(NameOnly(file_name));
  document_->NameFromTitle();
  document_->FileFormat = format;
  document_->TextInCodePage = format.Encoding == qm::TTextEncoding::CodePage;
  document_->OwnFile = file_name;
  document_->OwnFileIsText = true;
  document_->EditModeOn = true;
}

bool TfrmQuillmere::OpenDocFile(const std::string& file_name) {
  try {
    document_->Open(qm::TDocFile::CreateFromFile(file_name));
    document_->OwnFile = file_name;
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
    const qm::TCodePage& code_page = document_->CodePage();
    // The text area takes any line break; CR LF is made only for a scan, which counts it.
    const std::string bytes = document_->Doc().ReadTextAnyLineBreaks();
    document_->FileFormat = qm::TTextFileFormat();
    document_->TextInCodePage = true;
    std::string text;
    std::optional<int> caret;
    if (scan && qm::MayDeclareMarker(bytes)) {
      text = code_page.ToUtf8(qm::text::ExpandLineBreaks(bytes));
      const size_t at =
          code_page.Utf8PrefixWithin(text, static_cast<size_t>(std::max(position, 0)));
      caret = ScanBookmarksIn(text, static_cast<int>(at));
    }
    if (caret) {
      reText->SetText(text);
      reText->SetSelStart(reText->PositionOfUtf8(*caret));
    } else {
      reText->SetTextInCodePage(bytes, code_page);
      reText->SetSelStart(reText->PositionOfCodePageOffset(position, code_page));
    }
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
  const auto title = prompter_.Input(tr("Enter Doc Title"),
                                     tr("Please enter the title for the new document"), QString());
  if (!title) return;
  document_->SetCodePage(settings_->CodePage);
  ShowCodePage();
  const auto name =
      qm::AskNameBytes(prompter_, *title, document_->CodePage(), qm::kDatabaseNameLength);
  if (!name) return;
  document_->Open(qm::TDocFile::CreateNew(std::string(), name->Bytes, true));
  document_->FileFormat = qm::TTextFileFormat();
  document_->TextInCodePage = true;
  SetEditMode(true);
  recent_files_->ForgetCurrent();
  // The title as typed, until the name is shown again from the book.
  setWindowTitle(QStringLiteral("Quillmere - ") + *title + QStringLiteral("[*]"));
  ShowModified();
  sbStatus->SetPanelText(0, tr("New Document"));
  ClearBookmarkMenu();
}

void TfrmQuillmere::Save1Click() {
  if (!document_->IsOpen()) return;
  const std::string& current = document_->Doc().FileName;
  if (!current.empty() && !document_->SaveAsOnly) {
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
  const bool as_text = document_->SavesAsText(file_name);
  if (!MayWriteInCodePage(prompter_, *reText, document_->CodePage(),
                          as_text && document_->FileFormat.Encoding == qm::TTextEncoding::Utf8))
    return;
  qm::TDocFile& doc = document_->Doc();
  // A save that fails leaves the document as it was: the next Save writes where the last one
  // that worked did, under the same name.
  const std::string file_before = doc.FileName;
  const std::string name_before = doc.Header.Name;
  const QString title_before = document_->TitleFromFileName;
  if (!as_text && !document_->TitleFromFileName.isEmpty()) {
    // The book keeps the name from now on; '?' in it is asked about as in the text.
    const auto name = qm::AskNameBytes(prompter_, document_->TitleFromFileName,
                                       document_->CodePage(), qm::kDatabaseNameLength);
    if (!name) return;
    doc.Header.Name = name->Bytes;
    document_->TitleFromFileName.clear();
  }
  if (doc.FileName != file_name) doc.SetFileName(file_name);
  try {
    WriteCurrentDoc(as_text);
  } catch (...) {
    doc.SetFileName(file_before);
    doc.Header.Name = name_before;
    document_->TitleFromFileName = title_before;
    throw;
  }
  document_->SavedTo(file_name, as_text);
  document_->MarkSaved();
  ShowModified();
  recent_files_->AddToMRU(doc.FileName);
  sbStatus->SetPanelText(0, PathToQString(doc.FileName));
}

void TfrmQuillmere::WriteCurrentDoc(bool as_text) {
  TProgressShown progress(*sbStatus, *prProgress, *JvPCEdit);
  progress.Show();
  qm::TDocFile& doc = document_->Doc();
  const qm::TCodePage& code_page = document_->CodePage();
  if (as_text) {
    reText->SaveToFile(doc.FileName, document_->FileFormat, code_page);
  } else {
    // The one place where the text becomes the book's bytes; '?' was asked about.
    std::string bytes;
    qm::TUnencodable ignored;
    code_page.FromUtf8(reText->Text(), bytes, ignored);
    doc.SaveText(bytes, [this](int32_t percent) { SaveProgress(percent); });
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
  // The file the text was read from is where its Save goes by default; the dialog's own
  // extension rule is the window's, so that the file's own name is taken as it stands.
  TFileDialogRequest request = dlgSave;
  request.DefaultSuffix.clear();
  const std::string& own = document_->OwnFile;
  const std::string proposed = current.empty() ? own : current;
  request.FileName = proposed.empty() ? QString() : PathToQString(NameOnly(proposed));
  if (current.empty() && !own.empty()) request.InitialDir = PathToQString(DirectoryOf(own));
  const bool text = !proposed.empty() && document_->SavesAsText(proposed);
  request.FilterIndex = text ? kTextFilter : kDocFilter;
  // The user guide's own file is never its document's to write.
  const std::string replaced_freely = document_->SaveAsOnly ? std::string() : current;
  for (;;) {
    const auto chosen = prompter_.SaveFile(request);
    if (!chosen) return std::nullopt;
    std::string file_name = QStringToPath(chosen->Path);
    if (ExtensionOf(file_name).empty() && !SameFile(file_name, own))
      file_name += ExtensionOfChoice(chosen->FilterIndex, text);
    request.InitialDir = PathToQString(DirectoryOf(file_name));
    request.FileName = PathToQString(NameOnly(file_name));
    request.FilterIndex = chosen->FilterIndex;
    if (document_->SaveAsOnly && SameFile(file_name, own)) {
      prompter_.ShowMessage(tr("The user guide cannot be replaced: please choose another name."));
      continue;
    }
    // Losing a file to a slip of the mouse is worse than one more question.
    if (FileExists(file_name) && !SameFile(file_name, replaced_freely)) {
      const QString question = tr("%1 already exists.\nDo you want to replace it?")
                                   .arg(PathToQString(NameOnly(file_name)));
      const TConfirmAnswer answer = prompter_.Confirm(question);
      if (answer == TConfirmAnswer::Cancel) return std::nullopt;
      if (answer == TConfirmAnswer::No) continue;
    }
    return file_name;
  }
}

void TfrmQuillmere::Close1Click() {
  CloseDocument();
}

void TfrmQuillmere::Properties1Click() {
  if (!document_->IsOpen()) return;
  const std::string name_before = document_->Doc().Header.Name;
  if (dialogs_.ShowDatabaseInfo &&
      dialogs_.ShowDatabaseInfo(document_->Doc(), document_->EditModeOn, document_->CodePage()))
    document_->MarkChanged();
  if (document_->Doc().Header.Name != name_before) document_->TitleFromFileName.clear();
  ShowDocumentCaption();
  UpdateCommandState();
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
  RunPrintCommand(prompter_, *printer_, *text_printer_,
                  {reText->Text(), reText->font(),
                   qm::DecodeBytes(document_->Doc().Header.Name, document_->CodePage()), margins,
                   progress, static_cast<size_t>(reText->Utf8OffsetOf(reText->SelStart()))});
}

void TfrmQuillmere::Install1Click() {
  if (document_->IsOpen() && dialogs_.ShowInstall) dialogs_.ShowInstall(document_->Doc().FileName);
}
