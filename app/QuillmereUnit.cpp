/*
 * Builds the main window and turns its menu, key, mouse and drop events into calls on the parts it
 * owns. Handlers started by such events pass through Run, which hands them to RunCommand together
 * with the prompter. Edit mode and word wrap are flags of the open-document object; after a
 * change, UpdateCommandState gathers facts from document, text area, clipboard and settings and
 * spreads the resulting state over the widgets. The settings exist only from FormCreate to an
 * accepted FormClose, so code that runs outside that span must check for them.
 */
#include "app/QuillmereUnit.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProgressBar>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstring>
#include <utility>

#include "app/BookmarkMenu.h"
#include "app/CorrectorPanel.h"
#include "app/FileDrop.h"
#include "app/FileNames.h"
#include "app/FindReplace.h"
#include "app/OpenDocument.h"
#include "app/Printing.h"
#include "app/RecentFilesMenu.h"
#include "app/RunCommand.h"
#include "app/ShortcutDispatcher.h"
#include "app/StatusBar.h"
#include "app/TextArea.h"
#include "app/WindowBounds.h"
#include "widgets/CodePage.h"
#include "widgets/SettingsFont.h"
#include "widgets/SystemColors.h"

namespace {

// Only marks the text for extraction; the lookup happens in ShowNoDocumentText. The context must
// stay the class name, because tr() searches under that.
constexpr char kNoDocumentText[] = QT_TRANSLATE_NOOP("TfrmQuillmere", "No document loaded");

// The window as designed; the settings fall back to these on a first start.
constexpr int kDesignedTop = 11;
constexpr int kDesignedLeft = 12;
constexpr int kDesignedHeight = 432;
constexpr int kDesignedWidth = 498;

// These limits bind only the step commands mnuIncClick and mnuDecClick. A size of 70 chosen in the
// font dialog is kept: stepping up does nothing, stepping down gives 69.
constexpr int kSmallestFontSize = 8;
constexpr int kLargestFontSize = 64;

// Qt may return no mime data at all, so the pointer is tested before it is asked for text.
bool ClipboardHoldsText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText();
}

}  // namespace

// The order of construction matters. The menus come before the connections that index them, the
// text area before the parts that hold a reference to it, and FormCreate runs last because it uses
// nearly all of them.
TfrmQuillmere::TfrmQuillmere(IPrompter& prompter, TWindowStart start, QWidget* parent)
    : QMainWindow(parent), prompter_(prompter), start_(std::move(start)) {
  setObjectName(QStringLiteral("frmQuillmere"));
  setWindowTitle(QStringLiteral("Quillmere"));
  menus_ = BuildMainMenus(*this, Commands());
  ConnectCommands();
  CreateClientArea();
  CreateFileDialogs();
  document_ = std::make_unique<TOpenDocument>(*reText);
  recent_files_ = std::make_unique<TRecentFilesMenu>(
      *menus_.File1, *menus_.MRUSeparator, [this](const std::string& file_name, int position) {
        Run([&] { LoadDocument(file_name, position); });
      });
  bookmark_menu_ = std::make_unique<TBookmarkMenu>(
      *menus_.Bookmark1, *menus_.BookmarkSeparator, *menus_.MoreBookmarks1, *menus_.Bookmark2,
      [this](int index) { Run([this, index] { BookmarkOpenClick(index); }); });
  find_replace_ = std::make_unique<TFindReplace>(*reText, prompter_, this);
  ConnectKeys();
  new TKeyDownWatcher(*reText, [this](const QKeyEvent& key) { Run([&] { reTextKeyDown(key); }); });
  new TFileDropTarget(*this, *reText->viewport(),
                      [this](const QMimeData& drop) { Run([&] { WMDropFiles(drop); }); });
  bounds_ = new TWindowBounds(*this);
  // Must come before FormCreate, which reads the window's current geometry as the default for
  // settings that are not stored yet.
  ApplyWindowBounds(kDesignedTop, kDesignedLeft, kDesignedHeight, kDesignedWidth);
  Run([this] { FormCreate(); });
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the full types. Members die in reverse order of declaration, so the recent-files menu
// can still clear its entries in the settings.
TfrmQuillmere::~TfrmQuillmere() = default;

void TfrmQuillmere::ConnectCommands() {
  // menus_.Commands runs parallel to the table of Commands(): the same index names the item and
  // its row. The index is captured, and RunCommandRow looks the row up again.
  for (std::size_t row = 0; row < menus_.Commands.size(); ++row) {
    connect(menus_.Commands[row], &QAction::triggered, this, [this, row] { RunCommandRow(row); });
  }
  connect(menus_.File1, &QMenu::aboutToShow, this, [this] { Run([this] { File1Click(); }); });
  connect(menus_.Edit1, &QMenu::aboutToShow, this, [this] { Run([this] { Edit1Click(); }); });
  // The code page items are not connected through table rows; each carries its code page number in
  // its data.
  for (QAction* item : menus_.mnuCodePage->actions()) {
    connect(item, &QAction::triggered, this,
            [this, item] { Run([this, item] { CodePageClick(item->data().toInt()); }); });
  }
}

// Binds only the rows that have keys. Each binding takes its menu rule along, so that the
// dispatcher can ask for the File or Edit rule although no menu has dropped down.
void TfrmQuillmere::ConnectKeys() {
  std::vector<TShortcutDispatcher::TBinding> keys;
  const std::span<const TCommand> rows = Commands();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (rows[row].HasKeys()) keys.push_back({menus_.Commands[row], MenuRuleOf(rows[row])});
  }
  new TShortcutDispatcher(*this, *reText, std::move(keys),
                          [this](TMenuRule rule) { RunMenuRule(rule); });
}

