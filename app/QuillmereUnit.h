#pragma once
// The main window: a coordinator of small parts (menus, recent files, shortcuts, the open
// document, the command state). Its commands are the rows of one table (app/Commands.h),
// whose items run them; what it shows of itself besides is small.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/CommandState.h"
#include "app/Commands.h"
#include "app/MainMenus.h"
#include "ebook/DocFile.h"
#include "settings/Settings.h"
#include "util/CodePage.h"
#include "widgets/Prompter.h"

class QKeyEvent;
class QMimeData;
class QPrinter;
class QProgressBar;
class QTabWidget;
class TBookmarkMenu;
class TFindReplace;
class TOpenDocument;
class TRecentFilesMenu;
class TStatusBar;
class TTextPrinter;
class TTextArea;
class TWindowBounds;

// What the process hands the window at start-up.
struct TWindowStart {
  std::string IniFileName;
  std::string ExecutableDir;
  std::string CurrentDir;
  std::string DocumentsDir;            // where the file dialogs start by default
  std::string UserGuide;               // the user guide e-book, opened by F1
  std::vector<std::string> Arguments;  // without the program's own name
};

// The dialogs are created after the main window; the program entry connects them here.
struct TDialogHooks {
  std::function<void()> ShowAbout;
  // True when OK changed what a save writes; names are bytes of `code_page`.
  std::function<bool(qm::TDocFile& doc, bool editable, const qm::TCodePage& code_page)>
      ShowDatabaseInfo;
  std::function<bool(qm::TSettings& settings)> ShowSettings;  // true on OK
  std::function<void(const std::string& file_name)> ShowInstall;
  // The bookmark list under `caption`: the indexes selected when it closed with OK (several
  // only with `multiple`), nothing on Cancel.
  std::function<std::optional<std::vector<int>>(const QString& caption,
                                                const std::vector<qm::TBookmark>& bookmarks,
                                                const qm::TCodePage& code_page, bool multiple)>
      ChooseBookmarks;
};

class TfrmQuillmere : public QMainWindow {
  Q_OBJECT
 public:
  TfrmQuillmere(IPrompter& prompter, TWindowStart start, QWidget* parent = nullptr);
  ~TfrmQuillmere() override;

  void SetDialogHooks(TDialogHooks hooks);
  // What the window holds, for the dialogs it hands them to; null when nothing is open.
  const qm::TDocFile* CurrentDoc() const;
  qm::TSettings& AppSettings();

  // What the other parts of the program ask of the window: a document opened at a text
  // position, and edit mode. Every other command is an item of the menus or the speed bar.
  void LoadDocument(const std::string& file_name, int position);
  void SetEditMode(bool value);

  // Every command of the window, one row each; the items are built from them.
  static std::span<const TCommand> Commands();
  // Tests see which row an item runs; a watch that answers false holds the handler back.
  void SetCommandWatch(std::function<bool(const TCommand&)> watch);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Start-up and shutdown.
  void FormCreate();
  void FormShow();
  bool FormClose();  // false refuses the close
  void Exit1Click();
  void sbStatusResize();
  void sbStatusMouseDown(int x);

  // The document.
  void New1Click();
  void Open1Click();
  void Save1Click();
  void SaveAs1Click();
  void Close1Click();
  void Properties1Click();
  void Install1Click();
  void Print1Click();
  void WMDropFiles(const QMimeData& drop);
  void SaveProgress(int percent);

  // Search.
  void Find1Click();
  void Findnext1Click();
  void Replace1Click();
  void reTextKeyDown(const QKeyEvent& key);

  // Command state: the refresh, and the rules of the menus as they drop down.
  void SetWordWrap(bool value);
  void UpdateCommandState();
  void File1Click();
  void Edit1Click();
  void pmPopupPopup();
  void ApplyMenuOpenRule(const char* menu);

  // Bookmarks.
  void Add1Click();
  void Update1Click();
  void Rename1Click();
  void Delete1Click();
  void MoreBookmarks1Click();
  void BookmarkOpenClick(int index);
  void RefreshBookmarkMenu();
  void ClearBookmarkMenu();
  void BuildBookmarkMenu();
  void CopyBookmarkMenuToPopup();
  void ScanBookmarks();

  // Insertions.
  void mnuBookHeaderClick();
  void mnuSplitterClick();

  // View and clipboard.
  void EditMode1Click();
  void WordWrap1Click();
  void Cut1Click();
  void Copy1Click();
  void Paste1Click();
  void SelectAll1Click();
  void Undo1Click();
  void Redo1Click();
  void Font1Click();
  void Settings1Click();
  void mnuIncClick();
  void mnuDecClick();
  void mnuInverseClick();
  void JvSpeedItem7Click();
  // Reads the open book's bytes again in the code page `number`.
  void CodePageClick(int number);
  void UserGuide1Click();
  void About1Click();

  void ConnectCommands();
  void ConnectKeys();
  void RunCommandRow(std::size_t row);
  void CreateClientArea();
  void CreateFileDialogs();
  std::optional<std::string> AskSaveFileName();
  void Run(const std::function<void()>& command);
  void RunMenuRule(TMenuRule rule);
  TCommandFacts CommandFacts() const;

  bool CloseDocument();
  void LoadTextFile(const std::string& file_name);
  bool OpenDocFile(const std::string& file_name);
  void ReadDocText(int position, bool scan);
  void SaveUnder(const std::string& file_name);
  void WriteCurrentDoc(bool as_text);
  std::optional<int> ChooseOneBookmark(const QString& caption);
  // The scan on text not yet shown; the caret's new place when markers were found.
  // `text` is UTF-8 and `caret` an offset in it.
  std::optional<int> ScanBookmarksIn(std::string& text, int caret);
  // The caret as bookmarks hold it: an offset in the book's bytes.
  int CaretInBookBytes() const;
  // The title bar's mark of unsaved changes.
  void ShowModified();
  // The placeholder line of the text area while nothing is open.
  void ShowNoDocumentText();
  std::optional<std::string> AskBookmarkName(const QString& prompt);
  void ShowDocumentCaption();
  void ShowNothingOpen();

  void ApplySettingsView();
  void ApplyWindowBounds(int top, int left, int height, int width);
  void SetTextColors(const QColor& text, const QColor& background);
  void SetFontPointSize(int points);
  void ShowCodePage();

  IPrompter& prompter_;
  TWindowStart start_;
  TDialogHooks dialogs_;
  std::unique_ptr<qm::TSettings> settings_;
  bool PeanutNoteShown = false;

  TMenuItems menus_{};
  std::function<bool(const TCommand&)> command_watch_;
  TTextArea* reText = nullptr;
  QTabWidget* JvPCEdit = nullptr;
  QProgressBar* prProgress = nullptr;
  TStatusBar* sbStatus = nullptr;
  TFileDialogRequest dlgOpen;
  TFileDialogRequest dlgSave;

  std::unique_ptr<TOpenDocument> document_;
  std::unique_ptr<TRecentFilesMenu> recent_files_;
  std::unique_ptr<TBookmarkMenu> bookmark_menu_;
  std::unique_ptr<TFindReplace> find_replace_;
  // The print dialog's choices and the last page rectangle carry over from print to print.
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<TTextPrinter> text_printer_;
  TWindowBounds* bounds_ = nullptr;  // a child of the window
};
