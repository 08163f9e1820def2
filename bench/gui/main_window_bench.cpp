// From LoadDocument to the text on screen for a book of some 4 MB, beside a bare
// QPlainTextEdit::setPlainText of the same text; and the Save command on that book.
// Run offscreen: QT_QPA_PLATFORM=offscreen quillmere-gui-bench
// QUILLMERE_CODE_PAGE=N reads the book in code page N (default 1252).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/CorrectorPanel.h"
#include "app/QuillmereUnit.h"
#include "app/TextArea.h"
#include "bench/BookText.h"
#include "bench/gui/RunWithApplication.h"
#include "dialogs/FindReplaceDialogs.h"
#include "ebook/DocFile.h"
#include "ebook/TextConvert.h"
#include "widgets/CodePage.h"

namespace {

// "#" before each chapter heading ("Genesis 1", "1 Kings 3") and a last line declaring it.
std::string MarkChapters(const std::string& display) {
  // Lines are copied whole, each with its CR LF, so the result differs from the input only by the
  // added marks and the final declaration.
  std::string marked;
  // Each heading adds one byte and the declaration three, so 1,189 headings need 1,192 bytes more
  // and the string does not grow again while it is filled.
  marked.reserve(display.size() + 8192);
  size_t line = 0;
  while (line < display.size()) {
    size_t end = display.find("\r\n", line);
    // The line break belongs to the line before it. A last line without a break ends at the end of
    // the text, which also ends the loop.
    end = end == std::string::npos ? display.size() : end + 2;
    const std::string_view text(display.data() + line, end - line);
    const size_t space = text.rfind(' ');
    // Only digits and the line break may follow the last space. "Genesis 1" with its CR LF is 11
    // bytes with the space at 7, so 10 < 11 holds and the line is a heading. A line "to " with CR
    // LF is 5 bytes with the space at 2, and 5 < 5 rejects it, since no digit follows. Taking the
    // last space lets "1 Kings 3" through although it has two.
    const bool heading = !text.empty() && text[0] != ' ' && space != std::string_view::npos &&
                         space + 3 < text.size() &&
                         text.find_first_not_of("0123456789\r\n", space + 1) == std::string::npos;
    if (heading) marked += '#';
    marked.append(text);
    line = end;
  }
  return marked + "<#>";
}

// The window must not ask anything on these paths; a question ends the run.
class TNoQuestions : public IPrompter {
 public:
  // Stays set until a benchmark clears it, so one that expects a message must reset it before
  // another tests it.
  bool Asked = false;
  void ShowMessage(const QString&) override { Asked = true; }
  void Warning(const QString&) override { Asked = true; }
  void Error(const QString&, const QString&) override { Asked = true; }
  TConfirmAnswer Confirm(const QString&) override { return Ask(TConfirmAnswer::Cancel); }
  std::optional<QString> Input(const QString&, const QString&, const QString&) override {
    return Ask(std::nullopt);
  }
  std::optional<TFileDialogResult> OpenFile(const TFileDialogRequest&) override {
    return Ask(std::nullopt);
  }
  std::optional<TFileDialogResult> SaveFile(const TFileDialogRequest&) override {
    return Ask(std::nullopt);
  }
  std::optional<TFontChoice> ChooseFont(const TFontChoice&) override { return Ask(std::nullopt); }
  std::optional<QColor> ChooseColor(const QColor&) override { return Ask(std::nullopt); }
  std::optional<QString> ChooseFolder(const QString&, const QString&) override {
    return Ask(std::nullopt);
  }
  bool ChoosePrinter(QPrinter&) override { return Ask(false); }

 private:
  // Notes that the window asked and gives back the refusing answer. T is deduced from the
  // argument, so a plain nullopt converts to whichever optional the caller returns.
  template <typename T>
  T Ask(T answer) {
    Asked = true;
    return answer;
  }
};

// The one fixture for all benchmarks here: three books written to a temporary folder and a shown
// window. Since they share the window, each benchmark that changes its settings or edit mode sets
// them back before it returns.
struct TBench {
  TBench() {
    // The same bytes read as another script: QUILLMERE_CODE_PAGE=1251.
    if (const char* code_page = std::getenv("QUILLMERE_CODE_PAGE")) CodePage = std::atoi(code_page);
    DisplayText = qm::text::ExpandLineBreaks(qm::bench::BookText());
    BookPath = folder.path().toStdString() + "/bible.pdb";
    qm::TDocFile::CreateNew(BookPath, "King James Bible", true)->SaveText(DisplayText);
    HalfBookPath = folder.path().toStdString() + "/bible-half.pdb";
    // The search goes back from the middle to the nearest CR LF, and the + 2 keeps that break. In
    // a text of 100 bytes with its last such break at 47, the half is the first 49 bytes, so no
    // line is cut.
    qm::TDocFile::CreateNew(HalfBookPath, "King James Bible", true)
        ->SaveText(DisplayText.substr(0, DisplayText.rfind("\r\n", DisplayText.size() / 2) + 2));
    MarkedBookPath = folder.path().toStdString() + "/bible-marked.pdb";
    qm::TDocFile::CreateNew(MarkedBookPath, "King James Bible", true)
        ->SaveText(MarkChapters(DisplayText));
    TWindowStart start;
    // The settings file and all the directories lie in the fresh temporary folder, so the run does
    // not start from settings saved elsewhere.
    start.IniFileName = folder.path().toStdString() + "/quillmere.ini";
    start.ExecutableDir = start.CurrentDir = start.DocumentsDir = folder.path().toStdString();
    window = std::make_unique<TfrmQuillmere>(prompter, start);
    window->AppSettings().BookmarkScan = false;
    window->AppSettings().CodePage = CodePage;
    // The first show and its events are dealt with here, so that they do not count in the first
    // measured load.
    window->show();
    QApplication::processEvents();
  }

