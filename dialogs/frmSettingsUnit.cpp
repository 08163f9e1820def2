/*
 * Fills a dialog from a settings object and copies the edits back into it when OK is accepted.
 * Prepare must hand over that object first; then each display reloads the widgets through
 * FormShow. A font or colour picked meanwhile waits in font_ and color_, while the other values
 * live in the widgets themselves. An event filter tidies a text box when the focus leaves it, and
 * pbOKClick checks the margins before it writes anything.
 */
#include "dialogs/frmSettingsUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "desktop/DesktopIntegrate.h"
#include "dialogs/NamedWidget.h"
#include "widgets/CodePage.h"
#include "widgets/Prompter.h"
#include "widgets/SettingsFont.h"
#include "widgets/SystemColors.h"

namespace {

constexpr QChar kSeparator = QLatin1Char('/');

// Reading and writing share this locale, so a margin written by MarginText is read back by
// ReadMargin with the same decimal mark.
QLocale UserLocale() {
  QLocale locale;
  // Thousands separators are neither written nor read: "1,234" is no margin.
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}

// The settings hold a path as file-name bytes, the boxes as Unicode text. This and PathBytes are
// opposite conversions and have to stay a pair, or a folder name with accents would change between
// display and OK.
QString PathText(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathBytes(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

// Blanks around the number are dropped before parsing. Empty text fails the conversion and gives
// nothing, as does "nan", which parses but isn't finite.
std::optional<double> ReadMargin(const QString& text) {
  bool ok = false;
  const double value = UserLocale().toDouble(text.trimmed(), &ok);
  // An infinite margin would leave no page to print on.
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

// With a decimal point as the locale's mark, " 0.5 " becomes "0.50" and "1.256" becomes "1.26",
// while "abc" becomes a plain "0" without decimals.
QString MarginText(const QString& text) {
  const std::optional<double> value = ReadMargin(text);
  if (!value) return QStringLiteral("0");
  return UserLocale().toString(*value, 'f', 2).trimmed();
}

// ---- the colour swatch ----

TColorSwatch::TColorSwatch(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::NoFrame);
  // Without this the widget would not paint its palette's Window colour, which is where SetColor
  // puts the swatch's colour.
  setAutoFillBackground(true);
  setCursor(Qt::PointingHandCursor);
  setMinimumSize(48, 20);
}

// The palette is the only store of the colour: Color() reads the same role back, so no separate
// member can fall out of step.
void TColorSwatch::SetColor(const QColor& color) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, color);
  setPalette(palette);
}

QColor TColorSwatch::Color() const {
  return palette().color(QPalette::Window);
}

// A click counts on release, and only inside the swatch, so pressing the button and dragging off
// before letting go cancels it.
void TColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
  QFrame::mouseReleaseEvent(event);
}

// ---- the dialog ----

