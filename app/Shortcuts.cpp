// Menu shortcuts and drops. Every shortcut key goes through one dispatcher: it runs the
// item's menu-open rule first, as dropping the menu down would, and then the item only if
// that left it enabled. The key is used up either way, so the text area never acts on it
// behind the rule's back (Ctrl+V in read mode, say).
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "app/QuillmereUnit.h"
#include "app/TextArea.h"

void TfrmQuillmere::AddShortcut(QAction* item, QKeyCombination key,
                                void (TfrmQuillmere::*menu_open_rule)()) {
  // The menu shows the key; the dispatcher below is what runs it.
  item->setShortcut(QKeySequence(key));
  shortcuts_.push_back({item, key, menu_open_rule});
}

const TfrmQuillmere::TShortcut* TfrmQuillmere::FindShortcut(const QKeyEvent& key) const {
  constexpr Qt::KeyboardModifiers kChords =
      Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  const QKeyCombination pressed(key.modifiers() & kChords, static_cast<Qt::Key>(key.key()));
  for (const TShortcut& shortcut : shortcuts_) {
    if (shortcut.Key == pressed) return &shortcut;
  }
  return nullptr;
}

void TfrmQuillmere::RunShortcut(const TShortcut& shortcut) {
  if (shortcut.MenuOpenRule) RunCommand([&] { (this->*shortcut.MenuOpenRule)(); });
  if (shortcut.Item->isEnabled()) shortcut.Item->trigger();
}

bool TfrmQuillmere::OwnsKeyEvent(QObject* receiver) const {
  const auto* widget = qobject_cast<QWidget*>(receiver);
  if (!widget || widget->window() != this) return false;
  // An open menu or a modal dialog has the keys to itself.
  if (QApplication::activePopupWidget()) return false;
  const QWidget* modal = QApplication::activeModalWidget();
  return !modal || modal == this;
}

bool TfrmQuillmere::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (!OwnsKeyEvent(watched)) break;
      const TShortcut* shortcut = FindShortcut(*key);
      if (!shortcut) break;
      // Claiming the override keeps Qt's own shortcut map and the text area's standard
      // keys out of it; the press that follows comes back here.
      key->accept();
      if (event->type() == QEvent::KeyPress) RunShortcut(*shortcut);
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      // Files dropped on the text area open like files dropped on the window; text keeps
      // the text area's own handling.
      if (watched != reText->viewport()) break;
      auto* drop = static_cast<QDropEvent*>(event);
      if (!drop->mimeData()->hasUrls()) break;
      drop->acceptProposedAction();
      if (event->type() == QEvent::Drop) RunCommand([&] { WMDropFiles(*drop->mimeData()); });
      return true;
    }
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TfrmQuillmere::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TfrmQuillmere::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  RunCommand([&] { WMDropFiles(*event->mimeData()); });
}
