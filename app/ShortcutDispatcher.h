#pragma once
// The window's keys are Qt shortcuts of its items, active while the window is; this adds the
// design's rules around them. A key of a menu's item runs that menu's drop-down rule first,
// so the item's state is current when Qt matches the key. A widget with the focus that
// handles the key keeps it (an edit box's Ctrl+A); the text area's own standard keys give way
// to the window's, and a key whose item stayed disabled is used up there, so the text area
// never acts on it behind the rule's back (Ctrl+V in read mode, say).
#include <QKeyCombination>
#include <QObject>
#include <functional>
#include <vector>

#include "app/Commands.h"

class QAction;
class QKeyEvent;
class QWidget;

class TShortcutDispatcher : public QObject {
  Q_OBJECT
 public:
  struct TBinding {
    QAction* Item;  // its shortcuts are the keys
    TMenuRule Rule;
  };

  // Watches every key press of the application that reaches `window`; `run_rule` runs a
  // menu's drop-down rule.
  TShortcutDispatcher(QWidget& window, QWidget& text_area, std::vector<TBinding> bindings,
                      std::function<void(TMenuRule)> run_rule);
  ~TShortcutDispatcher() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const TBinding* Find(const QKeyEvent& key) const;
  bool OwnsKeyEvent(QObject* receiver) const;

  QWidget& window_;
  QWidget& text_area_;
  std::vector<TBinding> bindings_;
  std::function<void(TMenuRule)> run_rule_;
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
