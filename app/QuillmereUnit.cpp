#include "app/QuillmereUnit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QShowEvent>
#include <utility>

#include "app/CodePage.h"
#include "app/FileNames.h"
#include "app/StatusBar.h"
#include "app/TextArea.h"

namespace {

constexpr char kNoDocumentText[] = "No document loaded\r\n";

// The window as designed; the settings fall back to these on a first start.
constexpr int kDesignedTop = 11;
constexpr int kDesignedLeft = 12;
constexpr int kDesignedHeight = 432;
constexpr int kDesignedWidth = 498;

}  // namespace

TfrmQuillmere::TfrmQuillmere(IPrompter& prompter, TWindowStart start, QWidget* parent)
    : QMainWindow(parent), prompter_(prompter), start_(std::move(start)) {
  setObjectName(QStringLiteral("frmQuillmere"));
  setWindowTitle(QStringLiteral("Quillmere"));
  CreateMainMenu();
  CreatePopupMenu();
  CreateSpeedBar();
  CreateClientArea();
  CreateFileDialogs();
  ApplyWindowBounds(kDesignedTop, kDesignedLeft, kDesignedHeight, kDesignedWidth);
  qApp->installEventFilter(this);
  RunCommand([this] { FormCreate(); });
}

TfrmQuillmere::~TfrmQuillmere() {
  qApp->removeEventFilter(this);
}

void TfrmQuillmere::FormCreate() {
  reText->Clear();
  reText->SetText(kNoDocumentText);

  qm::TSettingsDefaults defaults;
  defaults.FontName = qm::QStringToAnsi(reText->font().family());
  defaults.FontSize = reText->font().pointSize();
  defaults.WindowTop = frameGeometry().top();
  defaults.WindowLeft = frameGeometry().left();
  defaults.WindowHeight = frameGeometry().height();
  defaults.WindowWidth = frameGeometry().width();
  defaults.DefaultDirectory = start_.ExecutableDir;
  AppSettings = std::make_unique<qm::TSettings>(start_.IniFileName, defaults);

  // Palm Desktop starts us with "-Desktop"; a file opened from the file manager arrives as
  // the first argument, and then the folder the user was in is the better start.
  std::string start_dir = AppSettings->DefaultDirectory;
  if (!start_.Arguments.empty() && start_.Arguments.front() != "-Desktop" &&
      start_.CurrentDir != start_.ExecutableDir) {
    start_dir = start_.CurrentDir;
  }
  dlgOpen.InitialDir = PathToQString(start_dir);
  dlgSave.InitialDir = PathToQString(start_dir);

  ApplySettingsView();
  ApplyWindowBounds(AppSettings->WindowTop, AppSettings->WindowLeft, AppSettings->WindowHeight,
                    AppSettings->WindowWidth);
  SetWordWrap(AppSettings->WordWrap);
  SetEditMode(AppSettings->EditMode);

  CreateMRUItems();
  UpdateMRUItems();

  // A shell hands over names relative to where the user stands; the recent-files list needs
  // the full path to find the file from anywhere.
  if (!start_.Arguments.empty()) {
    const std::string file_name = FullPath(start_.Arguments.front(), start_.CurrentDir);
    if (FileExists(file_name)) LoadDocument(file_name, 0);
  }
  // The text area has no length limit of its own to raise.
}

void TfrmQuillmere::FormShow() {
  setAcceptDrops(true);
}

bool TfrmQuillmere::FormClose() {
  if (CurrentDoc) Close1Click();
  if (CurrentDoc) return false;

  FreeMRUItems();
  if (AppSettings) {
    const QRect bounds = frameGeometry();
    AppSettings->WindowTop = bounds.top();
    AppSettings->WindowLeft = bounds.left();
    AppSettings->WindowHeight = bounds.height();
    AppSettings->WindowWidth = bounds.width();
    AppSettings->WordWrap = WordWrapOn;
    AppSettings->Save();
    AppSettings.reset();
  }
  return true;
}

void TfrmQuillmere::Exit1Click() {
  close();
}

void TfrmQuillmere::sbStatusResize() {
  // 85 % of the bar, to the nearest pixel, in whole numbers so no rounding error creeps in.
  sbStatus->SetPanelWidth((sbStatus->width() * 85 + 50) / 100);
}

void TfrmQuillmere::sbStatusMouseDown(int x) {
  if (CurrentDoc && x > sbStatus->PanelWidth(0)) SetEditMode(!EditModeOn);
}

void TfrmQuillmere::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The frame is known only now; the stored size includes it.
  if (bounds_before_show_) {
    const QRect bounds = *bounds_before_show_;
    bounds_before_show_.reset();
    ApplyWindowBounds(bounds.top(), bounds.left(), bounds.height(), bounds.width());
  }
  RunCommand([this] { FormShow(); });
}

void TfrmQuillmere::closeEvent(QCloseEvent* event) {
  bool may_close = false;
  RunCommand([&] { may_close = FormClose(); });
  if (may_close) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TfrmQuillmere::ApplyWindowBounds(int top, int left, int height, int width) {
  // The stored size is the outer one, frame included.
  if (!isVisible()) bounds_before_show_ = QRect(left, top, width, height);
  const QSize frame = frameGeometry().size() - size();
  move(left, top);
  resize(width - frame.width(), height - frame.height());
}

void TfrmQuillmere::ShowDocumentCaption() {
  setWindowTitle(QStringLiteral("Quillmere - ") + qm::AnsiToQString(CurrentDoc->Header.Name));
}

void TfrmQuillmere::ShowNothingOpen() {
  reText->SetText(kNoDocumentText);
  setWindowTitle(QStringLiteral("Quillmere"));
  sbStatus->SetPanelText(0, QString());
}

QString TfrmQuillmere::PathToQString(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string TfrmQuillmere::QStringToPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}
