/*
 * Holds a constant table of the menu, context menu and speed bar commands, and two helpers for
 * menus about to open. A row joins an item's name and place to its texts, icon, keys and handler,
 * and names its state by pointer to member: Enabled and Checked point into TCommandState,
 * OnMenuOpen into TMenuOpenState. The state is thus worked out once from TCommandFacts and read
 * through the pointers of many rows, which lets a menu item and its speed bar button follow one
 * rule.
 */
#include "app/Commands.h"

#include <QtGlobal>
#include <cstring>

#include "app/QuillmereUnit.h"

// Gathers the values that are looked at as a menu drops down, so rows can point at them through
// OnMenuOpen. The values are given by position and are all bool: a swapped pair would still
// compile and would enable the wrong command. For an unchanged document saved as ".pdb", with the
// desktop software found, read mode on and a selection, the result has Install and Copy true and
// the other four false, because undo, redo, cut and paste need edit mode.
TMenuOpenState MenuOpenStateOf(const TCommandFacts& facts) {
  const TEditCommands edit = EditCommandsOf(facts);
  return {InstallEnabledOnFileMenu(facts), edit.Undo, edit.Redo, edit.Cut, edit.Copy, edit.Paste};
}

// The rule depends on the row's Place alone, so New1, which has no OnMenuOpen, gives File just as
// Install1 does. Places other than "File1" and "Edit1" give None, "pmPopup" and the speed bar
// included. The text is compared with strcmp because equal literals need not share an address;
// Place must therefore not be null, and its spelling and case must match exactly. Renaming either
// menu in the table means changing the name here too.
TMenuRule MenuRuleOf(const TCommand& command) {
  if (std::strcmp(command.Place, "File1") == 0) return TMenuRule::File;
  if (std::strcmp(command.Place, "Edit1") == 0) return TMenuRule::Edit;
  return TMenuRule::None;
}

// QT_TRANSLATE_NOOP yields the literal unchanged, so the table holds English source text and can
// be a compile-time constant; a call of tr() in its place could not be. Whoever shows a caption or
// tip has to translate it at that moment, with the same context "Commands", or the lookup finds
// nothing. Rows with the same text, such as the tips of Save1 and JvSpeedItem3, share one
// translation.
#define TIP(text) QT_TRANSLATE_NOOP("Commands", text)

