#pragma once
// The bookmark list dialog of Update, Rename, Delete and More Bookmarks: every bookmark's name
// in list order, OK and Cancel; a double click closes it with OK.
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "ebook/DocFile.h"
#include "util/CodePage.h"

class QListWidget;
class QPushButton;

class TfrmBookmark : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmBookmark(QWidget* parent = nullptr);

  // The window's ChooseBookmarks: the dialog under `caption` over `bookmarks`, shown modally;
  // the selected indexes (several only with `multiple`) when it closes with OK, nothing on
  // Cancel. Single selection again afterwards.
  std::optional<std::vector<int>> ChooseBookmarks(const QString& caption,
                                                  const std::vector<qm::TBookmark>& bookmarks,
                                                  const qm::TCodePage& code_page, bool multiple);

  // Entry i is bookmark i's name, shown as it is; nothing is selected afterwards.
  // Names are bytes of `code_page`.
  void FillBookmarkList(const std::vector<qm::TBookmark>& bookmarks,
                        const qm::TCodePage& code_page = qm::TCodePage::Get(qm::kDefaultCodePage));
  // Several entries may be selected while on (Delete); one at most while off.
  void SetMultiSelect(bool on);
  // The selected entries' indexes, ascending.
  std::vector<int> SelectedIndexes() const;
  // The selected entry, or -1.
  int SelectedIndex() const;

  void lbBookmarksDblClick();

  // Shows the dialog modally and gives its result; exec() unless a test puts its own here.
  std::function<int(TfrmBookmark&)> ShowModal = [](TfrmBookmark& dialog) { return dialog.exec(); };

  QListWidget* lbBookmarks = nullptr;
  QPushButton* pbOK = nullptr;
  QPushButton* pbCancel = nullptr;

 private:
  int item_height_ = 16;
};
