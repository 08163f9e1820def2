#pragma once
// Which commands are enabled, ticked or shown, as a pure function of a few facts about the
// window, so the rules can be checked without widgets. The window applies the result.
#include <string_view>

struct TCommandFacts {
  bool DocumentOpen = false;      // a document is open
  bool EditMode = false;          // the window's edit mode
  bool WordWrap = false;          // the window's word wrap
  bool Modified = false;          // the document has unsaved changes
  bool HasBookmarks = false;      // the open document holds a bookmark
  bool DesktopInstalled = false;  // the Palm Desktop software was found at start-up
  bool Selection = false;         // the text area's selection is not empty
  bool ClipboardText = false;     // the clipboard holds text
  bool DocFileName = false;       // the document's file is saved under ".pdb" or ".prc"
  bool UndoAvailable = false;     // the text area can undo an edit
  bool RedoAvailable = false;     // ... or redo one
};

// The refresh run after every change of document, edit mode or word wrap.
struct TCommandState {
  bool Close, Save, SaveAs, Print, Properties, Install;
  bool WordWrapEnabled, WordWrapChecked;
  bool EditModeEnabled, EditModeChecked;
  bool AddBookmark, ChangeBookmarks;  // Update, Rename and Delete
  bool TextReadOnly;
  std::string_view ModePanel;  // "Edit", "Read" or empty
  bool SearchButtons;          // Find, Find next and Replace on the speed bar
  bool Corrector;              // the corrector panel and its button
  bool InsertMenuVisible;
  bool ViewCommands;  // font size up and down, inverse colours
};
TCommandState CommandStateOf(const TCommandFacts& facts);

// What the File menu looks at as it drops down: Install only for a saved e-book.
bool InstallEnabledOnFileMenu(const TCommandFacts& facts);

// The rules of the Edit menu and the context menu as they drop down.
struct TEditCommands {
  bool Undo, Redo, Cut, Copy, Paste;
};
TEditCommands EditCommandsOf(const TCommandFacts& facts);
