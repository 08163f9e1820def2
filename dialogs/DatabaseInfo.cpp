/*
 * Shows a document's database header and records, and on OK writes the edited name, flags and
 * compression back into that document. Refresh has to run first: it keeps pointers to the document
 * and its code page, which pbOKClick uses later. The name validator reads the same code page
 * pointer, so it follows each Refresh. OK compares the new values with the old ones to set what
 * Changed reports, while Cancel writes nothing.
 */
#include "dialogs/DatabaseInfo.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValidator>
#include <cmath>
#include <optional>

#include "dialogs/NamedWidget.h"
#include "widgets/CodePage.h"

namespace {

// Limits what is typed, not what is set: a 32-byte name read from a file is shown and kept
// whole, where QLineEdit::setMaxLength would cut it. The limit is in the book's bytes, so a
// character that would not fit whole is refused.
class TTypedLengthValidator : public QValidator {
 public:
  // Takes a reference to the dialog's pointer, not a copy of it. Refresh points code_page_ at
  // another page for another book, and a copy would go on measuring in the first one.
  TTypedLengthValidator(int max_bytes, const qm::TCodePage* const& code_page, QObject* parent)
      : QValidator(parent), max_bytes_(max_bytes), code_page_(code_page) {}
  State validate(QString& input, int&) const override {
    // Counts encoded bytes, not characters. With one byte left, a two-byte character gives
    // Invalid, and the line edit refuses the key; Intermediate would let it in.
    const size_t bytes = code_page_->EncodedSizeOfUtf8(input.toStdString());
    return bytes <= static_cast<size_t>(max_bytes_) ? Acceptable : Invalid;
  }

 private:
  int max_bytes_;
  const qm::TCodePage* const& code_page_;
};

// Starts with no rows, so the caller must set the row count before filling cells. The cells cannot
// be edited.
QTableWidget* Grid(const char* name, int columns, QWidget* parent) {
  auto* grid = new QTableWidget(0, columns, parent);
  grid->setObjectName(QLatin1String(name));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

// The grid owns the item and deletes the one it replaces, so a repeated Refresh leaks nothing. The
// row must already exist.
void SetCell(QTableWidget& grid, int row, int column, const QString& text) {
  grid.setItem(row, column, new QTableWidgetItem(text));
}

// Decodes the type and creator codes in the default code page, not the book's, so they read the
// same whichever page the book uses.
QString FourChars(const std::string& code) {
  return qm::DecodeBytes(code, qm::TCodePage::Get(qm::kDefaultCodePage));
}

}  // namespace

QString ShortDateText(qm::TDateTime value) {
  // The whole days count from 1899-12-30 whatever the sign; the fraction is the time of day.
  const double days = std::trunc(value);
  // Tested before the cast, because converting a NaN, an infinity or a number too large for qint64
  // is undefined. Such a value shows as an empty cell.
  if (!std::isfinite(days) || std::fabs(days) > 1e8) return QString();
  // For example, 2.75 gives day 2, 1900-01-01, and -1.25 gives day -1, 1899-12-29. Rounding down
  // instead would put the second a day too early.
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  return QLocale().toString(date, QLocale::ShortFormat);
}

TfrmDatabaseInfo::TfrmDatabaseInfo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDatabaseInfo"));
  setWindowTitle(tr("Database Information"));

  lbDBName = new QLabel(tr("Database name:"), this);
  lbDBName->setObjectName(QStringLiteral("lbDBName"));
  edDBName = new QLineEdit(this);
  edDBName->setObjectName(QStringLiteral("edDBName"));
  // code_page_ already points at the default page through its initializer, so the validator works
  // before the first Refresh. The line edit is the validator's parent and deletes it; setValidator
  // alone would not.
  edDBName->setValidator(new TTypedLengthValidator(kNameMaxTyped, code_page_, edDBName));
  lbDBName->setBuddy(edDBName);
  lbDBFileSize = new QLabel(tr("File size:"), this);
  lbDBFileSize->setObjectName(QStringLiteral("lbDBFileSize"));
  txDBFileSize = new QLabel(this);
  txDBFileSize->setObjectName(QStringLiteral("txDBFileSize"));
  txDBFileSize->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  cbCompressed = NewNamed<QCheckBox>("cbCompressed", tr("Compressed"), this);

  gbDBInfo = new QGroupBox(tr("Database information"), this);
  gbDBInfo->setObjectName(QStringLiteral("gbDBInfo"));
  sgMoreInfo = Grid("sgMoreInfo", 2, gbDBInfo);
  sgMoreInfo->horizontalHeader()->hide();
  // Must match the twelve rows that FillHeaderGrid writes.
  sgMoreInfo->setRowCount(12);
  (new QVBoxLayout(gbDBInfo))->addWidget(sgMoreInfo);

