#pragma once
// Every shortcut key of the main window goes through one dispatcher: it runs the item's
// menu-open rule first, as dropping the menu down would, and then the item only if that left
// it enabled. The key is used up either way, so the text area never acts on it behind the
// rule's back (Ctrl+V in read mode, say).
#include <QKeyCombination>
#include <QObject>
#include <functional>
#include <vector>

class QAction;
class QKeyEvent;
class QWidget;

// Which menu's drop-down rule a key runs before its item.
enum class TMenuRule { None, File, Edit };

class TShortcutDispatcher : public QObject {
  Q_OBJECT
 public:
  // Takes the keys of the items of `window` (found by name) and watches every key press of
  // the application that reaches `window`. `run_rule` runs a menu's drop-down rule.
  TShortcutDispatcher(QWidget& window, std::function<void(TMenuRule)> run_rule);
  ~TShortcutDispatcher() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TBinding {
    QAction* Item;
    QKeyCombination Key;
    TMenuRule Rule;
  };

  const TBinding* Find(const QKeyEvent& key) const;
  bool OwnsKeyEvent(QObject* receiver) const;

  QWidget& window_;
  std::function<void(TMenuRule)> run_rule_;
  std::vector<TBinding> bindings_;
};

// Hands every key press of one widget to `key_down`, which does not consume it.
class TKeyDownWatcher : public QObject {
  Q_OBJECT
 public:
  TKeyDownWatcher(QWidget& widget, std::function<void(const QKeyEvent&)> key_down);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const QKeyEvent&)> key_down_;
};
