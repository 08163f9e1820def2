// The program: the application object, its windows created once in order, the message loop.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/FileNames.h"
#include "app/QtPrompter.h"
#include "app/QuillmereUnit.h"
#include "app/RunCommand.h"
#include "app/Translations.h"
#include "desktop/DesktopIntegrate.h"
#include "dialogs/AboutBoxUnit.h"
#include "dialogs/DatabaseInfo.h"
#include "dialogs/ProgramIcon.h"
#include "dialogs/frmBookmarkUnit.h"
#include "dialogs/frmSettingsUnit.h"
#include "dialogs/frmUserUnit.h"
#include "settings/Settings.h"

namespace {

// Where the About box's link leads: the project's README, installed with the documentation
// (the build tree keeps a copy at the same place relative to the program).
const char kHomepageFromProgram[] = QM_README_FROM_PROGRAM;

// The README's path, or nothing (no link) when it is not there.
QString Homepage() {
  const QString path = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                       QString::fromUtf8(kHomepageFromProgram));
  return QFileInfo::exists(path) ? path : QString();
}

// The user's documents folder (XDG), else the home folder.
std::string DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString folder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
  return QStringToPath(folder);
}

// Installed beside the program's data, or in the build tree's data folder.
std::string UserGuidePath(const std::string& executable_dir) {
  const std::filesystem::path bin(executable_dir);
  for (const auto& candidate : {bin.parent_path() / "share/quillmere/user-guide.pdb",
                                bin.parent_path() / "data/user-guide.pdb"}) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
  }
  return (bin.parent_path() / "share/quillmere/user-guide.pdb").string();
}

const char kDesktopArgument[] = "-Desktop";

// The command line as the program takes it: a file to open, "-Desktop" from the Palm Desktop
// software (one dash, as it passes it), help and version.
void DescribeCommandLine(QCommandLineParser& parser) {
  parser.setApplicationDescription(QCoreApplication::translate(
      "main", "Reads and edits Palm Doc e-books (.pdb, .prc) and text files."));
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(QCommandLineOption(
      QStringLiteral("Desktop"),
      QCoreApplication::translate("main", "Started by the Palm Desktop software, as its add-on.")));
  parser.addPositionalArgument(
      QCoreApplication::translate("main", "file"),
      QCoreApplication::translate("main", "The e-book or text file to open."),
      QCoreApplication::translate("main", "[FILE]"));
}

// Help and version are answered before anything needs a display.
void AnswerHelpOrVersion(int argc, char* argv[]) {
  QCoreApplication probe(argc, argv);
  InstallTranslations(probe, QLocale::system());
  QCommandLineParser parser;
  DescribeCommandLine(parser);
  parser.parse(QCoreApplication::arguments());  // the rest is checked with the display's options
  for (const char* answered : {"help", "help-all", "version"})
    if (parser.isSet(QString::fromLatin1(answered))) parser.process(probe);  // prints, exits 0
}

// The arguments the window looks at, in their order and as bytes: the files and "-Desktop",
// without the "--" that ends the options.
std::vector<std::string> WindowArguments(int argc, char* argv[]) {
  std::vector<std::string> arguments;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!options_ended && std::strcmp(a, "--") == 0) {
      options_ended = true;
    } else if (!options_ended &&
               (std::strcmp(a, kDesktopArgument) == 0 || std::strcmp(a, "--Desktop") == 0)) {
      arguments.emplace_back(kDesktopArgument);
    } else {
      arguments.emplace_back(a);
    }
  }
  return arguments;
}

TWindowStart StartOfThisProcess(int argc, char* argv[]) {
  TWindowStart start;
  start.ExecutableDir = QStringToPath(QCoreApplication::applicationDirPath());
  start.IniFileName = qm::IniFilePath(start.ExecutableDir);
  std::error_code error;
  start.CurrentDir = std::filesystem::current_path(error).string();
  start.DocumentsDir = DocumentsFolder();
  start.UserGuide = UserGuidePath(start.ExecutableDir);
  start.Arguments = WindowArguments(argc, argv);
  return start;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QM_VERSION));
  AnswerHelpOrVersion(argc, argv);
  // Takes Qt's own options (-platform, -style and the like) out of argc and argv.
  QApplication application(argc, argv);
  // Before any window or message exists: each takes its texts when it is made.
  InstallTranslations(application, QLocale::system());
  {
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    parser.process(application);  // an unknown option ends the program with its message
  }
  QApplication::setWindowIcon(ProgramIcon());
  // Lets the desktop match the windows to quillmere.desktop and its icon (Wayland).
  QGuiApplication::setDesktopFileName(QStringLiteral("quillmere"));

  // Loading the settings asks whether the Palm Desktop software is there.
  qm::SetPalmDesktopProbe(qm::desktop::PalmDesktopInstalled);

  TQtPrompter prompter;
  // The main window comes first: its creation reads the settings and may open a document
  // before any other window exists.
  TfrmQuillmere frmQuillmere(prompter, StartOfThisProcess(argc, argv));
  prompter.SetOwner(&frmQuillmere);
  // The dialogs report their errors in the window's general error box.
  const TErrorBox error_box = [&prompter](const std::string& message) {
    ShowErrorBox(prompter, message);
  };
  TfrmDatabaseInfo frmDatabaseInfo(&frmQuillmere);
  TfrmSettings frmSettings(prompter, error_box, &frmQuillmere);
  TAboutBox AboutBox(Homepage(), &frmQuillmere);
  TfrmBookmark frmBookmark(&frmQuillmere);
  // Reads the Palm Desktop user list once, for the whole run.
  TfrmUser frmUser(error_box, &frmQuillmere);

  TDialogHooks hooks;
  hooks.ShowAbout = [&AboutBox] { AboutBox.exec(); };
  frmDatabaseInfo.SetPrompter(&prompter);
  hooks.ShowDatabaseInfo = [&frmDatabaseInfo](qm::TDocFile& doc, bool editable,
                                              const qm::TCodePage& code_page) {
    frmDatabaseInfo.Refresh(doc, editable, code_page);
    return frmDatabaseInfo.exec() == QDialog::Accepted && frmDatabaseInfo.Changed();
  };
  hooks.ShowSettings = [&frmSettings](qm::TSettings& settings) {
    frmSettings.Prepare(settings);
    return frmSettings.exec() == QDialog::Accepted;
  };
  hooks.ShowInstall = [&frmUser](const std::string& file_name) {
    frmUser.SetFileName(file_name);
    frmUser.exec();
  };
  hooks.ChooseBookmarks = [&frmBookmark](const QString& caption,
                                         const std::vector<qm::TBookmark>& bookmarks,
                                         const qm::TCodePage& code_page, bool multiple) {
    return frmBookmark.ChooseBookmarks(caption, bookmarks, code_page, multiple);
  };
  frmQuillmere.SetDialogHooks(std::move(hooks));
  frmQuillmere.show();
  return application.exec();
}