  gbDBFlags = new QGroupBox(tr("Flags"), this);
  gbDBFlags->setObjectName(QStringLiteral("gbDBFlags"));
  cbReadOnly = NewNamed<QCheckBox>("cbReadOnly", tr("Read only"), gbDBFlags);
  cbDirty = NewNamed<QCheckBox>("cbDirty", tr("Dirty"), gbDBFlags);
  cbBackup = NewNamed<QCheckBox>("cbBackup", tr("Backup"), gbDBFlags);
  cbOverwrite = NewNamed<QCheckBox>("cbOverwrite", tr("Overwrite"), gbDBFlags);
  cbForceReset = NewNamed<QCheckBox>("cbForceReset", tr("Force reset"), gbDBFlags);
  cbNoBeam = NewNamed<QCheckBox>("cbNoBeam", tr("No beaming"), gbDBFlags);
  auto* flags = new QVBoxLayout(gbDBFlags);
  for (QCheckBox* box : {cbReadOnly, cbDirty, cbBackup, cbOverwrite, cbForceReset, cbNoBeam})
    flags->addWidget(box);
  flags->addStretch(1);

  dbRecInfo = new QGroupBox(tr("Record information"), this);
  dbRecInfo->setObjectName(QStringLiteral("dbRecInfo"));
  sgRecInfo = Grid("sgRecInfo", 3, dbRecInfo);
  // The fixed heading row stays in view as the records scroll.
  sgRecInfo->setHorizontalHeaderLabels({tr("Record"), tr("Offset"), tr("Size")});
  (new QVBoxLayout(dbRecInfo))->addWidget(sgRecInfo);

  pbOK = new QPushButton(tr("OK"), this);
  pbOK->setObjectName(QStringLiteral("pbOK"));
  pbOK->setDefault(true);
  connect(pbOK, &QPushButton::clicked, this, &TfrmDatabaseInfo::pbOKClick);
  pbCancel = new QPushButton(tr("Cancel"), this);
  pbCancel->setObjectName(QStringLiteral("pbCancel"));
  connect(pbCancel, &QPushButton::clicked, this, &TfrmDatabaseInfo::pbCancelClick);

  auto* top = new QGridLayout;
  top->addWidget(lbDBName, 0, 0);
  top->addWidget(edDBName, 0, 1);
  top->addWidget(lbDBFileSize, 1, 0);
  top->addWidget(txDBFileSize, 1, 1);
  top->addWidget(cbCompressed, 2, 1);
  top->setColumnStretch(1, 1);
  auto* middle = new QHBoxLayout;
  middle->addWidget(gbDBInfo, 1);
  middle->addWidget(gbDBFlags);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(pbOK);
  buttons->addWidget(pbCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle, 1);
  layout->addWidget(dbRecInfo, 1);
  layout->addLayout(buttons);
}

// Keeps the addresses of both the document and the code page, so both must stay valid until OK has
// run. Clearing changed_ here stops Changed from reporting an edit made to the document shown
// before.
void TfrmDatabaseInfo::Refresh(qm::TDocFile& doc, bool editable, const qm::TCodePage& code_page) {
  doc_ = &doc;
  editable_ = editable;
  changed_ = false;
  // Set before the name goes into the field, as the validator measures the text through this
  // pointer.
  code_page_ = &code_page;
  const qm::TPDBHeader& header = doc.Header;
  edDBName->setText(qm::DecodeBytes(header.Name, code_page));
  txDBFileSize->setText(tr("%n bytes", nullptr, doc.FileSize));
  cbReadOnly->setChecked(header.ReadOnly);
  cbDirty->setChecked(header.Dirty);
  cbBackup->setChecked(header.Backup);
  cbOverwrite->setChecked(header.Overwrite);
  cbForceReset->setChecked(header.ForceReset);
  cbNoBeam->setChecked(header.NoBeam);
  cbCompressed->setChecked(doc.Compressed);
  FillHeaderGrid(header);
  FillRecordGrid(doc);
  EnableEditing(editable);
}

