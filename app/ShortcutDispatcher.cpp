#include "app/ShortcutDispatcher.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

struct TKey {
  const char* Item;
  QKeyCombination Key;
  TMenuRule Rule;
};

// Find next has no menu shortcut: Ctrl+N belongs to New, and F3 works in the text area. An
// item's first key is the one its menu shows; the keys a Linux desktop's users expect follow
// where no other key of ours takes them.
constexpr TKey kKeys[] = {
    {"New1", Qt::CTRL | Qt::Key_N, TMenuRule::File},
    {"Open1", Qt::CTRL | Qt::Key_O, TMenuRule::File},
    {"Print1", Qt::CTRL | Qt::Key_P, TMenuRule::File},
    {"Cut1", Qt::CTRL | Qt::Key_X, TMenuRule::Edit},
    {"Copy1", Qt::CTRL | Qt::Key_C, TMenuRule::Edit},
    {"Paste1", Qt::CTRL | Qt::Key_V, TMenuRule::Edit},
    {"SelectAll1", Qt::CTRL | Qt::Key_A, TMenuRule::Edit},
    {"EditMode1", QKeyCombination(Qt::Key_F5), TMenuRule::Edit},
    {"Find1", Qt::CTRL | Qt::Key_F, TMenuRule::None},
    {"mnuSplitter", QKeyCombination(Qt::Key_F8), TMenuRule::None},
    {"mnuInc", QKeyCombination(Qt::Key_F11), TMenuRule::None},
    {"mnuDec", QKeyCombination(Qt::Key_F12), TMenuRule::None},
    {"mnuInverse", Qt::CTRL | Qt::Key_F12, TMenuRule::None},
    {"Save1", Qt::CTRL | Qt::Key_S, TMenuRule::None},
    {"SaveAs1", Qt::CTRL | Qt::SHIFT | Qt::Key_S, TMenuRule::None},
    {"Close1", Qt::CTRL | Qt::Key_W, TMenuRule::None},
    {"Exit1", Qt::CTRL | Qt::Key_Q, TMenuRule::None},
    {"Undo1", Qt::CTRL | Qt::Key_Z, TMenuRule::Edit},
    {"Redo1", Qt::CTRL | Qt::SHIFT | Qt::Key_Z, TMenuRule::Edit},
    {"mnuInc", Qt::CTRL | Qt::Key_Equal, TMenuRule::None},
    {"mnuInc", Qt::CTRL | Qt::SHIFT | Qt::Key_Plus, TMenuRule::None},
    {"mnuInc", Qt::CTRL | Qt::Key_Plus, TMenuRule::None},
    {"mnuDec", Qt::CTRL | Qt::Key_Minus, TMenuRule::None},
    {"UserGuide1", QKeyCombination(Qt::Key_F1), TMenuRule::None},
};

constexpr Qt::KeyboardModifiers kChords =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

TShortcutDispatcher::TShortcutDispatcher(QWidget& window, std::function<void(TMenuRule)> run_rule)
    : QObject(&window), window_(window), run_rule_(std::move(run_rule)) {
  for (const TKey& key : kKeys) {
    auto* item = window.findChild<QAction*>(QLatin1String(key.Item));
    if (!item) continue;
    // The menu shows the key; this dispatcher is what runs it.
    if (item->shortcut().isEmpty()) item->setShortcut(QKeySequence(key.Key));
    bindings_.push_back({item, key.Key, key.Rule});
  }
  qApp->installEventFilter(this);
}

TShortcutDispatcher::~TShortcutDispatcher() {
  qApp->removeEventFilter(this);
}

const TShortcutDispatcher::TBinding* TShortcutDispatcher::Find(const QKeyEvent& key) const {
  const Qt::KeyboardModifiers held = key.modifiers() & kChords;
  const auto pressed = static_cast<Qt::Key>(key.key());
  for (const TBinding& binding : bindings_) {
    if (binding.Key.key() == pressed && binding.Key.keyboardModifiers() == held) return &binding;
  }
  return nullptr;
}

bool TShortcutDispatcher::OwnsKeyEvent(QObject* receiver) const {
  const auto* widget = qobject_cast<QWidget*>(receiver);
  if (!widget || widget->window() != &window_) return false;
  // An open menu or a modal dialog has the keys to itself.
  if (QApplication::activePopupWidget()) return false;
  const QWidget* modal = QApplication::activeModalWidget();
  return !modal || modal == &window_;
}

bool TShortcutDispatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!OwnsKeyEvent(watched)) return false;
  const TBinding* binding = Find(*key);
  if (!binding) return false;
  // Claiming the override keeps Qt's own shortcut map and the text area's standard keys out
  // of it; the press that follows comes back here.
  key->accept();
  if (event->type() == QEvent::KeyPress) {
    if (binding->Rule != TMenuRule::None) run_rule_(binding->Rule);
    if (binding->Item->isEnabled()) binding->Item->trigger();
  }
  return true;
}

TKeyDownWatcher::TKeyDownWatcher(QWidget& widget, std::function<void(const QKeyEvent&)> key_down)
    : QObject(&widget), key_down_(std::move(key_down)) {
  widget.installEventFilter(this);
}

bool TKeyDownWatcher::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::KeyPress) key_down_(*static_cast<QKeyEvent*>(event));
  return false;
}
