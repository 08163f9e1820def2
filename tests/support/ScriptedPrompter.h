/*
 * Tests queue answers with the Expect methods, then run code that calls the IPrompter overrides.
 * Each override packs its arguments into a TAskedQuestion and hands it to Take, which logs it,
 * compares its kind with the front of the queue and pops the answer on a match. The override then
 * returns the one field of that answer that belongs to its kind, or a cancelled result when Take
 * gave nothing. Answers must be queued before the question comes, and in the order of the
 * questions.
 */
#pragma once
// An IPrompter for tests: each question takes the next scripted answer, which must be for a
// question of the same kind. A question the script did not expect fails the test, names what
// was asked and what the script expected, and is answered as if the user cancelled.
// Every question is recorded; answers the script holds at the end fail the test too.
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "widgets/Prompter.h"

// The kind is the only thing matched against the script. Captions and texts are not compared, so a
// test that cares about them reads them from Asked or LastAsked.
enum class TQuestionKind {
  Message,
  Warning,
  Error,
  Confirm,
  Input,
  OpenFile,
  SaveFile,
  Font,
  Color,
  Folder,
  Printer
};

// The switch has no default, so a compiler can warn when a new kind is left out; the last return
// serves values outside the enumerators.
inline const char* QuestionKindName(TQuestionKind kind) {
  switch (kind) {
    case TQuestionKind::Message:
      return "message box";
    case TQuestionKind::Warning:
      return "warning box";
    case TQuestionKind::Error:
      return "error box";
    case TQuestionKind::Confirm:
      return "confirmation box";
    case TQuestionKind::Input:
      return "input box";
    case TQuestionKind::OpenFile:
      return "open dialog";
    case TQuestionKind::SaveFile:
      return "save dialog";
    case TQuestionKind::Font:
      return "font dialog";
    case TQuestionKind::Color:
      return "colour dialog";
    case TQuestionKind::Folder:
      return "folder dialog";
    case TQuestionKind::Printer:
      return "print dialog";
  }
  return "question";
}

// The overrides fill this by position in braces, so a change in the order of the fields must be
// carried through all of them.
struct TAskedQuestion {
  TQuestionKind Kind;
  QString Caption;  // the fixed captions as the real boxes show them ("Warning", "Confirm")
  QString Text;     // message or prompt; the current font's family or colour's name
  QString Initial;  // the input box's value, the folder dialog's start
  TFileDialogRequest FileRequest;  // file dialogs only
};

class TScriptedPrompter : public IPrompter {
 public:
  TScriptedPrompter() = default;
  TScriptedPrompter(const TScriptedPrompter&) = delete;
  TScriptedPrompter& operator=(const TScriptedPrompter&) = delete;
  // As a fixture member this is destroyed while its test is still current, so leftover answers are
  // charged to the right test.
  ~TScriptedPrompter() override {
    if (!script_.empty()) {
      ADD_FAILURE() << script_.size() << " scripted answer(s) never asked for, the first for a "
                    << QuestionKindName(script_.front().Kind);
    }
  }

  // The script, in the order the questions are to come.
  void ExpectMessage() { Push(TAnswer(TQuestionKind::Message)); }
  // Like the plain message, these boxes return nothing; the entry only claims that such a box
  // comes at this point of the script.
  void ExpectWarning() { Push(TAnswer(TQuestionKind::Warning)); }
  void ExpectError() { Push(TAnswer(TQuestionKind::Error)); }
  void ExpectConfirm(TConfirmAnswer answer) {
    TAnswer a(TQuestionKind::Confirm);
    a.Confirm = answer;
    Push(a);
  }
  // No value means the user cancelled, while an empty string means OK on an empty box.
  void ExpectInput(std::optional<QString> answer) {
    TAnswer a(TQuestionKind::Input);
    a.Text = std::move(answer);
    Push(a);
  }
  // std::nullopt picks this overload and scripts a cancelled dialog.
  void ExpectOpenFile(std::optional<TFileDialogResult> answer) {
    TAnswer a(TQuestionKind::OpenFile);
    a.File = std::move(answer);
    Push(a);
  }
  void ExpectOpenFile(const QString& path, int filter_index = 0) {
    ExpectOpenFile(TFileDialogResult{path, filter_index});
  }
  void ExpectSaveFile(std::optional<TFileDialogResult> answer) {
    TAnswer a(TQuestionKind::SaveFile);
    a.File = std::move(answer);
    Push(a);
  }
  void ExpectSaveFile(const QString& path, int filter_index = 0) {
    ExpectSaveFile(TFileDialogResult{path, filter_index});
  }
  void ExpectFont(std::optional<TFontChoice> answer) {
    TAnswer a(TQuestionKind::Font);
    a.Font = std::move(answer);
    Push(a);
  }
  void ExpectColor(std::optional<QColor> answer) {
    TAnswer a(TQuestionKind::Color);
    a.Color = std::move(answer);
    Push(a);
  }
  // Shares the Text field with the input box; the kind check in Take keeps the two apart.
  void ExpectFolder(std::optional<QString> answer) {
    TAnswer a(TQuestionKind::Folder);
    a.Text = std::move(answer);
    Push(a);
  }
  // `choose` does to the printer what the user does in the dialog before OK.
  void ExpectPrinter(bool accept, std::function<void(QPrinter&)> choose = nullptr) {
    TAnswer a(TQuestionKind::Printer);
    a.Accept = accept;
    a.ChoosePrinter = std::move(choose);
    Push(a);
  }

