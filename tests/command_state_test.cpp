// The command state as a table of facts and results, without widgets.
#include "app/CommandState.h"

#include <gtest/gtest.h>

namespace {

// A base that tests change one fact at a time. DesktopInstalled has to be on, because the test of
// the usual states expects Install to follow the open document, and without Palm Desktop it would
// stay off.
TCommandFacts Facts(bool open, bool edit) {
  TCommandFacts facts;
  facts.DocumentOpen = open;
  facts.EditMode = edit;
  facts.WordWrap = true;
  facts.DesktopInstalled = true;
  return facts;
}

// Edit mode is a fact that can be set with no document open; the second row makes sure it then
// enables nothing and leaves the text read-only.
TEST(CommandStateTest, TheThreeUsualStates) {
  struct Case {
    const char* name;
    bool open, edit;
    bool open_commands, edit_commands, read_only;
    const char* panel;
  } cases[] = {
      {"nothing open", false, false, false, false, true, ""},
      {"nothing open, edit mode kept", false, true, false, false, true, ""},
      {"read mode", true, false, true, false, true, "Read"},
      {"edit mode", true, true, true, true, false, "Edit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TCommandState s = CommandStateOf(Facts(c.open, c.edit));
    // These members share one expected value, which equals the open flag. The next group needs an
    // open document and edit mode together, and TextReadOnly is the opposite of that group.
    for (bool enabled : {s.Close, s.SaveAs, s.Print, s.Properties, s.Install, s.WordWrapEnabled,
                         s.EditModeEnabled, s.AddBookmark, s.SearchButtons, s.ViewCommands})
      EXPECT_EQ(enabled, c.open_commands);
    for (bool enabled : {s.Save, s.Corrector, s.InsertMenuVisible, s.EditModeChecked})
      EXPECT_EQ(enabled, c.edit_commands);
    EXPECT_EQ(s.TextReadOnly, c.read_only);
    EXPECT_EQ(s.ModePanel, c.panel);
    // The check mark follows the WordWrap fact even where WordWrapEnabled is off, so a disabled
    // item still shows the setting.
    EXPECT_TRUE(s.WordWrapChecked);
  }
}

TEST(CommandStateTest, BookmarkChangesNeedEditModeAndABookmark) {
  struct Case {
    bool open, edit, bookmarks, enabled;
  } cases[] = {{true, true, true, true},
               {true, false, true, false},
               {true, true, false, false},
               {false, true, true, false}};
  // The first row has all three facts, and each of the others takes one away, so no single fact
  // can be dropped from the rule unnoticed.
  for (const Case& c : cases) {
    TCommandFacts facts = Facts(c.open, c.edit);
    facts.HasBookmarks = c.bookmarks;
    // On failure the flags are printed as digits in the order open, edit, bookmarks: 110 is an
    // open document in edit mode without bookmarks.
    EXPECT_EQ(CommandStateOf(facts).ChangeBookmarks, c.enabled) << c.open << c.edit << c.bookmarks;
  }
}

TEST(CommandStateTest, InstallWantsASavedEbookWithoutChangesAndPalmDesktop) {
  struct Case {
    const char* name;
    bool doc_file, modified, desktop;
    // Two answers to one question. They part in the row of the text file, where CommandStateOf
    // enables Install and the File menu does not, because the latter also asks for the name of an
    // e-book file.
    bool on_refresh, on_file_menu;
  } cases[] = {
      {"saved e-book", true, false, true, true, true},
      {"unsaved changes", true, true, true, false, false},
      {"text file or new document", false, false, true, true, false},
      {"no Palm Desktop", true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCommandFacts facts = Facts(true, false);
    facts.DocFileName = c.doc_file;
    facts.Modified = c.modified;
    facts.DesktopInstalled = c.desktop;
    EXPECT_EQ(CommandStateOf(facts).Install, c.on_refresh);
    EXPECT_EQ(InstallEnabledOnFileMenu(facts), c.on_file_menu);
  }
  // With no document open the File menu's answer is off as well, even though Palm Desktop is
  // there.
  EXPECT_FALSE(InstallEnabledOnFileMenu(Facts(false, false)));
}

TEST(CommandStateTest, UndoAndRedoOnlyWhereTheTextIsEditable) {
  struct Case {
    bool open, edit, available, enabled;
  } cases[] = {{true, true, true, true},
               {true, false, true, false},
               {false, true, true, false},
               {true, true, false, false}};
  for (const Case& c : cases) {
    TCommandFacts facts = Facts(c.open, c.edit);
    // One flag feeds both facts, so the two commands are expected to agree in each row.
    facts.UndoAvailable = facts.RedoAvailable = c.available;
    const TEditCommands commands = EditCommandsOf(facts);
    EXPECT_EQ(commands.Undo, c.enabled) << c.open << c.edit << c.available;
    EXPECT_EQ(commands.Redo, c.enabled) << c.open << c.edit << c.available;
  }
}

TEST(CommandStateTest, ClipboardCommandsFollowEditModeSelectionAndClipboard) {
  // Copy depends on the selection alone, while Cut and Paste also need an open document in edit
  // mode. The last two rows swap selection and clipboard to show that Cut looks at the one and
  // Paste at the other.
  struct Case {
    bool open, edit, selection, clipboard;
    bool cut, copy, paste;
  } cases[] = {
      {false, false, true, true, false, true, false},  // the placeholder line can be copied
      {true, false, true, true, false, true, false},
      {true, true, true, false, true, true, false},
      {true, true, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    TCommandFacts facts = Facts(c.open, c.edit);
    facts.Selection = c.selection;
    facts.ClipboardText = c.clipboard;
    const TEditCommands commands = EditCommandsOf(facts);
    EXPECT_EQ(commands.Cut, c.cut);
    EXPECT_EQ(commands.Copy, c.copy);
    EXPECT_EQ(commands.Paste, c.paste);
  }
}

}  // namespace
