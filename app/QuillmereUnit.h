#pragma once
// The main window: the one open document, the settings object, the menus, the tool bar, the
// text area and the status bar, and every command the user runs from them.
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Prompter.h"
#include "ebook/DocFile.h"
#include "settings/Settings.h"

class QAction;
class QKeyEvent;
class QMenu;
class QMimeData;
class QProgressBar;
class QTabWidget;
class QToolBar;
class TStatusBar;
class TTextArea;

// What the process hands the window at start-up.
struct TWindowStart {
  std::string IniFileName;
  std::string ExecutableDir;
  std::string CurrentDir;
  std::vector<std::string> Arguments;  // without the program's own name
};

// The dialogs are created after the main window; the program entry connects them here.
struct TDialogHooks {
  std::function<void()> ShowAbout;
  std::function<void(qm::TDocFile& doc, bool editable)> ShowDatabaseInfo;
  std::function<bool(qm::TSettings& settings)> ShowSettings;  // true on OK
  std::function<void(const std::string& file_name)> ShowInstall;
};

class TfrmQuillmere : public QMainWindow {
  Q_OBJECT
 public:
  TfrmQuillmere(IPrompter& prompter, TWindowStart start, QWidget* parent = nullptr);
  ~TfrmQuillmere() override;

  // Start-up and shutdown.
  void FormCreate();
  void FormShow();
  bool FormClose();  // false refuses the close
  void Exit1Click();
  void sbStatusResize();
  void sbStatusMouseDown(int x);

  // The document.
  void LoadDocument(const std::string& file_name, int position);
  void New1Click();
  void Open1Click();
  void Save1Click();
  void SaveAs1Click();
  void Close1Click();
  void Properties1Click();
  void Install1Click();
  void WMDropFiles(const QMimeData& drop);
  void SaveProgress(int percent);

  // Recent files.
  void CreateMRUItems();
  void UpdateMRUItems();
  void FreeMRUItems();
  void AddToMRU(const std::string& file_name);
  void MRUOpenClick(QAction* item);

  // Command state.
  void SetEditMode(bool value);
  void SetWordWrap(bool value);
  void UpdateCommandState();
  void File1Click();
  void Edit1Click();
  void pmPopupPopup();

  // Bookmark menus: the jump items are built by the bookmark commands.
  void RefreshBookmarkMenu();
  void ClearBookmarkMenu();
  void CopyBookmarkMenuToPopup();

  // View and clipboard.
  void EditMode1Click();
  void WordWrap1Click();
  void Cut1Click();
  void Copy1Click();
  void Paste1Click();
  void SelectAll1Click();
  void Font1Click();
  void Settings1Click();
  void mnuIncClick();
  void mnuDecClick();
  void mnuInverseClick();
  void JvSpeedItem7Click();
  void About1Click();

  // Runs a command; an error it does not catch is shown in the general error box.
  void RunCommand(const std::function<void()>& command);

  // State.
  std::unique_ptr<qm::TDocFile> CurrentDoc;
  std::unique_ptr<qm::TSettings> AppSettings;
  bool EditModeOn = false;
  bool WordWrapOn = true;
  bool PeanutNoteShown = false;
  int CurrentMRUSlot = 0;
  TDialogHooks Dialogs;

  // Controls.
  QMenu* File1 = nullptr;
  QAction *New1, *Open1, *Save1, *SaveAs1, *Close1, *N1, *Print1, *Install1, *N2, *Properties1,
      *MRUSeparator, *N8, *Exit1;
  QMenu* Edit1 = nullptr;
  QAction *Cut1, *Copy1, *Paste1, *N3, *SelectAll1, *N9, *WordWrap1, *N4, *EditMode1;
  QMenu* Search1 = nullptr;
  QAction *Find1, *Findnext1, *Replace1;
  QMenu* mnuInsert = nullptr;
  QAction *mnuBookHeader, *mnuSplitter;
  QMenu* mnuView = nullptr;
  QAction *mnuInc, *mnuDec, *mnuInverse;
  QMenu* Options1 = nullptr;
  QAction *Font1, *Settings1;
  QMenu* Bookmark1 = nullptr;
  QAction *Add1, *Update1, *Rename1, *Delete1, *BookmarkSeparator, *MoreBookmarks1;
  QMenu* Help1 = nullptr;
  QAction* About1;

  QMenu* pmPopup = nullptr;
  QAction *Cut2, *Copy2, *Paste2, *N5, *Find2, *N6, *EditMode2, *N7;
  QMenu* Bookmark2 = nullptr;

  QToolBar* JvSpeedBar1 = nullptr;
  QAction *JvSpeedItem1, *JvSpeedItem2, *JvSpeedItem3, *JvSpeedItem8, *JvSpeedItem4, *JvSpeedItem5,
      *JvSpeedItem6, *JvSpeedItem7;

  TTextArea* reText = nullptr;
  QTabWidget* JvPCEdit = nullptr;
  QProgressBar* prProgress = nullptr;
  TStatusBar* sbStatus = nullptr;

  TFileDialogRequest dlgOpen;
  TFileDialogRequest dlgSave;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TShortcut {
    QAction* Item;
    QKeyCombination Key;
    void (TfrmQuillmere::*MenuOpenRule)();  // null when the item's menu has none
  };

  void CreateMainMenu();
  void CreateFileMenu();
  void CreateEditMenu();
  void CreateOtherMenus();
  void CreatePopupMenu();
  void CreateSpeedBar();
  void CreateClientArea();
  void CreateFileDialogs();
  QAction* AddItem(QMenu* menu, const char* name, const QString& caption);
  QAction* AddSeparator(QMenu* menu, const char* name);
  void OnClick(QAction* item, void (TfrmQuillmere::*handler)());

  void AddShortcut(QAction* item, QKeyCombination key,
                   void (TfrmQuillmere::*menu_open_rule)() = nullptr);
  const TShortcut* FindShortcut(const QKeyEvent& key) const;
  void RunShortcut(const TShortcut& shortcut);
  bool OwnsKeyEvent(QObject* receiver) const;

  static QString PathToQString(const std::string& path);
  static std::string QStringToPath(const QString& path);

  void ShowErrorBox(const std::string& message);
  void ApplySettingsView();
  void ApplyWindowBounds(int top, int left, int height, int width);
  void SetTextColors(const QColor& text, const QColor& background);
  void SetFontPointSize(int points);
  void ShowDocumentCaption();
  void ShowNothingOpen();
  void LoadTextFile(const std::string& file_name);
  bool OpenDocFile(const std::string& file_name);
  void ReadDocText();
  void WriteCurrentDoc();
  void RunBookmarkScan();
  QAction* MRUItem(int slot) const;

  IPrompter& prompter_;
  std::optional<QRect> bounds_before_show_;
  TWindowStart start_;
  std::vector<TShortcut> shortcuts_;
};
