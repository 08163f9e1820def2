#pragma once
// The real main window for tests: started offscreen in a folder of its own, with every
// question answered by a script, and its controls found by name as a user finds them by
// caption.
#include <gtest/gtest.h>

#include <QAction>
#include <QString>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QMenu>
#include <QTemporaryDir>

#include "app/QuillmereUnit.h"
#include "app/StatusBar.h"
#include "app/TextArea.h"
#include "ebook/DocFile.h"
#include "support/QtApp.h"
#include "support/ScriptedPrompter.h"
#include "util/SafeFile.h"

// Failures show strings as text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

inline constexpr char kNoDocument[] = "No document loaded\r\n";
inline constexpr char kBookText[] = "First line\r\nSecond line, caf\xE9\r\nThird\r\n";
// The same as the window hands it out.
inline constexpr char kBookTextUtf8[] = "First line\r\nSecond line, caf\xC3\xA9\r\nThird\r\n";

inline std::string ReadBytes(const std::string& path) {
  return qm::ReadFileBytes(path);
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

inline QString Q(const std::string& path) {
  return QString::fromStdString(path);
}

// The window's controls, found by name as a user finds them by caption.
template <class T>
T* Find(const TfrmQuillmere& window, const char* name) {
  T* found = window.findChild<T*>(QLatin1String(name));
  EXPECT_NE(found, nullptr) << "no control named " << name;
  return found;
}
inline QAction* Item(const TfrmQuillmere& window, const char* name) {
  return Find<QAction>(window, name);
}
// A menu dropping down, which re-evaluates the items its rule covers.
inline void DropDown(const TfrmQuillmere& window, const char* menu) {
  emit Find<QMenu>(window, menu)->aboutToShow();
}
inline TTextArea* Area(const TfrmQuillmere& window) {
  return Find<TTextArea>(window, "reText");
}
inline TStatusBar* Status(const TfrmQuillmere& window) {
  return Find<TStatusBar>(window, "sbStatus");
}

// The title bar as the user reads it: the mark of unsaved changes is a star.
inline QString ShownTitle(const TfrmQuillmere& window) {
  QString title = window.windowTitle();
  return title.replace(QStringLiteral("[*]"),
                       window.isWindowModified() ? QStringLiteral("*") : QString());
}

// The captions of the recent-file entries the File menu shows, in menu order.
inline std::vector<std::string> RecentFileCaptions(const TfrmQuillmere& window) {
  std::vector<std::string> captions;
  const QList<QAction*> items = Find<QMenu>(window, "File1")->actions();
  for (qsizetype i = items.indexOf(Item(window, "MRUSeparator")) + 1;
       items[i] != Item(window, "N8"); ++i) {
    if (items[i]->isVisible()) captions.push_back(items[i]->text().toStdString());
  }
  return captions;
}

class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TestApp(); }

  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    std::filesystem::create_directories(ExeDir());
  }

  std::string Path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }
  std::string ExeDir() const { return Path("bin"); }
  std::string Documents() const { return Path("Documents"); }
  std::string UserGuide() const { return Path("share/user-guide.pdb"); }
  std::string IniFile() const { return Path("bin/quillmere.ini"); }

  std::unique_ptr<TfrmQuillmere> Start(std::vector<std::string> arguments = {},
                                       std::string current_dir = {}) {
    TWindowStart start{IniFile(),   ExeDir(),    current_dir.empty() ? ExeDir() : current_dir,
                       Documents(), UserGuide(), std::move(arguments)};
    auto window = std::make_unique<TfrmQuillmere>(prompter_, std::move(start));
    window->show();
    return window;
  }

  std::string MakeBook(const std::string& name, const std::string& title = "Sample Book",
                       std::string_view text = kBookText) {
    const std::string path = Path(name);
    qm::TDocFile::CreateNew(path, title, true)->SaveText(text);
    return path;
  }

  std::string MakeTextFile(const std::string& name, std::string_view bytes = kBookText) {
    const std::string path = Path(name);
    WriteBytes(path, bytes);
    return path;
  }

  // Where the file dialogs start, as the user sees them open (and cancels them).
  QString OpenDialogStart(TfrmQuillmere& window) {
    prompter_.ExpectOpenFile(std::nullopt);
    Item(window, "Open1")->trigger();
    return prompter_.LastAsked().FileRequest.InitialDir;
  }
  QString SaveDialogStart(TfrmQuillmere& window) {
    const bool open = window.CurrentDoc() != nullptr;
    if (!open) {
      prompter_.ExpectInput(QStringLiteral("Draft"));
      Item(window, "New1")->trigger();
    }
    prompter_.ExpectSaveFile(std::nullopt);
    Item(window, "SaveAs1")->trigger();
    const QString start = prompter_.LastAsked().FileRequest.InitialDir;
    if (!open) Item(window, "Close1")->trigger();
    return start;
  }

  // Changes the text as a user would, setting the modified flag.
  static void Type(TfrmQuillmere& window, std::string_view bytes) {
    Area(window)->SetSelStart(Area(window)->TextLength());
    Area(window)->SetSelText(bytes);
  }

  QTemporaryDir dir_;
  TScriptedPrompter prompter_;
};
