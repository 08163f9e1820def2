// The program: the application object, its windows created once in order, the message loop.
#include <QApplication>
#include <QFile>
#include <filesystem>
#include <system_error>

#include "app/QtPrompter.h"
#include "app/QuillmereUnit.h"
#include "settings/Settings.h"

namespace {

TWindowStart StartOfThisProcess(int argc, char* argv[]) {
  TWindowStart start;
  start.ExecutableDir = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
  start.IniFileName = qm::IniFilePath(start.ExecutableDir);
  std::error_code error;
  start.CurrentDir = std::filesystem::current_path(error).string();
  for (int i = 1; i < argc; ++i) start.Arguments.emplace_back(argv[i]);
  return start;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillmere"));

  TQtPrompter prompter;
  // The main window comes first: its creation reads the settings and may open a document
  // before any other window exists.
  TfrmQuillmere frmQuillmere(prompter, StartOfThisProcess(argc, argv));
  prompter.SetOwner(&frmQuillmere);
  // frmDatabaseInfo, frmSettings
  // AboutBox
  // frmBookmark, frmUser

  frmQuillmere.show();
  return application.exec();
}