// Designated initialisers must follow the order in which TCommand declares its fields, and a field
// left out takes its default. Two rows may share a state: Save1 and JvSpeedItem3 both point at
// TCommandState::Save. With a document open in read mode and a bookmark just added, Modified is
// true, CommandStateOf sets Save, and both items read true; with no document both read false.
// Install1 has two pointers, since its OnMenuOpen value adds the test of the file name that its
// Enabled value lacks.
std::span<const TCommand> TfrmQuillmere::Commands() {
  using S = TCommandState;
  using O = TMenuOpenState;
  using W = TfrmQuillmere;
  // These two have to be constexpr because the key lists are part of a constexpr table. Joined to
  // a key with | they give a QKeyCombination, as in Ctrl | Shift | Qt::Key_S; a key without a
  // modifier is written as QKeyCombination(Qt::Key_F5).
  constexpr auto Ctrl = Qt::CTRL;
  // A key may stand in one row only: Qt treats a shortcut shared by two enabled actions as
  // ambiguous and triggers neither. That is why the context menu and speed bar rows, which repeat
  // commands of the menus, have no Keys. The font size keys list plus both with and without Shift,
  // since on many keyboards it shares a key with the equals sign, while the number pad types it
  // directly.
  constexpr auto Shift = Qt::SHIFT;
  // Find next has no key of its own: Ctrl+N belongs to New, and F3 works in the text area.
  // The keys after an item's first are those a Linux desktop's users expect, where no other
  // key of ours takes them.
  static constexpr TCommand kCommands[] = {
      {.Item = "New1", .Place = "File1", .Caption = TIP("&New"),
       .StatusTip = TIP("Starts a new e-book"), .Icon = "document-new",
       .Keys = {Ctrl | Qt::Key_N}, .Handler = &W::New1Click},
      {.Item = "Open1", .Place = "File1", .Caption = TIP("&Open..."),
       .StatusTip = TIP("Opens an e-book or a text file"), .Icon = "document-open",
       .Keys = {Ctrl | Qt::Key_O}, .Handler = &W::Open1Click},
      {.Item = "Save1", .Place = "File1", .Caption = TIP("&Save"),
       .StatusTip = TIP("Saves the document"), .Icon = "document-save",
       .Keys = {Ctrl | Qt::Key_S}, .Enabled = &S::Save, .Handler = &W::Save1Click},
      {.Item = "SaveAs1", .Place = "File1", .Caption = TIP("Save &As..."),
       .StatusTip = TIP("Saves the document under another name or as a text file"),
       .Icon = "document-save-as", .Keys = {Ctrl | Shift | Qt::Key_S}, .Enabled = &S::SaveAs,
       .Handler = &W::SaveAs1Click},
      {.Item = "Close1", .Place = "File1", .Caption = TIP("&Close"),
       .StatusTip = TIP("Closes the document"), .Icon = "document-close",
       .Keys = {Ctrl | Qt::Key_W}, .Enabled = &S::Close, .Handler = &W::Close1Click},
      {.Item = "Print1", .Place = "File1", .Caption = TIP("&Print..."),
       .StatusTip = TIP("Prints the document"), .Icon = "document-print",
       .Keys = {Ctrl | Qt::Key_P}, .Enabled = &S::Print, .Handler = &W::Print1Click,
       .Before = {"N1"}},
      {.Item = "Install1", .Place = "File1", .Caption = TIP("&Install..."),
       .StatusTip = TIP("Queues the e-book for a handheld's next HotSync"),
       .Icon = "document-send", .Enabled = &S::Install, .OnMenuOpen = &O::Install,
       .Handler = &W::Install1Click},
      {.Item = "Properties1", .Place = "File1", .Caption = TIP("P&roperties..."),
       .StatusTip = TIP("Shows the database's header and records"),
       .Icon = "document-properties", .Enabled = &S::Properties,
       .Handler = &W::Properties1Click, .Before = {"N2"}},
      // The recent files go between the two separators before Exit.
      {.Item = "Exit1", .Place = "File1", .Caption = TIP("E&xit"),
       .StatusTip = TIP("Ends the program"), .Icon = "application-exit",
       .Keys = {Ctrl | Qt::Key_Q}, .Handler = &W::Exit1Click, .Before = {"MRUSeparator", "N8"}},

      {.Item = "Undo1", .Place = "Edit1", .Caption = TIP("&Undo"),
       .StatusTip = TIP("Undoes the last change of the text"), .Icon = "edit-undo",
       .Keys = {Ctrl | Qt::Key_Z}, .OnMenuOpen = &O::Undo, .Handler = &W::Undo1Click},
      {.Item = "Redo1", .Place = "Edit1", .Caption = TIP("&Redo"),
       .StatusTip = TIP("Makes the change undone last again"), .Icon = "edit-redo",
       .Keys = {Ctrl | Shift | Qt::Key_Z}, .OnMenuOpen = &O::Redo, .Handler = &W::Redo1Click},
      {.Item = "Cut1", .Place = "Edit1", .Caption = TIP("Cu&t"),
       .StatusTip = TIP("Moves the selection to the clipboard"), .Icon = "edit-cut",
       .Keys = {Ctrl | Qt::Key_X}, .OnMenuOpen = &O::Cut, .Handler = &W::Cut1Click,
       .Before = {"N10"}},
      {.Item = "Copy1", .Place = "Edit1", .Caption = TIP("&Copy"),
       .StatusTip = TIP("Copies the selection to the clipboard"), .Icon = "edit-copy",
       .Keys = {Ctrl | Qt::Key_C}, .OnMenuOpen = &O::Copy, .Handler = &W::Copy1Click},
      {.Item = "Paste1", .Place = "Edit1", .Caption = TIP("&Paste"),
       .StatusTip = TIP("Puts the clipboard's text in place of the selection"),
       .Icon = "edit-paste", .Keys = {Ctrl | Qt::Key_V}, .OnMenuOpen = &O::Paste,
       .Handler = &W::Paste1Click},
      {.Item = "SelectAll1", .Place = "Edit1", .Caption = TIP("Select &All"),
       .StatusTip = TIP("Selects the whole text"), .Icon = "edit-select-all",
       .Keys = {Ctrl | Qt::Key_A}, .Handler = &W::SelectAll1Click, .Before = {"N3"}},
      {.Item = "WordWrap1", .Place = "Edit1", .Caption = TIP("WordWrap"),
       .StatusTip = TIP("Wraps long lines at the window's edge"),
       .Enabled = &S::WordWrapEnabled, .Checked = &S::WordWrapChecked,
       .Handler = &W::WordWrap1Click, .Before = {"N9"}},
      {.Item = "EditMode1", .Place = "Edit1", .Caption = TIP("&Edit Mode"),
       .StatusTip = TIP("Switches between reading and editing the text"),
       .Keys = {QKeyCombination(Qt::Key_F5)}, .Enabled = &S::EditModeEnabled,
       .Checked = &S::EditModeChecked, .Handler = &W::EditMode1Click, .Before = {"N4"}},

      {.Item = "Find1", .Place = "Search1", .Caption = TIP("&Find..."),
       .StatusTip = TIP("Finds a text"), .Icon = "edit-find", .Keys = {Ctrl | Qt::Key_F},
       .Handler = &W::Find1Click},
      {.Item = "Findnext1", .Place = "Search1", .Caption = TIP("Find &next"),
       .StatusTip = TIP("Finds the text again (F3 in the text)"), .Icon = "go-down-search",
       .Handler = &W::Findnext1Click},
      {.Item = "Replace1", .Place = "Search1", .Caption = TIP("&Replace..."),
       .StatusTip = TIP("Replaces a text by another"), .Icon = "edit-find-replace",
       .Handler = &W::Replace1Click},

      {.Item = "mnuBookHeader", .Place = "mnuInsert", .Caption = TIP("&Book header"),
       .StatusTip = TIP("Inserts the book header template at the caret"),
       .Handler = &W::mnuBookHeaderClick},
      // The key acts while the Insert menu is hidden too: the item itself stays enabled.
      {.Item = "mnuSplitter", .Place = "mnuInsert", .Caption = TIP("Splitter"),
       .StatusTip = TIP("Inserts a splitter line at the caret"),
       .Keys = {QKeyCombination(Qt::Key_F8)}, .Handler = &W::mnuSplitterClick},

      {.Item = "mnuInc", .Place = "mnuView", .Caption = TIP("&Increase font size"),
       .StatusTip = TIP("Makes the text one point larger"), .Icon = "zoom-in",
       .Keys = {QKeyCombination(Qt::Key_F11), Ctrl | Qt::Key_Equal, Ctrl | Shift | Qt::Key_Plus,
                Ctrl | Qt::Key_Plus},
       .Enabled = &S::ViewCommands, .Handler = &W::mnuIncClick},
      {.Item = "mnuDec", .Place = "mnuView", .Caption = TIP("&Decrease font size"),
       .StatusTip = TIP("Makes the text one point smaller"), .Icon = "zoom-out",
       .Keys = {QKeyCombination(Qt::Key_F12), Ctrl | Qt::Key_Minus},
       .Enabled = &S::ViewCommands, .Handler = &W::mnuDecClick},
      {.Item = "mnuInverse", .Place = "mnuView", .Caption = TIP("Inverse &colors"),
       .StatusTip = TIP("Swaps the text's colour and the background's"),
       .Keys = {Ctrl | Qt::Key_F12}, .Enabled = &S::ViewCommands,
       .Handler = &W::mnuInverseClick},

      {.Item = "Font1", .Place = "Options1", .Caption = TIP("&Font..."),
       .StatusTip = TIP("Chooses the text's font until the program ends"),
       .Icon = "preferences-desktop-font", .Handler = &W::Font1Click},
      {.Item = "Settings1", .Place = "Options1", .Caption = TIP("&Settings..."),
       .StatusTip = TIP("Changes the settings kept from start to start"),
       .Icon = "preferences-system", .Handler = &W::Settings1Click},

      {.Item = "Add1", .Place = "Bookmark1", .Caption = TIP("&Add..."),
       .StatusTip = TIP("Adds a bookmark at the caret"), .Icon = "bookmark-new",
       .Enabled = &S::AddBookmark, .Handler = &W::Add1Click},
      {.Item = "Update1", .Place = "Bookmark1", .Caption = TIP("&Update..."),
       .StatusTip = TIP("Moves a bookmark to the caret"), .Enabled = &S::ChangeBookmarks,
       .Handler = &W::Update1Click},
      {.Item = "Rename1", .Place = "Bookmark1", .Caption = TIP("&Rename..."),
       .StatusTip = TIP("Renames a bookmark"), .Enabled = &S::ChangeBookmarks,
       .Handler = &W::Rename1Click},
      {.Item = "Delete1", .Place = "Bookmark1", .Caption = TIP("&Delete..."),
       .StatusTip = TIP("Deletes bookmarks"), .Enabled = &S::ChangeBookmarks,
       .Handler = &W::Delete1Click},
      // The bookmarks go between Delete and the separator.
      {.Item = "MoreBookmarks1", .Place = "Bookmark1", .Caption = TIP("More Bookmarks..."),
       .StatusTip = TIP("Lists every bookmark to jump to one"),
       .Handler = &W::MoreBookmarks1Click, .Before = {"BookmarkSeparator"}},

      {.Item = "UserGuide1", .Place = "Help1", .Caption = TIP("&User Guide"),
       .StatusTip = TIP("Opens the user guide"), .Icon = "help-contents",
       .Keys = {QKeyCombination(Qt::Key_F1)}, .Handler = &W::UserGuide1Click},
      {.Item = "About1", .Place = "Help1", .Caption = TIP("&About..."),
       .StatusTip = TIP("Shows the program's version"), .Icon = "help-about",
       .Handler = &W::About1Click},

      // The context menu runs the Edit menu's commands by the same rules.
      {.Item = "Cut2", .Place = "pmPopup", .Caption = TIP("Cu&t"),
       .StatusTip = TIP("Moves the selection to the clipboard"), .Icon = "edit-cut",
       .OnMenuOpen = &O::Cut, .Handler = &W::Cut1Click},
      {.Item = "Copy2", .Place = "pmPopup", .Caption = TIP("&Copy"),
       .StatusTip = TIP("Copies the selection to the clipboard"), .Icon = "edit-copy",
       .OnMenuOpen = &O::Copy, .Handler = &W::Copy1Click},
      {.Item = "Paste2", .Place = "pmPopup", .Caption = TIP("&Paste"),
       .StatusTip = TIP("Puts the clipboard's text in place of the selection"),
       .Icon = "edit-paste", .OnMenuOpen = &O::Paste, .Handler = &W::Paste1Click},
      {.Item = "Find2", .Place = "pmPopup", .Caption = TIP("&Find..."),
       .StatusTip = TIP("Finds a text"), .Icon = "edit-find", .Handler = &W::Find1Click,
       .Before = {"N5"}},
      {.Item = "EditMode2", .Place = "pmPopup", .Caption = TIP("&Edit Mode"),
       .StatusTip = TIP("Switches between reading and editing the text"),
       .Enabled = &S::EditModeEnabled, .Checked = &S::EditModeChecked,
       .Handler = &W::EditMode1Click, .Before = {"N6"}},

      {.Item = "JvSpeedItem1", .Place = kSpeedBar, .Caption = TIP("New"),
       .StatusTip = TIP("Starts a new e-book"), .Icon = "document-new", .Handler = &W::New1Click,
       .Section = "File"},
      {.Item = "JvSpeedItem2", .Place = kSpeedBar, .Caption = TIP("Open"),
       .StatusTip = TIP("Opens an e-book or a text file"), .Icon = "document-open",
       .Handler = &W::Open1Click, .Section = "File"},
      {.Item = "JvSpeedItem3", .Place = kSpeedBar, .Caption = TIP("Save"),
       .StatusTip = TIP("Saves the document"), .Icon = "document-save", .Enabled = &S::Save,
       .Handler = &W::Save1Click, .Section = "File"},
      {.Item = "JvSpeedItem8", .Place = kSpeedBar, .Caption = TIP("Print"),
       .StatusTip = TIP("Prints the document"), .Icon = "document-print", .Enabled = &S::Print,
       .Handler = &W::Print1Click, .Section = "File"},
      {.Item = "JvSpeedItem4", .Place = kSpeedBar, .Caption = TIP("Find"),
       .StatusTip = TIP("Finds a text"), .Icon = "edit-find", .Enabled = &S::SearchButtons,
       .Handler = &W::Find1Click, .Before = {"JvSpeedSeparator1"}, .Section = "Edit"},
      {.Item = "JvSpeedItem5", .Place = kSpeedBar, .Caption = TIP("Find next"),
       .StatusTip = TIP("Finds the text again (F3 in the text)"), .Icon = "go-down-search",
       .Enabled = &S::SearchButtons, .Handler = &W::Findnext1Click, .Section = "Edit"},
      {.Item = "JvSpeedItem6", .Place = kSpeedBar, .Caption = TIP("Replace"),
       .StatusTip = TIP("Replaces a text by another"), .Icon = "edit-find-replace",
       .Enabled = &S::SearchButtons, .Handler = &W::Replace1Click, .Section = "Edit"},
      {.Item = "JvSpeedItem7", .Place = kSpeedBar, .Caption = TIP("Corrector panel"),
       .StatusTip = TIP("Shows or hides the corrector panel"), .Icon = "tools-check-spelling",
       .Enabled = &S::Corrector, .Handler = &W::JvSpeedItem7Click, .Section = "Edit"},
  };
  // The span only refers to the table, which is static and so lives until the program ends;
  // callers may keep it or pointers to its rows. Its length comes from the array, so a new row
  // needs no count changed elsewhere. MoreBookmarks1 has to stay the last row of "Bookmark1" with
  // BookmarkSeparator ahead of it: jump items are inserted before MoreBookmarks1, and the copy for
  // the popup menu starts at that separator.
  return kCommands;
}