  QTemporaryDir folder;
  int CodePage = qm::kDefaultCodePage;
  std::string DisplayText;
  std::string BookPath;
  std::string MarkedBookPath;
  std::string HalfBookPath;  // the first half, to show how the editing tools grow  // a marker
                             // before each chapter's heading, and the marker line
  TNoQuestions prompter;
  // Declared last and so destroyed first, while the prompter it was given and the folder with its
  // books still exist.
  std::unique_ptr<TfrmQuillmere> window;
};

// Made by the first benchmark that runs; main destroys it.
std::unique_ptr<TBench> bench_fixture;

// Made on the first call and not as a static object, because a widget needs the QApplication that
// main creates first. The reference holds until main resets the pointer.
TBench& Bench() {
  if (!bench_fixture) bench_fixture = std::make_unique<TBench>();
  return *bench_fixture;
}

// Finds the text area by type and object name. The result is null if no child has that name, and
// the callers use it without a test.
TTextArea* Area() {
  return Bench().window->findChild<TTextArea*>(QStringLiteral("reText"));
}

// Called after the loop, when iterations() has its final count: 10 runs over 4 MB count as 40 MB
// processed, from which the library works out the rate.
void Context(benchmark::State& state) {
  state.SetLabel(qm::bench::BookSource() + ", " + std::to_string(Bench().DisplayText.size()) +
                 " bytes, code page " + std::to_string(Bench().CodePage));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bench().DisplayText.size()));
}

void BM_LoadDocumentToTextShown(benchmark::State& state) {
  TBench& bench = Bench();
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    bench.window->LoadDocument(bench.BookPath, 0);
    QApplication::processEvents();  // laid out and painted
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    // The length must match the display text byte for byte, so each line break counts as two, CR
    // and LF. A load that fails or stops to ask would otherwise pass for a very fast one.
    if (Area()->TextLength() != static_cast<int>(bench.DisplayText.size()) ||
        bench.prompter.Asked) {
      state.SkipWithError("the book was not shown");
      break;
    }
    // Closed after the time is taken, so that every pass loads the book anew and the closing is
    // not measured.
    bench.window->findChild<QAction*>(QStringLiteral("Close1"))->trigger();
    QApplication::processEvents();
  }
  Context(state);
}
// With manual time the report uses the seconds passed to SetIterationTime: 250,000,000 ns become
// 0.25.
BENCHMARK(BM_LoadDocumentToTextShown)->Unit(benchmark::kMillisecond)->UseManualTime();

// Opening the marked book: with the scan its 1,189 markers become bookmarks.
void LoadMarkedBook(benchmark::State& state, bool scan) {
  TBench& bench = Bench();
  bench.window->AppSettings().BookmarkScan = scan;
  size_t bookmarks = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    bench.window->LoadDocument(bench.MarkedBookPath, 0);
    QApplication::processEvents();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    // Read before Close1, while the document is still the current one.
    bookmarks = bench.window->CurrentDoc()->Bookmarks.size();
    bench.window->findChild<QAction*>(QStringLiteral("Close1"))->trigger();
    QApplication::processEvents();
  }
  // The window outlives this benchmark, and the others expect the scan to be off as the fixture
  // left it.
  bench.window->AppSettings().BookmarkScan = false;
  state.counters["bookmarks"] = static_cast<double>(bookmarks);
  Context(state);
}
void BM_LoadMarkedBookScanOff(benchmark::State& state) {
  LoadMarkedBook(state, false);
}
void BM_LoadMarkedBookScanOn(benchmark::State& state) {
  LoadMarkedBook(state, true);
}
BENCHMARK(BM_LoadMarkedBookScanOff)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_LoadMarkedBookScanOn)->Unit(benchmark::kMillisecond)->UseManualTime();