// The watch is asked before Run, so an answer of false leaves the handler uncalled. Without a
// watch the row always goes on to Run.
void TfrmQuillmere::RunCommandRow(std::size_t row) {
  const TCommand& command = Commands()[row];
  if (command_watch_ && !command_watch_(command)) return;
  Run([this, &command] { (this->*command.Handler)(); });
}

void TfrmQuillmere::SetCommandWatch(std::function<bool(const TCommand&)> watch) {
  command_watch_ = std::move(watch);
}

// Stacks the text area, the corrector panel and the progress bar without gaps. Only the text area
// has a stretch factor, so it takes the spare height, and all of it while the other two are
// hidden.
void TfrmQuillmere::CreateClientArea() {
  auto* client = new QWidget(this);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  reText = new TTextArea(client);
  reText->setObjectName(QStringLiteral("reText"));
  // The desktop's own text font until the settings name another.
  reText->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  reText->setContextMenuPolicy(Qt::CustomContextMenu);
  // The popup's rule runs before the menu is shown, so its items appear in the right state. The
  // point arrives in viewport coordinates, hence the mapping through the viewport and not the text
  // area.
  connect(reText, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    Run([this] { pmPopupPopup(); });
    menus_.pmPopup->popup(reText->viewport()->mapToGlobal(at));
  });
  connect(reText->document(), &QTextDocument::modificationChanged, this,
          [this] { ShowModified(); });
  layout->addWidget(reText, 1);

  JvPCEdit = new TCorrectorPanel(*reText, prompter_, client);
  JvPCEdit->hide();
  layout->addWidget(JvPCEdit);

  prProgress = new QProgressBar(client);
  prProgress->setObjectName(QStringLiteral("prProgress"));
  prProgress->setFixedHeight(13);
  prProgress->setRange(0, 100);
  prProgress->setTextVisible(false);
  prProgress->hide();
  layout->addWidget(prProgress);
  setCentralWidget(client);

  sbStatus = new TStatusBar(this);
  sbStatus->setObjectName(QStringLiteral("sbStatus"));
  setStatusBar(sbStatus);
  connect(sbStatus, &TStatusBar::Resized, this, [this] { Run([this] { sbStatusResize(); }); });
  connect(sbStatus, &TStatusBar::MouseDown, this,
          [this](int x) { Run([this, x] { sbStatusMouseDown(x); }); });
}

// Both dialogs share the pattern and differ in the names put into it. The three-argument arg()
// replaces in one pass, so a percent sign with a digit inside a translated name is not taken for
// another placeholder.
void TfrmQuillmere::CreateFileDialogs() {
  // File names are case-sensitive here, so each pattern spells out every case.
  // The patterns stay out of the translated names.
  const QString filter =
      QStringLiteral("%1 (*.[pP][dD][bB] *.[pP][rR][cC]);;%2 (*.[tT][xX][tT]);;%3 (*)");
  dlgOpen.Caption = tr("Open");
  dlgOpen.Filter =
      filter.arg(tr("Doc files (*.PDB, *.PRC)"), tr("Text files (*.TXT)"), tr("All files"));
  dlgSave.Caption = tr("Save As");
  dlgSave.Filter =
      filter.arg(tr("Doc file (*.PDB, *.PRC)"), tr("Text file (*.TXT)"), tr("All files"));
  dlgSave.DefaultSuffix = QStringLiteral("pdb");
}

