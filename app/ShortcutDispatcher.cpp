/*
 * Filters the key events of the whole application and may act twice on one key. On
 * ShortcutOverride, which Qt sends before it matches shortcuts, the binding's menu rule runs and
 * can change the item's state; triggering the item is left to Qt. A KeyPress that still reaches
 * the text area is swallowed there, while other widgets get theirs.
 */
#include "app/ShortcutDispatcher.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Modifiers outside this set, such as the keypad flag, are ignored when matching.
constexpr Qt::KeyboardModifiers kChords =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

TShortcutDispatcher::TShortcutDispatcher(QWidget& window, QWidget& text_area,
                                         std::vector<TBinding> bindings,
                                         std::function<void(TMenuRule)> run_rule)
    : QObject(&window),
      window_(window),
      text_area_(text_area),
      bindings_(std::move(bindings)),
      run_rule_(std::move(run_rule)) {
  qApp->installEventFilter(this);
}

TShortcutDispatcher::~TShortcutDispatcher() {
  qApp->removeEventFilter(this);
}

const TShortcutDispatcher::TBinding* TShortcutDispatcher::Find(const QKeyEvent& key) const {
  const QKeyCombination pressed(key.modifiers() & kChords, static_cast<Qt::Key>(key.key()));
  for (const TBinding& binding : bindings_) {
    for (const QKeySequence& sequence : binding.Item->shortcuts()) {
      // A sequence of several chords never matches here; with a key bound twice the first binding
      // wins.
      if (sequence.count() == 1 && sequence[0] == pressed) return &binding;
    }
  }
  return nullptr;
}

bool TShortcutDispatcher::OwnsKeyEvent(QObject* receiver) const {
  const auto* widget = qobject_cast<QWidget*>(receiver);
  // The application's filter also sees the key at the QWindow, which is no widget and is passed
  // over.
  if (!widget || widget->window() != &window_) return false;
  // An open menu or a modal dialog has the keys to itself.
  if (QApplication::activePopupWidget()) return false;
  const QWidget* modal = QApplication::activeModalWidget();
  return !modal || modal == &window_;
}

bool TShortcutDispatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
  if (!OwnsKeyEvent(watched)) return false;
  const TBinding* binding = Find(*static_cast<QKeyEvent*>(event));
  if (!binding) return false;
  if (event->type() == QEvent::KeyPress) return watched == &text_area_;
  // Qt asks the focus widget first whether it wants the key, then matches the shortcuts.
  if (binding->Rule != TMenuRule::None) run_rule_(binding->Rule);
  // Taken from the text area unanswered, so Qt goes on to the window's item.
  return watched == &text_area_;
}

TKeyDownWatcher::TKeyDownWatcher(QWidget& widget, std::function<void(const QKeyEvent&)> key_down)
    : QObject(&widget), key_down_(std::move(key_down)) {
  widget.installEventFilter(this);
}

bool TKeyDownWatcher::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::KeyPress) key_down_(*static_cast<QKeyEvent*>(event));
  // The callback has already run when the widget gets the key.
  return false;
}