// The editing tools on the book in the window: Arg 1 is half the book, 2 the whole book.
const std::string& ToolBook(const benchmark::State& state) {
  return state.range(0) == 1 ? Bench().HalfBookPath : Bench().BookPath;
}

void ToolContext(benchmark::State& state) {
  state.SetLabel(state.range(0) == 1 ? "half book" : "whole book");
}

// Unique to Revelation 22:20, so a step from the start crosses the whole book; the half book
// ends in Psalm 65, at a verse found nowhere before it.
QString LastWords(const benchmark::State& state) {
  return state.range(0) == 1 ? QStringLiteral("The pastures are clothed with flocks")
                             : QStringLiteral("Amen. Even so, come, Lord Jesus.");
}

// Drives the window's own Find next through the dialog's text field, without showing the dialog.
// The book is loaded once, outside the timing.
void FindStep(benchmark::State& state, const QString& what, bool from_middle) {
  TBench& bench = Bench();
  bench.prompter.Asked = false;
  bench.window->LoadDocument(ToolBook(state), 0);
  auto* find = bench.window->findChild<TFindDialog*>();
  find->edFindWhat->setText(what);
  const int start = from_middle ? Area()->TextLength() / 2 : 0;
  for (auto _ : state) {
    // A hit moves the selection, so without this the next pass would go on from the last hit and
    // measure a different stretch.
    Area()->SetSelStart(start);
    QElapsedTimer timer;
    timer.start();
    bench.window->findChild<QAction*>(QStringLiteral("Findnext1"))->trigger();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    // A hit leaves the found text selected, so for "the" the selection must be 3 long.
    if (Area()->SelLength() != what.size() || bench.prompter.Asked) {
      state.SkipWithError("nothing found");
      break;
    }
  }
  bench.window->findChild<QAction*>(QStringLiteral("Close1"))->trigger();
  ToolContext(state);
}

// The same search with QTextDocument::find from the same place.
void DocumentFind(benchmark::State& state, const QString& what, bool from_middle) {
  TBench& bench = Bench();
  bench.window->LoadDocument(ToolBook(state), 0);
  QTextDocument* document = Area()->document();
  // The text area counts a line break as CR LF, the document as one character: in "ab", CR LF,
  // "cd" the c is at 4 in the first and at 3 in the second.
  const int start = Area()->ToDocumentPosition(from_middle ? Area()->TextLength() / 2 : 0);
  for (auto _ : state) {
    QTextCursor cursor(document);
    cursor.setPosition(start);
    QElapsedTimer timer;
    timer.start();
    const QTextCursor found = document->find(what, cursor);
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    if (found.isNull()) {
      state.SkipWithError("nothing found");
      break;
    }
  }
  bench.window->findChild<QAction*>(QStringLiteral("Close1"))->trigger();
  ToolContext(state);
}

void BM_FindStepToTheLastAmen(benchmark::State& state) {
  FindStep(state, LastWords(state), false);
}
void BM_QTextDocumentFindToTheLastAmen(benchmark::State& state) {
  DocumentFind(state, LastWords(state), false);
}
void BM_FindStepToTheNextThe(benchmark::State& state) {
  FindStep(state, QStringLiteral("the"), true);
}
void BM_QTextDocumentFindToTheNextThe(benchmark::State& state) {
  DocumentFind(state, QStringLiteral("the"), true);
}
// Both lengths are run to show growth: a search linear in the text takes about twice as long on
// the whole book as on the half.
BENCHMARK(BM_FindStepToTheLastAmen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_QTextDocumentFindToTheLastAmen)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
// The next "the" is close by, so a time that grows with the book here points to work beyond the
// search itself.
BENCHMARK(BM_FindStepToTheNextThe)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_QTextDocumentFindToTheNextThe)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

// Replace All of "the" by "THE", whole word, no match case, from the start; then one Undo.
void BM_ReplaceAllTheThenUndo(benchmark::State& state) {
  TBench& bench = Bench();
  bench.window->LoadDocument(ToolBook(state), 0);
  bench.window->SetEditMode(true);
  auto* replace = bench.window->findChild<TReplaceDialog*>();
  replace->edFindWhat->setText(QStringLiteral("the"));
  replace->edReplaceWith->setText(QStringLiteral("THE"));
  replace->cbWholeWord->setChecked(true);
  const int length = Area()->TextLength();
  for (auto _ : state) {
    Area()->SetSelStart(0);
    QElapsedTimer timer;
    timer.start();
    replace->pbReplaceAll->click();
    // Inside the timing, so the repaint after the replacement counts too; the Undo below does not.
    QApplication::processEvents();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    bench.prompter.Asked = false;  // the count's message
    bench.window->findChild<QAction*>(QStringLiteral("Undo1"))->trigger();
    if (Area()->TextLength() != length || !Area()->Text().starts_with("\r\nGenesis 1")) {
      state.SkipWithError("one Undo did not restore the text");
      break;
    }
  }
  // Cleared before Close1, so that the close does not meet a text marked as changed.
  Area()->SetModified(false);
  bench.window->findChild<QAction*>(QStringLiteral("Close1"))->trigger();
  bench.window->SetEditMode(false);
  ToolContext(state);
}
BENCHMARK(BM_ReplaceAllTheThenUndo)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime();