// Callers capture locals by reference, and closeEvent reads its result right afterwards, so the
// command must be finished, not queued, when this returns.
void TfrmQuillmere::Run(const std::function<void()>& command) {
  RunCommand(prompter_, command);
}

// Any rule other than File or Edit changes nothing.
void TfrmQuillmere::RunMenuRule(TMenuRule rule) {
  Run([this, rule] {
    if (rule == TMenuRule::File) File1Click();
    if (rule == TMenuRule::Edit) Edit1Click();
  });
}

void TfrmQuillmere::SetDialogHooks(TDialogHooks hooks) {
  dialogs_ = std::move(hooks);
}

// The document stays owned by document_; the caller only borrows the pointer.
const qm::TDocFile* TfrmQuillmere::CurrentDoc() const {
  return document_->Get();
}

// May be called only while the settings exist: after FormCreate has made them and before FormClose
// drops them.
qm::TSettings& TfrmQuillmere::AppSettings() {
  return *settings_;
}

// Start-up and shutdown.

void TfrmQuillmere::FormCreate() {
  reText->Clear();
  ShowNoDocumentText();

  // The defaults are taken from the live widgets, which at this point still show the designed
  // bounds and the desktop font. The frame geometry is used because ApplyWindowBounds expects
  // outer bounds back.
  qm::TSettingsDefaults defaults;
  defaults.FontName = reText->font().family().toStdString();
  defaults.FontSize = reText->font().pointSize();
  defaults.WindowTop = frameGeometry().top();
  defaults.WindowLeft = frameGeometry().left();
  defaults.WindowHeight = frameGeometry().height();
  defaults.WindowWidth = frameGeometry().width();
  defaults.DefaultDirectory = start_.DocumentsDir;
  settings_ = std::make_unique<qm::TSettings>(start_.IniFileName, defaults);
  // Set before any document is loaded, so that a file from the command line is read in the stored
  // code page.
  document_->SetCodePage(settings_->CodePage);

  // Palm Desktop starts us with "-Desktop"; a file opened from the file manager arrives as
  // the first argument, and then the folder the user was in is the better start.
  std::string start_dir = settings_->DefaultDirectory;
  // With "novel.pdb" as the argument and "/books" as the current folder, the dialogs start in
  // "/books". If the current folder is the program's own, it says nothing about the user and the
  // stored directory stays.
  if (!start_.Arguments.empty() && start_.Arguments.front() != "-Desktop" &&
      start_.CurrentDir != start_.ExecutableDir) {
    start_dir = start_.CurrentDir;
  }
  dlgOpen.InitialDir = PathToQString(start_dir);
  dlgSave.InitialDir = PathToQString(start_dir);

  ApplySettingsView();
  ApplyWindowBounds(settings_->WindowTop, settings_->WindowLeft, settings_->WindowHeight,
                    settings_->WindowWidth);
  SetWordWrap(settings_->WordWrap);
  SetEditMode(settings_->EditMode);

  // The items must exist before they can be given names, and both steps come before the load below
  // so that the list is ready for it.
  recent_files_->CreateMRUItems(*settings_);
  recent_files_->UpdateMRUItems();

  // A shell hands over names relative to where the user stands; the recent-files list needs
  // the full path to find the file from anywhere.
  if (!start_.Arguments.empty() && start_.Arguments.front() != "-Desktop")
    LoadDocument(FullPath(start_.Arguments.front(), start_.CurrentDir), 0);
  // The text area has no length limit of its own to raise.
}

void TfrmQuillmere::FormShow() {
  setAcceptDrops(true);
}

