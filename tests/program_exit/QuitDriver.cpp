// Quits the real program the way a user does, once its main window shows. Loaded into it as a
// Qt generic plugin: QT_QPA_GENERIC_PLUGINS=quillmere-quit:WAY:START, where WAY is file-exit
// (a click on the File menu, then on Exit), ctrl-q (the key, through the window system's key
// path) or close-button (the window's close, as a window manager sends it), and START is book
// or none: whether the window must show an open book first. A start other than expected, a
// dialog in the way, or a program still running after the quit ends the process with status
// 2, so the test fails on anything but a clean exit.
#include <QApplication>
#include <QGenericPlugin>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

enum class TWay { FileExit, CtrlQ, CloseButton };

std::optional<TWay> ParseWay(const QString& way) {
  if (way == QLatin1String("file-exit")) return TWay::FileExit;
  if (way == QLatin1String("ctrl-q")) return TWay::CtrlQ;
  if (way == QLatin1String("close-button")) return TWay::CloseButton;
  return std::nullopt;
}

[[noreturn]] void Fail(const QString& why) {
  std::fprintf(stderr, "quit driver: %s\n", qPrintable(why));
  std::fflush(stderr);
  std::_Exit(2);
}

QMainWindow* MainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String("frmQuillmere"))
      return qobject_cast<QMainWindow*>(widget);
  }
  return nullptr;
}

template <class T>
T* Named(const QWidget& window, const char* name) {
  T* found = window.findChild<T*>(QLatin1String(name));
  if (!found) Fail(QStringLiteral("the window has no %1").arg(QLatin1String(name)));
  return found;
}

class TQuitDriver : public QObject {
 public:
  TQuitDriver(TWay way, bool book) : way_(way), book_(book) {
    connect(&poll_, &QTimer::timeout, this, [this] { Step(); });
    poll_.start(50);
    // Long enough for a sanitized build to start and load the book.
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
      Fail(quit_sent_ ? QStringLiteral("the program still runs 10 s after the quit")
                      : QStringLiteral("the window was not there to quit in 60 s"));
    });
    deadline_.start(60'000);
  }

 private:
  void Step() {
    QMainWindow* window = MainWindow();
    if (!window || !window->isVisible() || !window->windowHandle()->isExposed()) return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
      Fail(QStringLiteral("a dialog is in the way: \"%1\"").arg(modal->windowTitle()));
    if (quit_sent_) return;
    QMenu* file = Named<QMenu>(*window, "File1");
    if (!menu_opened_) {
      // Close is enabled exactly when a book is open.
      if (Named<QAction>(*window, "Close1")->isEnabled() != book_) {
        Fail(book_ ? QStringLiteral("no book is open") : QStringLiteral("a book is open"));
      }
    }
    switch (way_) {
      case TWay::FileExit:
        if (!menu_opened_) {
          QMenuBar* bar = window->menuBar();
          QTest::mouseClick(bar, Qt::LeftButton, {},
                            bar->actionGeometry(file->menuAction()).center());
          menu_opened_ = true;
          return;
        }
        if (!file->isVisible()) return;
        QTest::mouseClick(file, Qt::LeftButton, {},
                          file->actionGeometry(Named<QAction>(*window, "Exit1")).center());
        break;
      case TWay::CtrlQ:
        QTest::keyClick(window->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        break;
      case TWay::CloseButton:
        window->windowHandle()->close();
        break;
    }
    quit_sent_ = true;
    // The window may be gone already; a program that outlives it by this long hangs.
    deadline_.start(10'000);
  }

  TWay way_;
  bool book_;
  bool menu_opened_ = false;
  bool quit_sent_ = false;
  QTimer poll_;
  QTimer deadline_;
};

}  // namespace

class TQuitDriverPlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "quit_driver.json")

 public:
  QObject* create(const QString&, const QString& request) override {
    const QStringList parts = request.split(QLatin1Char(':'));
    const std::optional<TWay> way = parts.size() == 2 ? ParseWay(parts[0]) : std::nullopt;
    if (!way || (parts[1] != QLatin1String("book") && parts[1] != QLatin1String("none")))
      Fail(QStringLiteral("no such way to quit: \"%1\"").arg(request));
    return new TQuitDriver(*way, parts[1] == QLatin1String("book"));
  }
};

#include "QuitDriver.moc"
