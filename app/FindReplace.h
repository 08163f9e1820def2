#pragma once
// Find, Find Next and Replace over the text area: the two modeless dialogs, the find step, and
// Replace and Replace All. Every search runs forward from behind the selection (or from the
// caret) to the end of the text and never wraps.
#include <QCoreApplication>
#include <QString>

#include "tools/FindText.h"

class IPrompter;
class QKeyEvent;
class QWidget;
class TFindDialog;
class TReplaceDialog;
class TTextArea;

// The messages of a search, in English, the source of their translations.
inline constexpr char kEndOfTextReached[] =
    QT_TRANSLATE_NOOP("TFindReplace", "End of text reached");
inline constexpr char kReplaceInReadMode[] = QT_TRANSLATE_NOOP(
    "TFindReplace", "The text is read-only: switch on edit mode to replace text.");

// One of the messages above in the user's language.
QString SearchMessage(const char* message);

// "3 occurrences replaced."
QString OccurrencesReplaced(int count);

class TFindReplace {
 public:
  // The dialogs belong to `owner` (the main window).
  TFindReplace(TTextArea& text, IPrompter& prompter, QWidget* owner);

  // Menu items and tool buttons.
  void Find1Click();      // opens the find dialog
  void Findnext1Click();  // the find step; the "Find next" tool button too
  void Replace1Click();   // opens the replace dialog

  // The dialogs' events, connected by the constructor.
  void dlgFindFind();  // the find step
  void dlgReplaceFind();
  void dlgReplaceReplace();

  // The text area's key handler: F3 with any modifiers runs the find step. The key is left
  // for others to handle.
  void reTextKeyDown(const QKeyEvent& key);

  TFindDialog* dlgFind = nullptr;
  TReplaceDialog* dlgReplace = nullptr;

 private:
  TTextArea& text_;
  IPrompter& prompter_;
};
