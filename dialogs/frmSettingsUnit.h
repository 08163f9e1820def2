#pragma once
// The Settings dialog: the default folder, the text font, the background colour, the start
// mode, the bookmark scan, the Palm Desktop integration and the four print margins. Only OK
// changes the settings object; nothing reaches the ini file before the program closes.
#include <QDialog>
#include <QFrame>
#include <QString>
#include <optional>

#include "dialogs/DialogErrors.h"
#include "settings/Settings.h"

class IPrompter;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A margin as the boxes show it: the text read as a number by the user's locale, written with
// two decimals ("%4.2f") and trimmed; "0" for text that is no number.
QString MarginText(const QString& text);
// The number a margin box holds; nothing for text that is no number.
std::optional<double> ReadMargin(const QString& text);

// A swatch of colour that acts as a button.
class TColorSwatch : public QFrame {
  Q_OBJECT
 public:
  explicit TColorSwatch(QWidget* parent = nullptr);
  void SetColor(const QColor& color);
  QColor Color() const;

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class TfrmSettings : public QDialog {
  Q_OBJECT
 public:
  // Questions go through `prompter`; errors (a margin that is no number, a failed add-on
  // registration) to `error_box`.
  TfrmSettings(IPrompter& prompter, TErrorBox error_box, QWidget* parent = nullptr);

  // Keeps the settings object the next display works on.
  void Prepare(qm::TSettings& settings);

  void FormShow();
  void pbSelectDirClick();
  void pbSelectFontClick();
  void pbSelectColorClick();
  void pnColorClick();
  void edDefaultDirExit();
  void edMarginsExit(QLineEdit* box);
  void pbOKClick();

  QLabel* lbDefaultDir = nullptr;
  QLineEdit* edDefaultDir = nullptr;
  QPushButton* pbSelectDir = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* lbDefaultFont = nullptr;
  QPushButton* pbSelectFont = nullptr;
  QLabel* Label2 = nullptr;
  TColorSwatch* pnColor = nullptr;
  QPushButton* pbSelectColor = nullptr;
  QCheckBox* cbEditMode = nullptr;
  QCheckBox* cbBookmarkScan = nullptr;
  QCheckBox* cbIntegrate = nullptr;
  QLabel* lbCodePage = nullptr;
  QComboBox* cmbCodePage = nullptr;  // the code page books open in, its number as data
  QGroupBox* gbMargins = nullptr;
  QLabel *Label3, *Label4, *Label5, *Label6;
  QLineEdit *edTop, *edLeft, *edBottom, *edRight;
  QPushButton* pbOK = nullptr;
  QPushButton* pbCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowFont();
  void ShowColor();
  // Registers or removes the add-on as the box now says; a failure goes to the error box.
  void SwitchAddOn(bool on);

  IPrompter& prompter_;
  TErrorBox error_box_;
  qm::TSettings* settings_ = nullptr;
  qm::TFont font_;                   // the font dialog's font, kept until OK or the next display
  qm::TColor color_ = qm::clWindow;  // the swatch's colour as the settings hold it
  QString last_folder_;              // chosen with the folder browser during this run
};