TfrmSettings::TfrmSettings(IPrompter& prompter, TErrorBox error_box, QWidget* parent)
    : QDialog(parent), prompter_(prompter), error_box_(std::move(error_box)) {
  setObjectName(QStringLiteral("frmSettings"));
  setWindowTitle(tr("Settings"));

  lbDefaultDir = NewNamed<QLabel>("lbDefaultDir", tr("Default doc directory:"), this);
  edDefaultDir = NewNamed<QLineEdit>("edDefaultDir", this);
  lbDefaultDir->setBuddy(edDefaultDir);
  pbSelectDir = NewNamed<QPushButton>("pbSelectDir", tr("Select..."), this);
  Label1 = NewNamed<QLabel>("Label1", tr("Default font:"), this);
  lbDefaultFont = NewNamed<QLabel>("lbDefaultFont", QString(), this);
  // A font name containing markup characters would otherwise be taken for rich text.
  lbDefaultFont->setTextFormat(Qt::PlainText);
  pbSelectFont = NewNamed<QPushButton>("pbSelectFont", tr("Select..."), this);
  Label2 = NewNamed<QLabel>("Label2", tr("Background color: "), this);
  pnColor = new TColorSwatch(this);
  pnColor->setObjectName(QStringLiteral("pnColor"));
  pbSelectColor = NewNamed<QPushButton>("pbSelectColor", tr("Select..."), this);
  cbEditMode = NewNamed<QCheckBox>("cbEditMode", tr("Start in Edit mode"), this);
  cbBookmarkScan = NewNamed<QCheckBox>("cbBookmarkScan", tr("Scan for Bookmarks on open"), this);
  cbIntegrate = NewNamed<QCheckBox>("cbIntegrate", tr("Integrate with Palm Desktop"), this);
  lbCodePage = NewNamed<QLabel>("lbCodePage", tr("E-book code page:"), this);
  cmbCodePage = new QComboBox(this);
  cmbCodePage->setObjectName(QStringLiteral("cmbCodePage"));
  // Each entry carries its code page number as data. FormShow finds the entry by that number and
  // pbOKClick reads it back, so neither depends on the titles or their order.
  for (const int number : qm::SupportedCodePages())
    cmbCodePage->addItem(qm::CodePageTitle(number), number);
  lbCodePage->setBuddy(cmbCodePage);

  gbMargins = new QGroupBox(tr("Print margins (inches)"), this);
  gbMargins->setObjectName(QStringLiteral("gbMargins"));
  Label3 = NewNamed<QLabel>("Label3", tr("Top:"), gbMargins);
  Label4 = NewNamed<QLabel>("Label4", tr("Left:"), gbMargins);
  Label5 = NewNamed<QLabel>("Label5", tr("Bottom:"), gbMargins);
  Label6 = NewNamed<QLabel>("Label6", tr("Right:"), gbMargins);
  edTop = NewNamed<QLineEdit>("edTop", gbMargins);
  edLeft = NewNamed<QLineEdit>("edLeft", gbMargins);
  edBottom = NewNamed<QLineEdit>("edBottom", gbMargins);
  edRight = NewNamed<QLineEdit>("edRight", gbMargins);
  auto* margins = new QGridLayout(gbMargins);
  const std::pair<QLabel*, QLineEdit*> boxes[] = {
      {Label3, edTop}, {Label4, edLeft}, {Label5, edBottom}, {Label6, edRight}};
  // Two label and box pairs go in each row: i = 1 lands in row 0, columns 2 and 3, and i = 2 in
  // row 1, columns 0 and 1.
  for (int i = 0; i < 4; ++i) {
    boxes[i].first->setBuddy(boxes[i].second);
    margins->addWidget(boxes[i].first, i / 2, (i % 2) * 2);
    margins->addWidget(boxes[i].second, i / 2, (i % 2) * 2 + 1);
  }

  pbOK = NewNamed<QPushButton>("pbOK", tr("OK"), this);
  pbOK->setDefault(true);
  pbCancel = NewNamed<QPushButton>("pbCancel", tr("Cancel"), this);

  connect(pbSelectDir, &QPushButton::clicked, this, &TfrmSettings::pbSelectDirClick);
  connect(pbSelectFont, &QPushButton::clicked, this, &TfrmSettings::pbSelectFontClick);
  connect(pbSelectColor, &QPushButton::clicked, this, &TfrmSettings::pbSelectColorClick);
  connect(pnColor, &TColorSwatch::clicked, this, &TfrmSettings::pnColorClick);
  connect(pbOK, &QPushButton::clicked, this, &TfrmSettings::pbOKClick);
  connect(pbCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Leaving a box, not pressing Enter in it: Enter goes to OK with the text as typed.
  for (QLineEdit* box : {edDefaultDir, edTop, edLeft, edBottom, edRight})
    box->installEventFilter(this);

  auto* top = new QGridLayout;
  top->addWidget(lbDefaultDir, 0, 0);
  top->addWidget(edDefaultDir, 0, 1);
  top->addWidget(pbSelectDir, 0, 2);
  top->addWidget(Label1, 1, 0);
  top->addWidget(lbDefaultFont, 1, 1);
  top->addWidget(pbSelectFont, 1, 2);
  top->addWidget(Label2, 2, 0);
  top->addWidget(pnColor, 2, 1);
  top->addWidget(pbSelectColor, 2, 2);
  top->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(pbOK);
  buttons->addWidget(pbCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(cbEditMode);
  layout->addWidget(cbBookmarkScan);
  layout->addWidget(cbIntegrate);
  auto* code_page = new QHBoxLayout;
  code_page->addWidget(lbCodePage);
  code_page->addWidget(cmbCodePage, 1);
  layout->addLayout(code_page);
  layout->addWidget(gbMargins);
  layout->addStretch(1);
  layout->addLayout(buttons);
}

// Only the address is kept, so the object must stay alive while the dialog is in use. Before this
// call FormShow does nothing and OK acts as Cancel.
void TfrmSettings::Prepare(qm::TSettings& settings) {
  settings_ = &settings;
}

// Loading from the settings when shown replaces whatever an earlier, cancelled display left in the
// widgets.
void TfrmSettings::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

bool TfrmSettings::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Another window coming to the front (the folder browser) is no leaving of the box.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // The popup reason covers a box's own context menu: opening it must not rewrite the text the
    // user is about to cut or paste.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      // The folder box is tested first because it is a QLineEdit too, and the cast below would
      // treat its path as a margin.
      if (watched == edDefaultDir)
        edDefaultDirExit();
      else if (auto* box = qobject_cast<QLineEdit*>(watched))
        edMarginsExit(box);
    }
  }
  // The event is passed on, not swallowed, since the box still has to handle its own loss of
  // focus.
  return QDialog::eventFilter(watched, event);
}

