/*
 * Builds the window's menu bar, context menu and tool bar from one table of commands.
 * BuildMainMenus first makes the top-level menus and the bar and enters each in a map under its
 * name; then each command row is turned into an action and added to the place its row names, with
 * its separators, keys and icon. The code page entries and the bookmark submenu are added after
 * the rows, so they come last in their menus. The result hands back the menus and actions for the
 * window to use.
 */
#include "app/MainMenus.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <map>
#include <string>

#include "widgets/CodePage.h"

// In a static library nothing else refers to the compiled resources, so the linker would drop
// them without this call. Outside any namespace, as Q_INIT_RESOURCE must be.
static void LoadCommandIcons() {
  // A static local is initialized once, so later calls do not register the resources again.
  static const bool loaded = [] {
    Q_INIT_RESOURCE(commands);
    return true;
  }();
  (void)loaded;
}

namespace {

struct TMenuPlace {
  const char* Name;
  const char* Caption;
};

// The menu bar's menus, in their order; the items go in by their rows' places.
constexpr TMenuPlace kMenuBar[] = {
    {"File1", QT_TRANSLATE_NOOP("Commands", "&File")},
    {"Edit1", QT_TRANSLATE_NOOP("Commands", "&Edit")},
    {"Search1", QT_TRANSLATE_NOOP("Commands", "&Search")},
    {"mnuInsert", QT_TRANSLATE_NOOP("Commands", "&Insert")},
    {"mnuView", QT_TRANSLATE_NOOP("Commands", "&View")},
    {"Options1", QT_TRANSLATE_NOOP("Commands", "&Options")},
    {"Bookmark1", QT_TRANSLATE_NOOP("Commands", "&Bookmark")},
    {"Help1", QT_TRANSLATE_NOOP("Commands", "&Help")},
};

// The context must be the one given to QT_TRANSLATE_NOOP; text without a translation comes back as
// it is.
QString Translated(const char* text) {
  return QCoreApplication::translate("Commands", text);
}

QMenu* NameMenu(QMenu* menu, const char* name) {
  menu->setObjectName(QLatin1String(name));
  menu->menuAction()->setObjectName(QLatin1String(name));
  return menu;
}

// Works on menus and tool bars alike, as both show the actions added to them.
QAction* AddSeparator(QWidget* place, const char* name) {
  auto* separator = new QAction(place);
  separator->setSeparator(true);
  if (name) separator->setObjectName(QLatin1String(name));
  place->addAction(separator);
  return separator;
}

QList<QKeySequence> KeysOf(const TCommand& command) {
  QList<QKeySequence> keys;
  for (const QKeyCombination key : command.Keys) {
    // A default key combination marks an unused slot.
    if (key != QKeyCombination()) keys.append(QKeySequence(key));
  }
  return keys;
}

// A button shows the key of the menu item that runs the same command.
QString ToolTipOf(const TCommand& button, std::span<const TCommand> commands) {
  const QString caption = Translated(button.Caption);
  for (const TCommand& item : commands) {
    // The first row in table order that has the handler and a key wins: a button "Find" whose menu
    // item has Ctrl+F gets "Find (Ctrl+F)".
    if (item.Handler == button.Handler && item.HasKeys()) {
      return Translated(QT_TRANSLATE_NOOP("Commands", "%1 (%2)"))
          .arg(caption, QKeySequence(item.Keys[0]).toString(QKeySequence::NativeText));
    }
  }
  return caption;
}

QAction* AddCommand(QWidget* place, const TCommand& command, std::span<const TCommand> commands) {
  for (const char* separator : command.Before) {
    if (separator) AddSeparator(place, separator);
  }
  auto* item = new QAction(Translated(command.Caption), place);
  item->setObjectName(QLatin1String(command.Item));
  item->setStatusTip(Translated(command.StatusTip));
  if (command.Icon) item->setIcon(CommandIcon(command.Icon));
  if (command.HasKeys()) {
    item->setShortcuts(KeysOf(command));
    // The window's keys; an edit box with the focus that handles a key keeps it.
    item->setShortcutContext(Qt::WindowShortcut);
  }
  item->setCheckable(command.Checked != nullptr);
  if (command.Section) {
    item->setProperty("section", QLatin1String(command.Section));
    item->setToolTip(ToolTipOf(command, commands));
  }
  place->addAction(item);
  return item;
}

QToolBar* BuildSpeedBar(QMainWindow& window) {
  QToolBar* bar = window.addToolBar(QString());
  bar->setObjectName(QLatin1String(kSpeedBar));
  bar->setWindowTitle(Translated(QT_TRANSLATE_NOOP("Commands", "Speed bar")));
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  return bar;
}

}  // namespace

