/*
 * Builds a small Doc book byte by byte, opens it and checks what the database information dialog
 * shows of it and writes back to it. The fixture's Open turns the bytes into a TDocFile; Refresh
 * then fills the dialog from that document, with a flag for edit mode and the code page of the
 * name. Tests change the controls, press OK or Cancel, and look at the document's header, which
 * may change only through OK in edit mode.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>

#include "dialogs/DatabaseInfo.h"
#include "support/QtApp.h"
#include "support/TempDir.h"

// GoogleTest finds this printer through the namespace of QString, so it has to stay outside the
// unnamed namespace below. It makes a failed comparison show readable text.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

using qm::testing::TTempDir;

// High byte first, as Palm databases store numbers. The casts keep eight bits each, so anything
// above the low 16 bits of the value is dropped.
void PutU16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}
// The upper half goes first, which keeps the whole number in big-endian order: 0x80000000 becomes
// 80 00 00 00.
void PutU32(std::string& out, uint32_t value) {
  PutU16(out, value >> 16);
  PutU16(out, value & 0xFFFF);
}

// One in the afternoon rather than midnight, so that a cell showing the time of day would not
// equal the expected date.
constexpr uint32_t kMay17th2020At1pm = 18399u * 86400 + 13 * 3600;  // seconds from 1970

// A plain Doc e-book with the text "Hello": the header's fields as given, the header record
// and one text record.
std::string DocBytes(const std::string& name, uint16_t attributes, uint32_t app_info) {
  // The name field is 32 bytes wide and filled up with zeros. A name of 32 characters leaves no
  // room for a closing zero, which the test of long names makes use of.
  std::string out(name.substr(0, 32));
  out.resize(32, '\0');
  PutU16(out, attributes);
  PutU16(out, 3);                  // version
  PutU32(out, kMay17th2020At1pm);  // created
  PutU32(out, kMay17th2020At1pm);  // modified
  PutU32(out, 0);                  // backed up
  // Read as a signed number this is -2, the text expected in the dialog.
  PutU32(out, 0xFFFFFFFE);         // modification number
  PutU32(out, app_info);
  PutU32(out, 0);  // sort info
  out += "TEXtREAd";
  PutU32(out, 77);  // unique ID seed
  PutU32(out, 0);   // next record list
  // The number of records, followed by one entry of eight bytes for each: the record's offset,
  // then its attributes and ID. Offsets must agree with the layout. The header is 78 bytes, two
  // entries bring it to 94, the two zero bytes after them to 96, and the header record's 16 bytes
  // to 112, where the text starts.
  PutU16(out, 2);
  PutU32(out, 96);
  PutU32(out, 0);
  PutU32(out, 112);
  PutU32(out, 1);
  out.append(2, '\0');
  PutU16(out, 1);  // plain
  PutU16(out, 0);
  // The length of "Hello"; the next number counts its text records. A longer text would need this
  // length changed as well.
  PutU32(out, 5);
  PutU16(out, 1);
  PutU16(out, 4096);
  PutU32(out, 0);
  return out + "Hello";
}

// Uses the default locale, so the expected dates follow the date format of the machine the tests
// run on.
QString Short(const QDate& date) {
  return QLocale().toString(date, QLocale::ShortFormat);
}

class DatabaseInfo : public ::testing::Test {
 protected:
  // The default attribute sets the backup flag alone. The stream is a temporary that closes at the
  // end of its statement, so the file is complete before it is opened for reading. A second call
  // in one test would overwrite the first book.
  std::unique_ptr<qm::TDocFile> Open(const std::string& name, uint16_t attributes = 0x0008,
                                     uint32_t app_info = 0) {
    const std::string path = dir_ / "book.pdb";
    std::ofstream(path, std::ios::binary) << DocBytes(name, attributes, app_info);
    return qm::TDocFile::CreateFromFile(path);
  }
  // A cell without an item gives a text that matches no expected value, so the test fails with a
  // message instead of following a null pointer.
  QString Cell(const QTableWidget* grid, int row, int column) const {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
  }
  // The controls that are enabled in edit mode and disabled outside it. OK is left out because it
  // stays enabled outside edit mode, where it just closes the dialog.
  std::vector<QWidget*> EditingControls() const {
    return {dialog_.edDBName,     dialog_.cbCompressed, dialog_.pbCancel, dialog_.gbDBFlags,
            dialog_.cbReadOnly,   dialog_.cbDirty,      dialog_.cbBackup, dialog_.cbOverwrite,
            dialog_.cbForceReset, dialog_.cbNoBeam};
  }

  // Members are built in the order of their declaration, and a widget needs the application to
  // exist first. This member must therefore stay above the dialog; a call in the fixture's
  // constructor body would come too late.
  struct TAppFirst {
    TAppFirst() { TestApp(); }
  } app_first_;
  TTempDir dir_;
  TfrmDatabaseInfo dialog_;
};

TEST_F(DatabaseInfo, ShowsTheHeaderAndTheRecordsOfABook) {
  auto doc = Open("Story", 0x0002 | 0x0008 | 0x0040, 0x80000000);
  dialog_.Refresh(*doc, false, qm::TCodePage::Get(1252));
  EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Database Information"));
  EXPECT_EQ(dialog_.edDBName->text(), QStringLiteral("Story"));
  // The text starts at 112 and has 5 bytes, so the file ends at 117.
  EXPECT_EQ(dialog_.txDBFileSize->text(), QStringLiteral("117 bytes"));
  EXPECT_TRUE(dialog_.cbReadOnly->isChecked());
  EXPECT_FALSE(dialog_.cbDirty->isChecked());
  EXPECT_TRUE(dialog_.cbBackup->isChecked());
  EXPECT_FALSE(dialog_.cbOverwrite->isChecked());
  EXPECT_FALSE(dialog_.cbForceReset->isChecked());
  EXPECT_TRUE(dialog_.cbNoBeam->isChecked());
  EXPECT_FALSE(dialog_.cbCompressed->isChecked());

  const QString rows[12][2] = {
      {"Records", "2"},
      {"Type", "TEXt"},
      {"Creator", "REAd"},
      {"Version", "3"},
      {"Created", Short(QDate(2020, 5, 17))},  // no time of day
      {"Modified", Short(QDate(2020, 5, 17))},
      {"Backed up", Short(QDate(1970, 1, 1))},
      {"Mod number", "-2"},
      {"AppInfoArea", "-2147483648"},  // the signed form of 0x80000000
      {"SortInfoArea", "0"},
      {"Next record list", "0"},
      {"ID Seed", "77"},
  };
  ASSERT_EQ(dialog_.sgMoreInfo->rowCount(), 12);
  ASSERT_EQ(dialog_.sgMoreInfo->columnCount(), 2);
  for (int row = 0; row < 12; ++row) {
    EXPECT_EQ(Cell(dialog_.sgMoreInfo, row, 0), rows[row][0]);
    EXPECT_EQ(Cell(dialog_.sgMoreInfo, row, 1), rows[row][1]);
  }

  // A record's size is the distance to the next offset, 112 - 96 = 16, and for the last one the
  // distance to the end of the file, 117 - 112 = 5. Records are numbered from 1.
  ASSERT_EQ(dialog_.sgRecInfo->rowCount(), 2);
  for (int column = 0; column < 3; ++column)
    EXPECT_EQ(dialog_.sgRecInfo->horizontalHeaderItem(column)->text(),
              (QStringList{"Record", "Offset", "Size"}[column]));
  EXPECT_EQ(Cell(dialog_.sgRecInfo, 0, 0), QStringLiteral("1"));
  EXPECT_EQ(Cell(dialog_.sgRecInfo, 0, 1), QStringLiteral("96"));
  EXPECT_EQ(Cell(dialog_.sgRecInfo, 0, 2), QStringLiteral("16"));
  EXPECT_EQ(Cell(dialog_.sgRecInfo, 1, 0), QStringLiteral("2"));
  EXPECT_EQ(Cell(dialog_.sgRecInfo, 1, 1), QStringLiteral("112"));
  EXPECT_EQ(Cell(dialog_.sgRecInfo, 1, 2), QStringLiteral("5"));
}

TEST_F(DatabaseInfo, ANewDocumentShowsItsDefaults) {
  auto doc = qm::TDocFile::CreateNew("", "Untitled", true);
  dialog_.Refresh(*doc, true, qm::TCodePage::Get(1252));
  EXPECT_EQ(dialog_.txDBFileSize->text(), QStringLiteral("0 bytes"));
  EXPECT_EQ(Cell(dialog_.sgMoreInfo, 1, 1), QStringLiteral("TEXt"));
  EXPECT_EQ(Cell(dialog_.sgMoreInfo, 2, 1), QStringLiteral("REAd"));
  // Rows 4 to 6 are the three dates. In a new document they show day zero of the date count, the
  // same day ShortDateText gives for 0.
  for (int row : {4, 5, 6}) EXPECT_EQ(Cell(dialog_.sgMoreInfo, row, 1), Short(QDate(1899, 12, 30)));
  EXPECT_TRUE(dialog_.cbBackup->isChecked());
  EXPECT_TRUE(dialog_.cbCompressed->isChecked());
  EXPECT_EQ(dialog_.sgRecInfo->rowCount(), 0);  // the heading row only
}

TEST_F(DatabaseInfo, OutsideEditModeNothingCanChange) {
  auto doc = Open("Story");
  dialog_.Refresh(*doc, false, qm::TCodePage::Get(1252));
  for (QWidget* control : EditingControls())
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_TRUE(dialog_.pbOK->isEnabled());

  // Disabling a control stops the user but not these calls, so the dialog now holds values that
  // differ from the document. OK must still copy none of them.
  dialog_.edDBName->setText(QStringLiteral("Other"));
  dialog_.cbCompressed->setChecked(true);
  dialog_.cbReadOnly->setChecked(true);
  dialog_.pbOK->click();
  EXPECT_EQ(dialog_.result(), QDialog::Accepted);
  EXPECT_EQ(doc->Header.Name, "Story");
  EXPECT_FALSE(doc->Compressed);
  EXPECT_FALSE(doc->Header.ReadOnly);
}

TEST_F(DatabaseInfo, OKInEditModeCopiesNameFlagsAndCompression) {
  auto doc = Open("Story");
  dialog_.Refresh(*doc, true, qm::TCodePage::Get(1252));
  for (QWidget* control : EditingControls())
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  dialog_.edDBName->setText(QStringLiteral("Caf\u00e9"));
  // These six start unchecked in the book that Open writes, and the backup box starts checked.
  // Each box is turned to the opposite, so a flag left uncopied would keep its old value and fail
  // below.
  for (QCheckBox* box : {dialog_.cbReadOnly, dialog_.cbDirty, dialog_.cbOverwrite,
                         dialog_.cbForceReset, dialog_.cbNoBeam, dialog_.cbCompressed})
    box->setChecked(true);
  dialog_.cbBackup->setChecked(false);
  dialog_.pbOKClick();
  EXPECT_EQ(doc->Header.Name, "Caf\xe9");  // in the book's code page
  EXPECT_TRUE(doc->Header.ReadOnly);
  EXPECT_TRUE(doc->Header.Dirty);  // a box the user can tick takes effect
  EXPECT_FALSE(doc->Header.Backup);
  EXPECT_TRUE(doc->Header.Overwrite);
  EXPECT_TRUE(doc->Header.ForceReset);
  EXPECT_TRUE(doc->Header.NoBeam);
  EXPECT_TRUE(doc->Compressed);
}

TEST_F(DatabaseInfo, CancelCopiesNothing) {
  auto doc = Open("Story");
  dialog_.Refresh(*doc, true, qm::TCodePage::Get(1252));
  dialog_.edDBName->setText(QStringLiteral("Other"));
  dialog_.cbDirty->setChecked(true);
  // The dialog was in edit mode with changed controls, so pressing OK here would have copied them.
  dialog_.pbCancel->click();
  EXPECT_EQ(dialog_.result(), QDialog::Rejected);
  EXPECT_EQ(doc->Header.Name, "Story");
  EXPECT_FALSE(doc->Header.Dirty);
}

TEST_F(DatabaseInfo, ALongNameReadFromAFileIsKeptWholeWhileTypingStopsAt31) {
  const std::string long_name(32, 'N');
  auto doc = Open(long_name);
  ASSERT_EQ(doc->Header.Name, long_name);
  dialog_.Refresh(*doc, true, qm::TCodePage::Get(1252));
  // The limit on typing is 31 characters, yet the name set by Refresh keeps its 32. Cutting it
  // would rename the book as soon as the user pressed OK without touching the field.
  EXPECT_EQ(dialog_.edDBName->text().size(), 32);
  dialog_.pbOKClick();
  EXPECT_EQ(doc->Header.Name, long_name);

  dialog_.Refresh(*doc, true, qm::TCodePage::Get(1252));
  dialog_.edDBName->clear();
  // Sends single key presses, so the limit on typed text applies as it does for a user: 40 keys
  // leave 31 characters.
  QTest::keyClicks(dialog_.edDBName, QString(40, QLatin1Char('x')));
  EXPECT_EQ(dialog_.edDBName->text(), QString(31, QLatin1Char('x')));
  dialog_.pbOKClick();
  EXPECT_EQ(doc->Header.Name, std::string(31, 'x'));
}

// Dates count days from 30 December 1899, with the time of day as the fraction. In a negative
// value the fraction still runs forward from midnight, so -1.5 is noon on the 29th; rounding down
// to -2 would show the 28th.
TEST(ShortDate, ShowsTheDateAloneWhateverTheTimeOfDay) {
  TestApp();
  EXPECT_EQ(ShortDateText(0), Short(QDate(1899, 12, 30)));
  EXPECT_EQ(ShortDateText(0.99), Short(QDate(1899, 12, 30)));
  EXPECT_EQ(ShortDateText(2.75), Short(QDate(1900, 1, 1)));
  EXPECT_EQ(ShortDateText(-1.5), Short(QDate(1899, 12, 29)));
}

}  // namespace