// The corrector's Find from the start: the default expression, and the hyphenation search
// with every candidate skipped, so it runs to the end.
void CorrectorFind(benchmark::State& state, bool hyphenation) {
  TBench& bench = Bench();
  bench.window->LoadDocument(ToolBook(state), 0);
  bench.window->SetEditMode(true);
  auto* panel = bench.window->findChild<TCorrectorPanel*>();
  panel->edtHSkip->setEditText(QStringLiteral("."));
  for (auto _ : state) {
    Area()->SetSelStart(0);
    QElapsedTimer timer;
    timer.start();
    if (hyphenation) {
      // The handlers are called directly, not through a button click. The expression field is left
      // as the panel set it up, which makes the other search the default one.
      panel->btnHFindClick();
    } else {
      panel->btnRFindClick();
    }
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    bench.prompter.Asked = false;  // "End of text reached" is the expected end
  }
  bench.window->findChild<QAction*>(QStringLiteral("Close1"))->trigger();
  bench.window->SetEditMode(false);
  ToolContext(state);
}
void BM_CorrectorFindDefaultExpression(benchmark::State& state) {
  CorrectorFind(state, false);
}
void BM_CorrectorHyphenationFindNothing(benchmark::State& state) {
  CorrectorFind(state, true);
}
BENCHMARK(BM_CorrectorFindDefaultExpression)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_CorrectorHyphenationFindNothing)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_BarePlainTextEditSetPlainText(benchmark::State& state) {
  TBench& bench = Bench();
  // Alike in all that affects layout: font, width, wrapping, scroll bars.
  QPlainTextEdit edit;
  edit.setFont(Area()->font());
  edit.setLineWrapMode(Area()->lineWrapMode());
  edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit.resize(Area()->size());
  edit.show();
  // Decoded once, before the loop, so the timing covers only setPlainText and the layout and
  // painting that follow.
  QString text =
      QString::fromStdU16String(qm::TCodePage::Get(bench.CodePage).ToUtf16(bench.DisplayText));
  text.remove(QLatin1Char('\r'));
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    edit.setPlainText(text);
    QApplication::processEvents();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    // Emptied after the time is taken, and the events of that are handled at once, or they would
    // fall into the next pass.
    edit.clear();
    QApplication::processEvents();
  }
  Context(state);
}
BENCHMARK(BM_BarePlainTextEditSetPlainText)->Unit(benchmark::kMillisecond)->UseManualTime();

// The two halves of the load: the e-book read, and the bytes into the text area.
void BM_ReadBookText(benchmark::State& state) {
  TBench& bench = Bench();
  for (auto _ : state) {
    benchmark::DoNotOptimize(qm::TDocFile::CreateFromFile(bench.BookPath)->ReadText());
  }
  Context(state);
}
// Nothing in the loop has to be left out, so the library times it whole, by the wall clock, which
// includes waiting for the disk.
BENCHMARK(BM_ReadBookText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextAreaSetText(benchmark::State& state) {
  TBench& bench = Bench();
  TTextArea& area = *Area();
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    // Goes straight to the text area without LoadDocument, so neither file reading nor opening a
    // document counts, but decoding from the code page does.
    area.SetTextInCodePage(bench.DisplayText, qm::TCodePage::Get(bench.CodePage));
    QApplication::processEvents();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    area.Clear();
    QApplication::processEvents();
  }
  Context(state);
}
BENCHMARK(BM_TextAreaSetText)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SaveBook(benchmark::State& state) {
  TBench& bench = Bench();
  // Loaded once before the loop, so each pass measures only the Save command on the same open
  // book.
  bench.window->LoadDocument(bench.BookPath, 0);
  for (auto _ : state) {
    bench.window->findChild<QAction*>(QStringLiteral("Save1"))->trigger();
    if (bench.prompter.Asked) {
      state.SkipWithError("the save asked a question");
      break;
    }
  }
  bench.window->findChild<QAction*>(QStringLiteral("Close1"))->trigger();
  Context(state);
}
BENCHMARK(BM_SaveBook)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The reset does nothing if no benchmark that uses the fixture was run. With an unrecognized
  // argument the function returns before any benchmark, so there is no fixture to destroy.
  return qm::bench::RunWithApplication(argc, argv, [] { bench_fixture.reset(); });
}