QIcon CommandIcon(const char* name) {
  LoadCommandIcons();
  QIcon bundled;
  // Sizes without a file are skipped. The bundled icon serves only where the desktop's icon theme
  // has none of that name.
  for (const int size : {16, 22, 24, 32, 48}) {
    const QString file = QStringLiteral(":/commands/%1-%2.png").arg(QLatin1String(name)).arg(size);
    if (QFile::exists(file)) bundled.addFile(file, QSize(size, size));
  }
  return QIcon::fromTheme(QLatin1String(name), bundled);
}

TMenuItems BuildMainMenus(QMainWindow& window, std::span<const TCommand> commands) {
  TMenuItems m{};
  std::map<std::string, QWidget*> places;
  QMenuBar* menu_bar = window.menuBar();
  menu_bar->setObjectName(QStringLiteral("mnuMainMenu"));
  for (const TMenuPlace& place : kMenuBar)
    places[place.Name] = NameMenu(menu_bar->addMenu(Translated(place.Caption)), place.Name);
  places["pmPopup"] = NameMenu(new QMenu(&window), "pmPopup");
  places[kSpeedBar] = BuildSpeedBar(window);

  for (const TCommand& command : commands) {
    // The lookup throws for a row whose place is not in the map, so a misspelt place stops the
    // build of the menus at once.
    QAction* item = AddCommand(places.at(command.Place), command, commands);
    // Held by the window too, a key acts while its menu is hidden (F8 and the Insert menu).
    if (command.HasKeys()) window.addAction(item);
    // Added for every row in turn, so Commands[i] belongs to commands[i].
    m.Commands.push_back(item);
  }

  // The cast holds for menus only; the speed bar is in the map too but is a QToolBar.
  auto menu = [&](const char* name) { return static_cast<QMenu*>(places.at(name)); };
  m.File1 = menu("File1");
  m.Edit1 = menu("Edit1");
  m.mnuInsert = menu("mnuInsert");
  m.Bookmark1 = menu("Bookmark1");
  m.pmPopup = menu("pmPopup");

  QMenu* view = menu("mnuView");
  view->addSeparator();
  m.mnuCodePage = NameMenu(view->addMenu(Translated(QT_TRANSLATE_NOOP("Commands", "Code &page"))),
                           "mnuCodePage");
  for (const int number : qm::SupportedCodePages()) {
    QAction* item = m.mnuCodePage->addAction(qm::CodePageTitle(number));
    // The number goes into both the name and the data: a page 1252 would become "mnuCodePage1252"
    // with 1252 as its data.
    item->setObjectName(QStringLiteral("mnuCodePage%1").arg(number));
    item->setData(number);
    item->setCheckable(true);
  }
  AddSeparator(m.pmPopup, "N7");
  m.Bookmark2 = NameMenu(m.pmPopup->addMenu(Translated(QT_TRANSLATE_NOOP("Commands", "&Bookmark"))),
                         "Bookmark2");

  // These come from the table, the separators through Before. The table must name all three:
  // findChild returns null for a name it cannot find, and the calls below need real pointers.
  m.MRUSeparator = window.findChild<QAction*>(QStringLiteral("MRUSeparator"));
  m.BookmarkSeparator = window.findChild<QAction*>(QStringLiteral("BookmarkSeparator"));
  m.MoreBookmarks1 = window.findChild<QAction*>(QStringLiteral("MoreBookmarks1"));
  m.MRUSeparator->setVisible(false);
  m.BookmarkSeparator->setVisible(false);
  m.MoreBookmarks1->setVisible(false);
  return m;
}