// CloseDocument comes first because it can refuse; at that point the menu and the settings are
// still whole and the window can go on working.
bool TfrmQuillmere::FormClose() {
  if (!CloseDocument()) return false;
  // Must precede the reset below: freeing the items writes to the entries inside the settings.
  recent_files_->FreeMRUItems();
  // An accepted close leaves no settings behind, so a second close event skips the saving.
  if (settings_) {
    const QRect bounds = frameGeometry();
    settings_->WindowTop = bounds.top();
    settings_->WindowLeft = bounds.left();
    settings_->WindowHeight = bounds.height();
    settings_->WindowWidth = bounds.width();
    settings_->WordWrap = document_->WordWrapOn;
    settings_->Save();
    settings_.reset();
  }
  return true;
}

// Goes through close() so that closeEvent can still refuse.
void TfrmQuillmere::Exit1Click() {
  close();
}

// At a width of 498 this gives (42330 + 50) / 100 = 423; at 10 the exact 8.5 becomes 9, since
// adding 50 rounds halves up.
void TfrmQuillmere::sbStatusResize() {
  // 85 % of the bar, to the nearest pixel, in whole numbers so no rounding error creeps in.
  sbStatus->SetPanelWidth((sbStatus->width() * 85 + 50) / 100);
}

// A click to the right of the first panel toggles edit mode. With that panel 423 wide, x = 424
// toggles and x = 423 does not.
void TfrmQuillmere::sbStatusMouseDown(int x) {
  if (document_->IsOpen() && x > sbStatus->PanelWidth(0)) SetEditMode(!document_->EditModeOn);
}

void TfrmQuillmere::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  Run([this] { FormShow(); });
}

void TfrmQuillmere::closeEvent(QCloseEvent* event) {
  // Starts as false so that the window stays open if FormClose does not come to an end and deliver
  // an answer.
  bool may_close = false;
  Run([&] { may_close = FormClose(); });
  if (may_close) {
    event->accept();
  } else {
    event->ignore();
  }
}

// QRect wants left, top, width, height, while the parameters come as top, left, height, width; all
// four are ints, so the compiler would not notice a swap.
void TfrmQuillmere::ApplyWindowBounds(int top, int left, int height, int width) {
  // The stored bounds are the outer ones, frame included.
  bounds_->Apply(QRect(left, top, width, height));
}

// Needs an open document. A title taken from the file name wins; otherwise the header's name bytes
// are decoded in the current code page. Qt shows its mark of unsaved changes in place of "[*]", so
// the title needs that placeholder.
void TfrmQuillmere::ShowDocumentCaption() {
  const QString& from_file_name = document_->TitleFromFileName;
  setWindowTitle(QStringLiteral("Quillmere - ") +
                 (from_file_name.isEmpty()
                      ? qm::DecodeBytes(document_->Doc().Header.Name, document_->CodePage())
                      : from_file_name) +
                 QStringLiteral("[*]"));
  ShowModified();
}

void TfrmQuillmere::ShowNoDocumentText() {
  reText->SetText(tr(kNoDocumentText).toStdString() + "\r\n");
}

void TfrmQuillmere::ShowModified() {
  setWindowModified(document_->IsOpen() && document_->Modified());
}

// Clears only panel 0, since the mode text in panel 1 belongs to UpdateCommandState.
void TfrmQuillmere::ShowNothingOpen() {
  ShowNoDocumentText();
  setWindowTitle(QStringLiteral("Quillmere"));
  setWindowModified(false);
  sbStatus->SetPanelText(0, QString());
}

// Search.

void TfrmQuillmere::Find1Click() {
  find_replace_->Find1Click();
}

void TfrmQuillmere::Findnext1Click() {
  find_replace_->Findnext1Click();
}

void TfrmQuillmere::Replace1Click() {
  find_replace_->Replace1Click();
}

void TfrmQuillmere::reTextKeyDown(const QKeyEvent& key) {
  find_replace_->reTextKeyDown(key);
}

// Command state.

TCommandFacts TfrmQuillmere::CommandFacts() const {
  // Null while nothing is open, so every fact read through it is guarded and comes out false.
  const qm::TDocFile* doc = document_->Get();
  TCommandFacts facts;
  facts.DocumentOpen = doc != nullptr;
  facts.EditMode = document_->EditModeOn;
  facts.WordWrap = document_->WordWrapOn;
  facts.Modified = document_->Modified();
  facts.HasBookmarks = doc && !doc->Bookmarks.empty();
  // The settings are gone after an accepted close, and the fact is then false.
  facts.DesktopInstalled = settings_ && settings_->DesktopInstalled;
  facts.Selection = reText->SelLength() != 0;
  facts.ClipboardText = ClipboardHoldsText();
  facts.DocFileName = doc && IsDocFileName(doc->FileName);
  facts.UndoAvailable = reText->document()->isUndoAvailable();
  facts.RedoAvailable = reText->document()->isRedoAvailable();
  return facts;
}