void TfrmSettings::FormShow() {
  if (!settings_) return;
  const qm::TSettings& settings = *settings_;
  edDefaultDir->setText(PathText(settings.DefaultDirectory));
  font_ = settings.Font;
  ShowFont();
  color_ = settings.BackgroundColor;
  ShowColor();
  cbEditMode->setChecked(settings.EditMode);
  cbBookmarkScan->setChecked(settings.BookmarkScan);
  // findData gives -1 for a code page that is not in the list; the first entry is then selected
  // instead of none.
  cmbCodePage->setCurrentIndex(std::max(0, cmbCodePage->findData(settings.CodePage)));
  // A disabled box still shows the stored flag, so pbOKClick finds no difference and leaves the
  // add-on alone.
  cbIntegrate->setEnabled(settings.DesktopInstalled);
  cbIntegrate->setChecked(settings.IntegrateWithDesktop);
  // The value is first written in the shortest form that reads back as the same number, then goes
  // through MarginText like typed text. A margin of 1 shows as "1.00" and 0.333 as "0.33", and OK
  // stores the number shown.
  const QLocale locale = UserLocale();
  const auto show = [&](QLineEdit* box, double value) {
    box->setText(MarginText(locale.toString(value, 'g', QLocale::FloatingPointShortest)));
  };
  show(edTop, settings.MarginTop);
  show(edBottom, settings.MarginBottom);
  show(edLeft, settings.MarginLeft);
  show(edRight, settings.MarginRight);
}

void TfrmSettings::ShowFont() {
  lbDefaultFont->setText(
      QStringLiteral("%1 %2").arg(qm::MessageToQString(font_.Name)).arg(font_.Size));
  // The colour is resolved against the application's palette, not the label's own, which earlier
  // calls have already altered.
  QPalette palette = lbDefaultFont->palette();
  palette.setColor(QPalette::WindowText, ToQColor(font_.Color, QGuiApplication::palette()));
  lbDefaultFont->setPalette(palette);
}

void TfrmSettings::ShowColor() {
  pnColor->SetColor(ToQColor(color_, QGuiApplication::palette()));
}

void TfrmSettings::pbSelectDirClick() {
  // An empty start folder is passed on the first use, or when the folder chosen last has since
  // disappeared.
  const QString start =
      !last_folder_.isEmpty() && QDir(last_folder_).exists() ? last_folder_ : QString();
  std::optional<QString> folder = prompter_.ChooseFolder(tr("Select default Doc directory"), start);
  if (!folder) return;
  // The folder is kept with a trailing separator, so "/home/docs" becomes "/home/docs/", while the
  // root folder already ends in one and stays as it is.
  if (!folder->endsWith(kSeparator)) folder->append(kSeparator);
  last_folder_ = *folder;
  edDefaultDir->setText(*folder);
}

