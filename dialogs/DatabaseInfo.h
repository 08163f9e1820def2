#pragma once
// The Database Information dialog: the open document's Palm database header and record list,
// and, in edit mode, its name, attribute flags and compression. It changes only the document
// in memory; the next save writes the changes.
#include <QDialog>
#include <QString>

#include "ebook/DocFile.h"
#include "util/CodePage.h"

class IPrompter;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// A date-time value's date in the user's short date format, without the time of day.
QString ShortDateText(qm::TDateTime value);

class TfrmDatabaseInfo : public QDialog {
  Q_OBJECT
 public:
  // Bytes in the book's code page, which the 32-byte field holds with its zero byte.
  static constexpr int kNameMaxTyped = static_cast<int>(qm::kDatabaseNameLength);

  explicit TfrmDatabaseInfo(QWidget* parent = nullptr);
  // Where OK asks about a name the code page cannot hold; without one the name keeps '?'.
  void SetPrompter(IPrompter* prompter) { prompter_ = prompter; }

  // Fills every control from `doc`, which must outlive the next OK, and enables the editing
  // controls when `editable`; the name is bytes of `code_page`.
  void Refresh(qm::TDocFile& doc, bool editable, const qm::TCodePage& code_page);
  // Whether the last OK changed anything a save writes.
  bool Changed() const { return changed_; }
  void pbOKClick();
  void pbCancelClick();

  QLabel* lbDBName = nullptr;
  QLineEdit* edDBName = nullptr;
  QLabel* lbDBFileSize = nullptr;
  QLabel* txDBFileSize = nullptr;
  QCheckBox* cbCompressed = nullptr;
  QGroupBox* gbDBInfo = nullptr;
  QTableWidget* sgMoreInfo = nullptr;
  QGroupBox* gbDBFlags = nullptr;
  QCheckBox* cbReadOnly = nullptr;
  QCheckBox* cbDirty = nullptr;
  QCheckBox* cbBackup = nullptr;
  QCheckBox* cbOverwrite = nullptr;
  QCheckBox* cbForceReset = nullptr;
  QCheckBox* cbNoBeam = nullptr;
  QGroupBox* dbRecInfo = nullptr;
  QTableWidget* sgRecInfo = nullptr;
  QPushButton* pbOK = nullptr;
  QPushButton* pbCancel = nullptr;

 private:
  void FillHeaderGrid(const qm::TPDBHeader& header);
  void FillRecordGrid(const qm::TDocFile& doc);
  void EnableEditing(bool editable);

  qm::TDocFile* doc_ = nullptr;
  bool editable_ = false;
  bool changed_ = false;
  const qm::TCodePage* code_page_ = &qm::TCodePage::Get(qm::kDefaultCodePage);
  IPrompter* prompter_ = nullptr;
};
