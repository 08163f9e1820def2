#pragma once
// The bookmark list dialog of Update, Rename, Delete and More Bookmarks: every bookmark's name
// in list order, OK and Cancel; a double click closes it with OK.
#include <QDialog>
#include <QStringList>
#include <vector>

class QListWidget;
class QPushButton;

class TfrmBookmark : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmBookmark(QWidget* parent = nullptr);

  // Entry i is bookmark i; nothing is selected afterwards. Names show as they are: an
  // ampersand is no access key here.
  void FillBookmarkList(const QStringList& names);
  // Several entries may be selected while on (Delete); one at most while off.
  void SetMultiSelect(bool on);
  // The selected entries' indexes, ascending.
  std::vector<int> SelectedIndexes() const;
  // The selected entry, or -1.
  int SelectedIndex() const;

  void lbBookmarksDblClick();

  QListWidget* lbBookmarks = nullptr;
  QPushButton* pbOK = nullptr;
  QPushButton* pbCancel = nullptr;

 private:
  int item_height_ = 16;
};