  // Holds unexpected questions too, in the order they were asked.
  const std::vector<TAskedQuestion>& Asked() const { return asked_; }
  // Needs at least one question asked before. The reference lasts only until the next question,
  // which may make the vector move its elements.
  const TAskedQuestion& LastAsked() const { return asked_.back(); }
  // True when every scripted answer has been taken.
  bool Finished() const { return script_.empty(); }

  void ShowMessage(const QString& text) override {
    Take({TQuestionKind::Message, QString(), text, {}, {}});
  }
  void Warning(const QString& text) override {
    Take({TQuestionKind::Warning, QStringLiteral("Warning"), text, {}, {}});
  }
  void Error(const QString& caption, const QString& text) override {
    Take({TQuestionKind::Error, caption, text, {}, {}});
  }
  TConfirmAnswer Confirm(const QString& text) override {
    const auto answer = Take({TQuestionKind::Confirm, QStringLiteral("Confirm"), text, {}, {}});
    return answer ? answer->Confirm : TConfirmAnswer::Cancel;
  }
  std::optional<QString> Input(const QString& caption, const QString& prompt,
                               const QString& initial) override {
    // A scripted cancel and a question that did not match both give no value here; only the second
    // has recorded a failure.
    const auto answer = Take({TQuestionKind::Input, caption, prompt, initial, {}});
    return answer ? answer->Text : std::nullopt;
  }
  std::optional<TFileDialogResult> OpenFile(const TFileDialogRequest& request) override {
    // The caption is copied out of the request as well, so that a failure message can print it.
    const auto answer =
        Take({TQuestionKind::OpenFile, request.Caption, QString(), QString(), request});
    return answer ? answer->File : std::nullopt;
  }
  std::optional<TFileDialogResult> SaveFile(const TFileDialogRequest& request) override {
    const auto answer =
        Take({TQuestionKind::SaveFile, request.Caption, QString(), QString(), request});
    return answer ? answer->File : std::nullopt;
  }
  std::optional<TFontChoice> ChooseFont(const TFontChoice& current) override {
    // Only the family of the current font is recorded, not its size or style.
    const auto answer = Take({TQuestionKind::Font, QString(), current.Font.family(), {}, {}});
    return answer ? answer->Font : std::nullopt;
  }
  std::optional<QColor> ChooseColor(const QColor& current) override {
    // QColor::name gives the form "#ffffff" for white.
    const auto answer = Take({TQuestionKind::Color, QString(), current.name(), {}, {}});
    return answer ? answer->Color : std::nullopt;
  }
  std::optional<QString> ChooseFolder(const QString& caption, const QString& start) override {
    const auto answer = Take({TQuestionKind::Folder, caption, QString(), start, {}});
    return answer ? answer->Text : std::nullopt;
  }
  bool ChoosePrinter(QPrinter& printer) override {
    const auto answer = Take({TQuestionKind::Printer, QString(), QString(), {}, {}});
    // The printer is changed only for an accepted dialog, and before the caller sees true; after a
    // cancel it is as it was handed in.
    if (answer && answer->Accept && answer->ChoosePrinter) answer->ChoosePrinter(printer);
    return answer && answer->Accept;
  }

 private:
  // One type serves all kinds: only the field that fits Kind is set, and the others keep defaults
  // that mean a cancelled dialog.
  struct TAnswer {
    explicit TAnswer(TQuestionKind kind) : Kind(kind) {}
    TQuestionKind Kind;
    TConfirmAnswer Confirm = TConfirmAnswer::Cancel;
    std::optional<QString> Text;
    std::optional<TFileDialogResult> File;
    std::optional<TFontChoice> Font;
    std::optional<QColor> Color;
    bool Accept = false;
    std::function<void(QPrinter&)> ChoosePrinter;
  };

  void Push(TAnswer answer) { script_.push_back(std::move(answer)); }

  std::optional<TAnswer> Take(TAskedQuestion question) {
    // Logged before the check, so that LastAsked also shows a question the script did not want.
    asked_.push_back(question);
    // A mismatch leaves the front answer in place. With a confirmation and then a save scripted, a
    // stray warning fails the test, and the confirmation still gets its answer afterwards.
    if (script_.empty() || script_.front().Kind != question.Kind) {
      ADD_FAILURE() << "unexpected " << QuestionKindName(question.Kind) << " \""
                    << question.Caption.toStdString() << "\" \"" << question.Text.toStdString()
                    << "\"; the script expected "
                    << (script_.empty()
                            ? std::string("no further question")
                            : std::string("the ") + QuestionKindName(script_.front().Kind));
      return std::nullopt;
    }
    // Moved out before the pop, which destroys the front element.
    TAnswer answer = std::move(script_.front());
    script_.pop_front();
    return answer;
  }

  // The answers still to be given, the next one at the front.
  std::deque<TAnswer> script_;
  std::vector<TAskedQuestion> asked_;
};
