/*
 * Shows the bookmarks in a fixed-size list dialog and gives back the positions picked.
 * ChooseBookmarks runs the whole course: fill the list, set the selection mode, show the dialog,
 * read the selection and return to single selection. Entries are added in the vector's order and
 * not sorted, so a row number is also an index into the caller's bookmarks.
 */
#include "dialogs/frmBookmarkUnit.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <functional>

#include "widgets/CodePage.h"

namespace {

// Sizes are laid out for 120 dots per inch.
constexpr double kDesignDpi = 120.0;

// A list box that reports a double click anywhere on it, the empty part included, once its own
// handling has selected the entry under the mouse.
class TBookmarkListBox : public QListWidget {
 public:
  // Takes a callback because the list's own itemDoubleClicked signal needs an item under the mouse
  // and stays silent on the empty part.
  TBookmarkListBox(QWidget* parent, std::function<void()> on_double_click)
      : QListWidget(parent), on_double_click_(std::move(on_double_click)) {}

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) on_double_click_();
  }

 private:
  std::function<void()> on_double_click_;
};

}  // namespace

TfrmBookmark::TfrmBookmark(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmBookmark"));
  setWindowTitle(tr("Bookmark"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  const double scale = logicalDpiX() / kDesignDpi;
  // Adds a half because the cast cuts off the fraction. At 96 dots per inch the scale is 0.8, so
  // 259 becomes 207 and 16, at 12.8, becomes 13.
  auto scaled = [scale](int design) { return static_cast<int>(design * scale + 0.5); };
  auto place = [&](QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(scaled(x), scaled(y), scaled(width), scaled(height));
  };
  setFixedSize(scaled(259), scaled(289));
  move(scaled(173), scaled(134));

  lbBookmarks = new TBookmarkListBox(this, [this] { lbBookmarksDblClick(); });
  lbBookmarks->setObjectName(QStringLiteral("lbBookmarks"));
  lbBookmarks->setUniformItemSizes(true);
  place(lbBookmarks, 8, 8, 241, 233);
  SetMultiSelect(false);

  pbOK = new QPushButton(tr("OK"), this);
  pbOK->setObjectName(QStringLiteral("pbOK"));
  pbOK->setDefault(true);
  place(pbOK, 48, 256, 75, 25);
  pbCancel = new QPushButton(tr("Cancel"), this);
  pbCancel->setObjectName(QStringLiteral("pbCancel"));
  place(pbCancel, 144, 256, 75, 25);
  connect(pbOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(pbCancel, &QPushButton::clicked, this, &QDialog::reject);
  item_height_ = scaled(16);
}

std::optional<std::vector<int>> TfrmBookmark::ChooseBookmarks(
    const QString& caption, const std::vector<qm::TBookmark>& bookmarks,
    const qm::TCodePage& code_page, bool multiple) {
  setWindowTitle(caption);
  FillBookmarkList(bookmarks, code_page);
  SetMultiSelect(multiple);
  const bool ok = ShowModal(*this) == QDialog::Accepted;
  // Read and reset before the result is looked at, so Cancel restores single selection too.
  std::vector<int> chosen = SelectedIndexes();
  SetMultiSelect(false);
  // Cancel gives no value, while OK with nothing selected gives an empty vector; callers have to
  // tell the two apart.
  if (!ok) return std::nullopt;
  return chosen;
}

void TfrmBookmark::FillBookmarkList(const std::vector<qm::TBookmark>& bookmarks,
                                    const qm::TCodePage& code_page) {
  lbBookmarks->clear();
  for (const qm::TBookmark& bookmark : bookmarks) {
    auto* item = new QListWidgetItem(qm::DecodeBytes(bookmark.Name, code_page), lbBookmarks);
    item->setSizeHint(QSize(0, item_height_));
  }
  lbBookmarks->clearSelection();
  // The current row is kept apart from the selection, so both are cleared.
  lbBookmarks->setCurrentRow(-1);
}

void TfrmBookmark::SetMultiSelect(bool on) {
  lbBookmarks->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                   : QAbstractItemView::SingleSelection);
}

std::vector<int> TfrmBookmark::SelectedIndexes() const {
  std::vector<int> rows;
  for (const QModelIndex& index : lbBookmarks->selectionModel()->selectedIndexes())
    rows.push_back(index.row());
  // The selection model promises no row order: picking 5 and then 2 may list 5 first.
  // SelectedIndex relies on the sort to return the lowest row.
  std::sort(rows.begin(), rows.end());
  return rows;
}

int TfrmBookmark::SelectedIndex() const {
  const std::vector<int> rows = SelectedIndexes();
  return rows.empty() ? -1 : rows.front();
}

// Also runs for a double click on the empty part, so the dialog can be accepted with nothing
// selected.
void TfrmBookmark::lbBookmarksDblClick() {
  accept();
}