// The flag is stored first because the refresh reads it back through CommandFacts; ticks,
// read-only state and mode panel all follow from that one pass.
void TfrmQuillmere::SetEditMode(bool value) {
  document_->EditModeOn = value;
  UpdateCommandState();
}

void TfrmQuillmere::SetWordWrap(bool value) {
  document_->WordWrapOn = value;
  UpdateCommandState();
}

// Safe to call repeatedly, since the whole state is worked out anew each time. The rows name their
// state fields by member pointer.
void TfrmQuillmere::UpdateCommandState() {
  ShowModified();
  const TCommandState s = CommandStateOf(CommandFacts());
  const std::span<const TCommand> rows = Commands();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    QAction* item = menus_.Commands[row];
    // A null member pointer means that the row has no such rule, and the item keeps what it had.
    if (rows[row].Enabled) item->setEnabled(s.*rows[row].Enabled);
    if (rows[row].Checked) item->setChecked(s.*rows[row].Checked);
  }
  reText->SetWordWrap(s.WordWrapChecked);
  reText->SetReadOnly(s.TextReadOnly);
  // translate() takes a null-terminated string, hence the std::string made from the panel text. An
  // empty text is not looked up.
  sbStatus->SetPanelText(
      1, s.ModePanel.empty()
             ? QString()
             : QCoreApplication::translate("TCommandState", std::string(s.ModePanel).c_str()));
  menus_.mnuInsert->menuAction()->setVisible(s.InsertMenuVisible);
  JvPCEdit->setEnabled(s.Corrector);
  // Comes last, after the items have their new state.
  CopyBookmarkMenuToPopup();
}

void TfrmQuillmere::File1Click() {
  ApplyMenuOpenRule("File1");
}

void TfrmQuillmere::Edit1Click() {
  ApplyMenuOpenRule("Edit1");
}

void TfrmQuillmere::pmPopupPopup() {
  ApplyMenuOpenRule("pmPopup");
}

// Works from fresh facts, because the selection and the clipboard can change without a call to
// UpdateCommandState. Only rows placed in the named menu that have an opening rule are touched;
// strcmp is needed since comparing the pointers would compare addresses.
void TfrmQuillmere::ApplyMenuOpenRule(const char* menu) {
  const TMenuOpenState s = MenuOpenStateOf(CommandFacts());
  const std::span<const TCommand> rows = Commands();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (rows[row].OnMenuOpen && std::strcmp(rows[row].Place, menu) == 0)
      menus_.Commands[row]->setEnabled(s.*rows[row].OnMenuOpen);
  }
}

// View and clipboard. Font and colour changes last until the program ends; only the
// Settings dialog changes what the next start shows.

void TfrmQuillmere::ApplySettingsView() {
  // System colours come from the desktop's palette, not from the text area's own, which
  // Inverse colors may have changed.
  const QPalette desktop = QGuiApplication::palette();
  reText->setFont(ToQFont(settings_->Font));
  SetTextColors(ToQColor(settings_->Font.Color, desktop),
                ToQColor(settings_->BackgroundColor, desktop));
}

void TfrmQuillmere::SetTextColors(const QColor& text, const QColor& background) {
  reText->SetTextColor(text);
  reText->SetBackgroundColor(background);
}

// Changes a copy of the current font, so family and style survive the new size.
void TfrmQuillmere::SetFontPointSize(int points) {
  QFont font = reText->font();
  font.setPointSize(points);
  reText->setFont(font);
}

void TfrmQuillmere::EditMode1Click() {
  SetEditMode(!document_->EditModeOn);
}

void TfrmQuillmere::WordWrap1Click() {
  SetWordWrap(!document_->WordWrapOn);
}

void TfrmQuillmere::Cut1Click() {
  reText->cut();
}

void TfrmQuillmere::Copy1Click() {
  reText->copy();
}