// Gives a typed folder the same trailing separator that pbSelectDirClick gives a chosen one.
void TfrmSettings::edDefaultDirExit() {
  // An empty box stays empty: a lone separator would name the root folder.
  const QString text = edDefaultDir->text();
  if (!text.isEmpty() && !text.endsWith(kSeparator)) edDefaultDir->setText(text + kSeparator);
}

// The dialog starts from font_ and not from the settings, so a second visit before OK continues
// from the first choice.
void TfrmSettings::pbSelectFontClick() {
  const QPalette desktop = QGuiApplication::palette();
  const std::optional<TFontChoice> choice =
      prompter_.ChooseFont({ToQFont(font_), ToQColor(font_.Color, desktop)});
  if (!choice) return;
  font_ = ToSettingsFont(choice->Font, choice->Color);
  ShowFont();
}

// Only an accepted colour is converted with ToTColor. After a cancel color_ keeps the exact value
// from the settings, not one that made a round trip through QColor.
void TfrmSettings::pbSelectColorClick() {
  const std::optional<QColor> color = prompter_.ChooseColor(pnColor->Color());
  if (!color) return;
  color_ = ToTColor(*color);
  ShowColor();
}

void TfrmSettings::pnColorClick() {
  pbSelectColorClick();
}

// Text that is no number turns into "0" here, so the refusal in pbOKClick is met when OK runs
// while the box still has the focus, as with Enter.
void TfrmSettings::edMarginsExit(QLineEdit* box) {
  box->setText(MarginText(box->text()));
}

void TfrmSettings::pbOKClick() {
  if (!settings_) return reject();
  // Every margin is read before anything is applied: Enter in a box holding no number would
  // otherwise leave the settings half changed.
  double margins[4];
  // This order, top, bottom, left, right, fixes the meaning of the indexes in margins, which are
  // used again when the settings are written below.
  QLineEdit* const boxes[4] = {edTop, edBottom, edLeft, edRight};
  for (int i = 0; i < 4; ++i) {
    const std::optional<double> value = ReadMargin(boxes[i]->text());
    if (!value) {
      // The message quotes the text as typed. The dialog stays open with the offending box
      // selected, and any boxes after it have not been checked yet.
      error_box_(
          tr("'%1' is not a valid floating point value").arg(boxes[i]->text()).toStdString());
      boxes[i]->setFocus(Qt::OtherFocusReason);
      boxes[i]->selectAll();
      return;
    }
    margins[i] = *value;
  }

  qm::TSettings& settings = *settings_;
  settings.DefaultDirectory = PathBytes(edDefaultDir->text());
  settings.Font = font_;
  settings.BackgroundColor = color_;
  settings.EditMode = cbEditMode->isChecked();
  settings.BookmarkScan = cbBookmarkScan->isChecked();
  settings.CodePage = cmbCodePage->currentData().toInt();
  settings.MarginTop = margins[0];
  settings.MarginBottom = margins[1];
  settings.MarginLeft = margins[2];
  settings.MarginRight = margins[3];
  // The add-on is touched only when the box differs from the stored flag. The comparison has to
  // come before the assignment, which would make the two equal.
  if (cbIntegrate->isChecked() != settings.IntegrateWithDesktop) {
    settings.IntegrateWithDesktop = cbIntegrate->isChecked();
    SwitchAddOn(settings.IntegrateWithDesktop);
  }
  accept();
}

// A standard exception stops here and goes no further, so pbOKClick still reaches accept() and the
// other settings stay applied.
void TfrmSettings::SwitchAddOn(bool on) {
  try {
    if (on)
      qm::RegisterAddOn();
    else
      qm::UnregisterAddOn();
  } catch (const std::exception& error) {
    // The flag keeps its new state: the next change of the box tries again.
    error_box_(error.what());
  }
}
