#pragma once
// The window's commands, one row per item: where it goes, its caption and tips, its icon, its
// keys, the state rule it follows and its handler. The menus, the context menu, the speed bar,
// the shortcuts and the connections are all built from these rows, so a new command is one
// row, and a row naming a handler the window lacks does not compile.
#include <QKeyCombination>
#include <array>

#include "app/CommandState.h"

class TfrmQuillmere;

// Which menu's drop-down rule a key runs before its item: the one of the menu the item is in.
enum class TMenuRule { None, File, Edit };

// What the three menus re-evaluate as they drop down (and before a key of one of their items).
struct TMenuOpenState {
  bool Install, Undo, Redo, Cut, Copy, Paste;
};
TMenuOpenState MenuOpenStateOf(const TCommandFacts& facts);

// Where the speed bar's buttons go; menus are named by their items' names ("File1").
inline constexpr char kSpeedBar[] = "JvSpeedBar1";

struct TCommand {
  using THandler = void (TfrmQuillmere::*)();

  const char* Item;   // the item's name
  const char* Place;  // the menu's name, or kSpeedBar
  // Captions and tips are marked for translation in the context "Commands".
  const char* Caption;
  const char* StatusTip;
  // The desktop theme's icon; the bundled picture of the same name stands in without one.
  const char* Icon = nullptr;
  // The first is the one the menu shows. They act while the window is active, unless the
  // widget with the focus handles the key itself (an edit box's Ctrl+V).
  std::array<QKeyCombination, 4> Keys{};
  // Refreshed by the command state; null where the refresh leaves the item alone.
  bool TCommandState::*Enabled = nullptr;
  bool TCommandState::*Checked = nullptr;  // set: the item can be ticked
  // Set as its menu drops down; null where the menu's rule leaves the item alone.
  bool TMenuOpenState::*OnMenuOpen = nullptr;
  THandler Handler = nullptr;
  // The separators that go before the item, by name.
  std::array<const char*, 2> Before{};
  const char* Section = nullptr;  // the speed bar's section

  bool HasKeys() const { return Keys[0] != QKeyCombination(); }
};

// The menu-open rule of a place: the File menu's items and the Edit menu's.
TMenuRule MenuRuleOf(const TCommand& command);
