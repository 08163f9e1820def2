/*
 * Works out from a set of facts which commands are on, ticked or shown. The functions depend on
 * their argument alone, so equal facts give equal results.
 */
#include "app/CommandState.h"

#include <QCoreApplication>

TCommandState CommandStateOf(const TCommandFacts& f) {
  const bool D = f.DocumentOpen;
  const bool E = f.EditMode;
  TCommandState s{};
  s.Close = s.SaveAs = s.Print = s.Properties = D;
  // A change made in read mode (a bookmark) can still be saved.
  s.Save = D && (E || f.Modified);
  // Unsaved changes turn this off, so a save has to come first.
  s.Install = D && !f.Modified && f.DesktopInstalled;
  s.WordWrapEnabled = D;
  s.WordWrapChecked = f.WordWrap;
  s.EditModeEnabled = D;
  s.EditModeChecked = E && D;
  s.AddBookmark = D;
  s.ChangeBookmarks = E && D && f.HasBookmarks;
  s.TextReadOnly = !(E && D);
  // English, the source of the panel's translation.
  s.ModePanel = !D  ? std::string_view()
                : E ? QT_TRANSLATE_NOOP("TCommandState", "Edit")
                    : QT_TRANSLATE_NOOP("TCommandState", "Read");
  s.SearchButtons = D;
  s.Corrector = D && E;
  s.InsertMenuVisible = E && D;
  s.ViewCommands = D;
  return s;
}

// Stricter than Install in CommandStateOf by one test: the file must also be saved under an
// e-book's extension.
bool InstallEnabledOnFileMenu(const TCommandFacts& f) {
  return f.DocumentOpen && f.DocFileName && !f.Modified && f.DesktopInstalled;
}

TEditCommands EditCommandsOf(const TCommandFacts& f) {
  const bool editable = f.EditMode && f.DocumentOpen;
  // The values follow the order of the fields. Copy alone works in read mode, since it leaves the
  // text unchanged.
  return {editable && f.UndoAvailable, editable && f.RedoAvailable, editable && f.Selection,
          f.Selection, editable && f.ClipboardText};
}