void TfrmDatabaseInfo::FillHeaderGrid(const qm::TPDBHeader& header) {
  // A new row needs the array size, the loop bound and the constructor's row count raised
  // together.
  const QString rows[12][2] = {
      {tr("Records"), QString::number(header.NumRecords)},
      {tr("Type"), FourChars(header.Type)},
      {tr("Creator"), FourChars(header.Creator)},
      {tr("Version"), QString::number(header.Version)},
      {tr("Created"), ShortDateText(header.CreationDate)},
      {tr("Modified"), ShortDateText(header.ModificationDate)},
      {tr("Backed up"), ShortDateText(header.BackupDate)},
      {tr("Mod number"), QString::number(header.ModificationNumber)},
      {tr("AppInfoArea"), QString::number(header.AppInfoID)},
      {tr("SortInfoArea"), QString::number(header.SortInfoID)},
      {tr("Next record list"), QString::number(header.NextRecordListID)},
      {tr("ID Seed"), QString::number(header.UniqueIDSeed)},
  };
  for (int row = 0; row < 12; ++row) {
    SetCell(*sgMoreInfo, row, 0, rows[row][0]);
    SetCell(*sgMoreInfo, row, 1, rows[row][1]);
  }
}

void TfrmDatabaseInfo::FillRecordGrid(const qm::TDocFile& doc) {
  // The records held in memory, whatever the header's count says.
  sgRecInfo->setRowCount(doc.RecordCount());
  // The row count was set first: it makes the rows that SetCell needs and drops those left over
  // from a longer document.
  for (int i = 0; i < doc.RecordCount(); ++i) {
    const qm::TPDBRecordHeader& record = doc.Records[i];
    // Numbered from 1 for the reader, while Records counts from 0.
    SetCell(*sgRecInfo, i, 0, QString::number(i + 1));
    SetCell(*sgRecInfo, i, 1, QString::number(record.Offset));
    SetCell(*sgRecInfo, i, 2, QString::number(record.Size));
  }
}

// Without editing, only OK remains as a button, and pbOKClick then just closes the dialog. The
// boxes are listed beside their group because a box disabled by itself stays disabled when its
// group is enabled again.
void TfrmDatabaseInfo::EnableEditing(bool editable) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{edDBName, cbCompressed, pbCancel, gbDBFlags, cbReadOnly,
                                       cbDirty, cbBackup, cbOverwrite, cbForceReset, cbNoBeam})
    control->setEnabled(editable);
  pbOK->setEnabled(true);
}

// Settles the name first, then copies the controls into the document, then works out whether
// anything differs. In view mode it skips all this, and changed_ keeps the false that Refresh gave
// it.
void TfrmDatabaseInfo::pbOKClick() {
  if (editable_ && doc_) {
    qm::TPDBHeader& header = doc_->Header;
    // A copy, not a reference: the header is overwritten below and the old values are needed for
    // the comparison.
    const qm::TPDBHeader before = header;
    // Compression is held by the document, not its header, so the copy above does not cover it.
    const bool was_compressed = doc_->Compressed;
    // A name shown and left alone keeps its bytes, whatever they decode to.
    if (edDBName->text() != qm::DecodeBytes(header.Name, *code_page_)) {
      std::optional<qm::TNameBytes> name;
      if (prompter_) {
        name = qm::AskNameBytes(*prompter_, edDBName->text(), *code_page_, qm::kDatabaseNameLength);
        // No name was settled, so the dialog stays open. Nothing has been written yet; moving the
        // flags above this point would leave a half-applied edit.
        if (!name) return;
      } else {
        name = qm::NameBytes(edDBName->text(), *code_page_, qm::kDatabaseNameLength);
      }
      header.Name = name->Bytes;
    }
    header.ReadOnly = cbReadOnly->isChecked();
    // A box the user can tick takes effect like its neighbours.
    header.Dirty = cbDirty->isChecked();
    header.Backup = cbBackup->isChecked();
    header.Overwrite = cbOverwrite->isChecked();
    header.ForceReset = cbForceReset->isChecked();
    header.NoBeam = cbNoBeam->isChecked();
    doc_->Compressed = cbCompressed->isChecked();
    // Compares results, not clicks: a box ticked and then cleared again is no change. The name is
    // compared in bytes, so a retyped name that encodes to the same bytes is none either. A new
    // editable field has to be added here, or Changed will miss it.
    changed_ = header.Name != before.Name || header.ReadOnly != before.ReadOnly ||
               header.Dirty != before.Dirty || header.Backup != before.Backup ||
               header.Overwrite != before.Overwrite || header.ForceReset != before.ForceReset ||
               header.NoBeam != before.NoBeam || doc_->Compressed != was_compressed;
  }
  accept();
}

// Needs no undo, since the controls reach the document only through OK; the next Refresh
// overwrites whatever was left in them.
void TfrmDatabaseInfo::pbCancelClick() {
  reject();
}