void TfrmQuillmere::Paste1Click() {
  // Checked again here because the clipboard can change after the item was enabled.
  if (!ClipboardHoldsText()) return;
  // Plain text, as Ctrl+V pastes it; characters the code page cannot hold stay until a save
  // asks about them.
  reText->paste();
}

void TfrmQuillmere::SelectAll1Click() {
  reText->selectAll();
}

void TfrmQuillmere::Undo1Click() {
  reText->undo();
}

void TfrmQuillmere::Redo1Click() {
  reText->redo();
}

void TfrmQuillmere::Font1Click() {
  const auto choice = prompter_.ChooseFont({reText->font(), reText->TextColor()});
  // No choice means the dialog was cancelled, and font and colours stay. The dialog offers no
  // background, so the current one is passed on below.
  if (!choice) return;
  reText->setFont(choice->Font);
  SetTextColors(choice->Color, reText->BackgroundColor());
}

void TfrmQuillmere::Settings1Click() {
  // An unset hook is skipped, since calling an empty std::function throws. The dialog works on the
  // live settings, and FormClose writes them to disk.
  if (dialogs_.ShowSettings && dialogs_.ShowSettings(*settings_)) ApplySettingsView();
}

void TfrmQuillmere::mnuIncClick() {
  const int size = reText->font().pointSize();
  // 63 becomes 64, and at 64 the command does nothing.
  if (size < kLargestFontSize) SetFontPointSize(size + 1);
}

void TfrmQuillmere::mnuDecClick() {
  const int size = reText->font().pointSize();
  if (size > kSmallestFontSize) SetFontPointSize(size - 1);
}

void TfrmQuillmere::mnuInverseClick() {
  // Both colours are read before SetTextColors sets either, which is what makes the exchange work.
  SetTextColors(reText->BackgroundColor(), reText->TextColor());
}

// Turns the shown text back into bytes with the old page and decodes those bytes with the new one.
// This is done only for text held in the code page; the title and the menu tick are brought up to
// date in any case that needs them.
void TfrmQuillmere::CodePageClick(int number) {
  // The same bytes read in another code page; nothing changes on disk until a save.
  const qm::TCodePage& old_page = document_->CodePage();
  document_->SetCodePage(number);
  if (document_->IsOpen() && document_->TextInCodePage) {
    std::string bytes;
    qm::TUnencodable unencodable;
    old_page.FromUtf8(reText->Text(), bytes, unencodable);
    // The caret is carried over as a byte offset, because the number of characters before it can
    // change. After two characters of two bytes each it stands at byte 4; in a page with one byte
    // per character that is position 4.
    const int caret = reText->CodePageOffsetOf(reText->SelStart(), old_page);
    // Read before the text is replaced and put back afterwards, so that choosing another page does
    // not by itself count as an edit.
    const bool modified = reText->Modified();
    reText->SetTextInCodePage(bytes, document_->CodePage());
    reText->SetSelStart(reText->PositionOfCodePageOffset(caret, document_->CodePage()));
    reText->SetModified(modified);
  }
  // A title from a file name is made again in the new code page.
  if (document_->IsOpen() && !document_->TitleFromFileName.isEmpty()) document_->NameFromTitle();
  // The caption has to be built again because the header's name is also bytes read in the code
  // page.
  if (document_->IsOpen()) ShowDocumentCaption();
  ShowCodePage();
}

// Goes over all items, so the tick of the previous page is cleared as the new one is set.
void TfrmQuillmere::ShowCodePage() {
  for (QAction* item : menus_.mnuCodePage->actions())
    item->setChecked(item->data().toInt() == document_->CodePage().Number());
}

void TfrmQuillmere::JvSpeedItem7Click() {
  // isHidden() asks for the panel's own flag; isVisible() would also be false whenever the window
  // itself is not shown.
  JvPCEdit->setVisible(JvPCEdit->isHidden());
}

void TfrmQuillmere::UserGuide1Click() {
  // Checked up front so that the message can name the expected path; the current document is then
  // left alone.
  if (!FileExists(start_.UserGuide)) {
    prompter_.ShowMessage(
        tr("The user guide is not installed: %1").arg(PathToQString(start_.UserGuide)));
    return;
  }
  LoadDocument(start_.UserGuide, 0);
}

void TfrmQuillmere::About1Click() {
  // Does nothing until the hook is connected.
  if (dialogs_.ShowAbout) dialogs_.ShowAbout();
}
