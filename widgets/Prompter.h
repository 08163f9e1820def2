#pragma once
// Every modal question the program asks goes through this interface, which the main window is
// given: the Qt implementation shows the real dialogs, tests answer from a script.
#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QPrinter;

enum class TConfirmAnswer { Yes, No, Cancel };

struct TFileDialogRequest {
  QString Caption;
  // Qt form, each choice's name before its patterns: "Text files (*.TXT) (*.txt)". The
  // dialog shows the name alone.
  QString Filter;
  int FilterIndex = 0;  // the choice selected at first, from 0
  QString InitialDir;
  QString DefaultSuffix;  // save dialogs: appended when the name has none
  QString FileName;       // name proposed in the dialog
};

struct TFileDialogResult {
  QString Path;
  int FilterIndex = 0;  // the choice the user left selected
};

struct TFontChoice {
  QFont Font;
  QColor Color;
};

class IPrompter {
 public:
  virtual ~IPrompter() = default;

  // A plain box under the application title with OK.
  virtual void ShowMessage(const QString& text) = 0;
  // A box captioned "Warning" with OK.
  virtual void Warning(const QString& text) = 0;
  // An error box with an explicit caption and an error icon.
  virtual void Error(const QString& caption, const QString& text) = 0;
  // A box captioned "Confirm" with Yes, No and Cancel.
  virtual TConfirmAnswer Confirm(const QString& text) = 0;
  // An input box; nothing when the user cancels.
  virtual std::optional<QString> Input(const QString& caption, const QString& prompt,
                                       const QString& initial) = 0;
  virtual std::optional<TFileDialogResult> OpenFile(const TFileDialogRequest& request) = 0;
  virtual std::optional<TFileDialogResult> SaveFile(const TFileDialogRequest& request) = 0;
  virtual std::optional<TFontChoice> ChooseFont(const TFontChoice& current) = 0;
  virtual std::optional<QColor> ChooseColor(const QColor& current) = 0;
  virtual std::optional<QString> ChooseFolder(const QString& caption, const QString& start) = 0;
  // The print dialog on `printer`; false when the user cancels.
  virtual bool ChoosePrinter(QPrinter& printer) = 0;
};
