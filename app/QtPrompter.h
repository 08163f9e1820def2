#pragma once
// The modal questions as the desktop's real dialogs.
#include <QPointer>
#include <QWidget>

#include "widgets/Prompter.h"

class TQtPrompter : public IPrompter {
 public:
  // `title` captions the plain message box; the program entry passes the application title.
  explicit TQtPrompter(QString title = QStringLiteral("Quillmere"));

  // The window the dialogs belong to; without one they belong to the active window.
  void SetOwner(QWidget* owner) { owner_ = owner; }

  void ShowMessage(const QString& text) override;
  void Warning(const QString& text) override;
  void Error(const QString& caption, const QString& text) override;
  TConfirmAnswer Confirm(const QString& text) override;
  std::optional<QString> Input(const QString& caption, const QString& prompt,
                               const QString& initial) override;
  std::optional<TFileDialogResult> OpenFile(const TFileDialogRequest& request) override;
  std::optional<TFileDialogResult> SaveFile(const TFileDialogRequest& request) override;
  std::optional<TFontChoice> ChooseFont(const TFontChoice& current) override;
  std::optional<QColor> ChooseColor(const QColor& current) override;
  std::optional<QString> ChooseFolder(const QString& caption, const QString& start) override;
  bool ChoosePrinter(QPrinter& printer) override;

 private:
  QWidget* Owner() const;

  QString title_;
  QPointer<QWidget> owner_;
};
