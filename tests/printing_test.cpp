/*
 * Checks printing from the margin arithmetic up to finished PDF files. The arithmetic is tested on
 * plain numbers. The other tests print generated text through `QPrinter` into a temporary folder,
 * then read the file back with the poppler command-line tools and compare its words, page texts,
 * page counts and title. Numbered words make a lost, repeated or misplaced piece of text visible.
 * The tests of the print command put a scripted prompter in the place of the dialogs, so its
 * expectations have to be set before the command runs.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/Printing.h"
#include "tests/support/PdfPages.h"
#include "tests/support/QtApp.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

namespace {

using qm::testing::PdfPageTexts;
using qm::testing::RunTool;
using qm::testing::TTempDir;

// ---- the page rectangle ----

TEST(PageRect, FollowsTheMarginsFromThePapersEdge) {
  const struct {
    const char* what;
    // Paper width and height, the unprintable strip at the left and at the top, then dots per inch
    // across and down. All but the last two are in pixels.
    TPrinterMetrics printer;
    // Inches, in the order top, bottom, left, right. In the case with 2400 by 3300 pixels the left
    // edge is 1 * 300 - 50 = 250 and the right one is 2400 - 300 - 50 = 2050, because positions
    // count from the printable corner and not from the paper's.
    TPrintMargins margins;
    // Empty where the margins must be refused rather than give a rectangle.
    std::optional<TPageRect> expected;
  } cases[] = {
      {"an inch all round at 72 dpi",
       {612, 792, 18, 18, 72, 72},
       {1, 1, 1, 1},
       {{54, 54, 522, 702}}},
      {"no margins, unprintable edges", {612, 792, 18, 18, 72, 72}, {0, 0, 0, 0}, std::nullopt},
      {"no margins, no unprintable edges",
       {612, 792, 0, 0, 72, 72},
       {0, 0, 0, 0},
       {{0, 0, 612, 792}}},
      {"margins wider than the paper", {612, 792, 18, 18, 72, 72}, {1, 1, 4.5, 4.5}, std::nullopt},
      {"margins taller than the paper", {612, 792, 0, 0, 72, 72}, {6, 5, 0, 0}, std::nullopt},
      // 2.5 rounds to 2 and 3.5 to 4.
      {"halves to the even pixel",
       {1000, 1000, 0, 0, 4, 4},
       {0.625, 0.25, 0.875, 0.125},
       {{4, 2, 1000, 998}}},
      {"a margin inside the unprintable edge is negative",
       {612, 792, 18, 18, 72, 72},
       {0.1, 1, 0.1, 1},
       {{-11, -11, 522, 702}}},
      {"a margin too large to compute", {612, 792, 0, 0, 72, 72}, {1e300, 1, 1, 1}, std::nullopt},
      {"a margin that is no number", {612, 792, 0, 0, 72, 72}, {1, 1, 1, NAN}, std::nullopt},
      {"dots per inch differ across and down",
       {2400, 3300, 50, 60, 300, 600},
       {1, 1, 1, 1},
       {{250, 540, 2050, 2640}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<TPageRect> rect = PageRectFromMargins(c.printer, c.margins);
    // An assertion leaves the whole test, so the cases after a mismatch here do not run. It also
    // guards the dereferences below.
    ASSERT_EQ(rect.has_value(), c.expected.has_value());
    if (!rect) continue;
    EXPECT_EQ(rect->Left, c.expected->Left);
    EXPECT_EQ(rect->Top, c.expected->Top);
    EXPECT_EQ(rect->Right, c.expected->Right);
    EXPECT_EQ(rect->Bottom, c.expected->Bottom);
  }
}

// ---- printing to a PDF file ----

int PageCount(const std::string& pdf) {
  return qm::testing::PdfPageCount(pdf);
}

struct TWord {
  std::string Text;
  double XMin, XMax;
};

// Every word of the file with its extent across the page, in points, in reading order.
std::vector<TWord> Words(const std::string& pdf) {
  // Error output is merged in, so that a missing tool or an unreadable file explains itself in the
  // failure message below.
  const std::string html = RunTool("pdftotext -bbox '" + pdf + "' - 2>&1");
  std::vector<TWord> words;
  // Captures the left edge, the right edge and the text, in that order. The text is taken as it
  // stands in the HTML, so a word holding an ampersand or an angle bracket would come back as an
  // entity.
  const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator();
       ++it)
    words.push_back({(*it)[3], std::stod((*it)[1]), std::stod((*it)[2])});
  // A function that returns a value cannot use the fatal assertions, so this records the failure
  // and lets the caller go on with an empty list.
  if (words.empty())
    ADD_FAILURE() << "pdftotext (poppler-utils) found no words: " << html.substr(0, 300);
  return words;
}

// "w0001 w0002 ... wNNNN", `per_line` words to a line, CR LF between lines.
std::string NumberedWords(int count, int per_line) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    char word[16];
    // Four digits is a minimum width: number 60000 gives "w60000", which still fits the buffer.
    std::snprintf(word, sizeof word, "w%04d", i);
    text += word;
    // Leaves before the separator, so the text never ends in a space or a line break. Four words
    // at three to a line give "w0001 w0002 w0003", a break, then "w0004".
    if (i == count) break;
    text += i % per_line == 0 ? "\r\n" : " ";
  }
  return text;
}

// Gives each test its own folder and printers with a known resolution, paper and unprintable edge,
// which the expected positions and page counts below depend on.
class PrintToPdf : public ::testing::Test {
 protected:
  // Qt needs an application object before fonts and printers are used, so this comes ahead of
  // every test body.
  PrintToPdf() { TestApp(); }

  std::unique_ptr<QPrinter> Printer(const std::string& name) {
    // High resolution means 1200 dots per inch for PDF output, so the quarter-inch margins set
    // below are 300 pixels.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(dir_ / name));
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    return printer;
  }

  // Prints with a fresh printer and a fresh `TTextPrinter`, so nothing carries over between calls,
  // and returns the file's path for the reading helpers. Tests that need the progress, the page
  // rectangle or the same `TTextPrinter` twice call it directly instead.
  std::string Print(const std::string& name, const std::string& text, int points = 10,
                    TPrintMargins margins = {1, 1, 1, 1}) {
    auto printer = Printer(name);
    TTextPrinter text_printer;
    text_printer.Print(*printer, text, QFont(QStringLiteral("DejaVu Sans"), points), "Story",
                       margins);
    return dir_ / name;
  }

  TTempDir dir_;
};

// Compares the words in the file with the words of the source, then their positions with the
// margins. Both parts of the text number their words from w0001, so the comparison rests on the
// full sequence and not on distinct words.
TEST_F(PrintToPdf, TheTextComesOutWholeInOrderAndInsideTheMargins) {
  // One paragraph far wider than the page, then short lines over several pages.
  const std::string text = NumberedWords(150, 150) + "\r\n" + NumberedWords(400, 4);
  std::vector<int> progress;
  auto printer = Printer("book.pdf");
  TTextPrinter text_printer;
  text_printer.Print(*printer, text, QFont(QStringLiteral("DejaVu Sans"), 10), "Story",
                     {1, 1, 1, 1}, [&](int percent) { progress.push_back(percent); });
  const std::string pdf = dir_ / "book.pdf";

  const std::vector<TWord> words = Words(pdf);
  std::vector<std::string> expected;
  std::istringstream split(text);
  // Splitting at white space drops the line breaks, so it does not matter where the printer wraps
  // a line.
  for (std::string w; split >> w;) expected.push_back(w);
  std::vector<std::string> got;
  for (const TWord& w : words) got.push_back(w.Text);
  EXPECT_EQ(got, expected);
  // An inch from the edges of paper 612 points wide: lines are broken there.
  for (const TWord& w : words) {
    // An inch is 72 points, so the text must lie between 72 and 612 - 72 = 540. Half a point is
    // allowed for rounding.
    EXPECT_GE(w.XMin, 72 - 0.5) << w.Text;
    EXPECT_LE(w.XMax, 540 + 0.5) << w.Text;
  }
  // ... and not much before: the long paragraph's lines fill the width.
  double widest = 0;
  for (const TWord& w : words) widest = std::max(widest, w.XMax);
  // Without this, a printer that broke its lines far too early would still pass the margin checks.
  EXPECT_GT(widest, 500);
  EXPECT_GE(PageCount(pdf), 3);
  // Reading the last element of an empty vector is undefined, so the test has to stop here if
  // nothing was reported.
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100);
  // Equal neighbours pass: a percentage may be reported twice but may not go back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(PrintToPdf, PagesGrowWithTheTextAndTheFont) {
  const std::string text = NumberedWords(600, 3);
  const int small = PageCount(Print("small.pdf", text, 8));
  const int twice = PageCount(Print("twice.pdf", text + "\r\n" + text, 8));
  const int large = PageCount(Print("large.pdf", text, 14));
  EXPECT_GT(small, 1);
  // The second copy starts on the partly filled last page of the first. Text that fills 2.4 pages
  // takes 3 alone and 4.8, so 5, when doubled, which is 2 * 3 - 1.
  EXPECT_GE(twice, 2 * small - 1);
  EXPECT_GT(large, small);
}

TEST_F(PrintToPdf, TheJobIsTitledWithTheDocumentsName) {
  const std::string info = RunTool("pdfinfo '" + Print("titled.pdf", "text") + "'");
  // The line break after the name makes the title end there, so a longer title starting with the
  // same word fails.
  EXPECT_TRUE(std::regex_search(info, std::regex("(^|\n)Title:\\s+Story\n"))) << info;
}

// The text and the title print as the window shows them, in any script.
TEST_F(PrintToPdf, EveryCharacterIsPrintedAsItIs) {
  auto printer = Printer("omega.pdf");
  TTextPrinter text_printer;
  // The text goes in as UTF-8 bytes and the title as a `QString`, so the two take different routes
  // into the file and are checked separately.
  text_printer.Print(*printer, "Omega \xce\xa9 here\r\n\xd0\xa7\xd0\xb0\xd0\xb9",
                     QFont(QStringLiteral("DejaVu Sans"), 10), QString::fromUtf16(u"Книга Ω"),
                     {1, 1, 1, 1});
  std::vector<std::string> got;
  for (const TWord& w : Words(dir_ / "omega.pdf")) got.push_back(w.Text);
  // The outer parentheses keep the commas of the braced list from being read as separate macro
  // arguments.
  EXPECT_EQ(got,
            (std::vector<std::string>{"Omega", "\xce\xa9", "here", "\xd0\xa7\xd0\xb0\xd0\xb9"}));
  const std::string info = RunTool("pdfinfo '" + (dir_ / "omega.pdf") + "'");
  EXPECT_NE(info.find("\xd0\x9a\xd0\xbd\xd0\xb8\xd0\xb3\xd0\xb0 \xce\xa9"), std::string::npos)
      << info;
}

// Five inches on both sides need 10 of the 8.5 inches across Letter paper, so the second print
// finds no rectangle.
TEST_F(PrintToPdf, MarginsThatGiveNoRectangleKeepTheLastOne) {
  TTextPrinter text_printer;
  auto printer = Printer("first.pdf");
  EXPECT_FALSE(text_printer.PageRect());
  text_printer.Print(*printer, "a", QFont(), "", {1, 1, 1, 1});
  ASSERT_TRUE(text_printer.PageRect());
  // A copy, so the comparison below is with the earlier value and not with whatever the printer
  // object holds after the second print.
  const TPageRect first = *text_printer.PageRect();
  printer = Printer("second.pdf");
  text_printer.Print(*printer, "a", QFont(), "", {5, 5, 5, 5});
  ASSERT_TRUE(text_printer.PageRect());
  EXPECT_EQ(*text_printer.PageRect(), first);
  // At 1200 dpi with a quarter inch unprintable: an inch from the edge is 900 pixels in.
  EXPECT_EQ(first.Left, 900);
  EXPECT_EQ(first.Top, 900);
}

TEST_F(PrintToPdf, TheCommandAsksForThePrinterAndReportsAFailure) {
  TTextPrinter text_printer;
  // The null stands for the progress callback, which a request may go without. The caret is left
  // to its default.
  const TPrintRequest request{"text", QFont(), "Story", {1, 1, 1, 1}, nullptr};
  {
    TScriptedPrompter prompter;
    // The dialog is cancelled: the command returns false, no file appears, and no error message is
    // expected.
    prompter.ExpectPrinter(false);
    auto printer = Printer("cancelled.pdf");
    EXPECT_FALSE(RunPrintCommand(prompter, *printer, text_printer, request));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "cancelled.pdf"));
  }
  {
    TScriptedPrompter prompter;
    prompter.ExpectPrinter(true);
    auto printer = Printer("printed.pdf");
    EXPECT_TRUE(RunPrintCommand(prompter, *printer, text_printer, request));
    EXPECT_EQ(PageCount(dir_ / "printed.pdf"), 1);
  }
  {
    TScriptedPrompter prompter;
    prompter.ExpectPrinter(true);
    prompter.ExpectError();
    // The folder is not there, so the output file cannot be created. The command must ask for the
    // printer first and then show the error.
    auto printer = Printer("no-such-folder/out.pdf");
    EXPECT_FALSE(RunPrintCommand(prompter, *printer, text_printer, request));
    EXPECT_EQ(prompter.LastAsked().Caption, QStringLiteral("Error"));
    EXPECT_EQ(prompter.LastAsked().Text, QStringLiteral("Error printing Document"));
  }
}

// The print dialog's pages, copies, collation and order, as the dialog leaves them on the
// printer.
TEST_F(PrintToPdf, TheCommandPrintsThePagesAndCopiesChosenInTheDialog) {
  // 250 lines of 10 points, 55 to a page: four pages and a part.
  const std::string text = NumberedWords(750, 3);
  const std::string line_150 = "w0448 w0449 w0450";
  const size_t on_page_3 = text.find(line_150);
  TTextPrinter text_printer;
  // Runs the command once with `choose` applied to the printer as the dialog's answer, and returns
  // the text of each printed page. The result is empty if nothing was printed, so a failed case
  // shows up as a mismatch.
  const auto print = [&](const std::string& name, const std::function<void(QPrinter&)>& choose,
                         size_t caret) {
    TScriptedPrompter prompter;
    prompter.ExpectPrinter(true, choose);
    auto printer = Printer(name);
    const bool printed = RunPrintCommand(
        prompter, *printer, text_printer,
        {text, QFont(QStringLiteral("DejaVu Sans"), 10), "Story", {1, 1, 1, 1}, nullptr, caret});
    // Success and the presence of the file have to agree, whichever way the command went.
    EXPECT_EQ(printed, std::filesystem::exists(dir_ / name));
    return printed ? PdfPageTexts(dir_ / name) : std::vector<std::string>{};
  };
  const std::vector<std::string> whole = print("whole.pdf", nullptr, 0);
  // The cases index into these pages up to 4, so a different page count must end the test here.
  ASSERT_EQ(whole.size(), 5u);
  ASSERT_NE(whole[2].find(line_150), std::string::npos);

  const auto range = [](int from, int to) {
    // Captures by value, because the returned function is called after `from` and `to` have gone
    // out of scope.
    return [=](QPrinter& p) {
      p.setPrintRange(QPrinter::PageRange);
      p.setFromTo(from, to);
    };
  };
  const struct {
    const char* what;
    std::function<void(QPrinter&)> choose;
    size_t caret;
    // The dialog counts pages from 1, so its pages 2 to 3 are 1 and 2 here. Order and repeats
    // matter: they are the sequence of sheets expected in the file.
    std::vector<int> pages;  // of the whole print, from 0
  } cases[] = {
      {"pages 2 to 3", range(2, 3), 0, {1, 2}},
      {"from page 4 to far past the end", range(4, 9999), 0, {3, 4}},
      {"the last page alone", range(5, 5), 0, {4}},
      {"pages 1 and 3 to 4",
       [](QPrinter& p) {
         QPageRanges pages;
         pages.addPage(1);
         pages.addRange(3, 4);
         p.setPrintRange(QPrinter::PageRange);
         p.setPageRanges(pages);
       },
       0,
       {0, 2, 3}},
      {"the current page, the caret on line 150",
       [](QPrinter& p) { p.setPrintRange(QPrinter::CurrentPage); },
       on_page_3,
       {2}},
      {"the current page, the caret at the start",
       [](QPrinter& p) { p.setPrintRange(QPrinter::CurrentPage); },
       0,
       {0}},
      {"the current page, the caret at the end",
       [](QPrinter& p) { p.setPrintRange(QPrinter::CurrentPage); },
       text.size(),
       {4}},
      {"two copies, collated",
       [](QPrinter& p) {
         p.setCopyCount(2);
         p.setCollateCopies(true);
       },
       0,
       {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}},
      {"three copies of pages 2 to 3, not collated",
       [&](QPrinter& p) {
         range(2, 3)(p);
         p.setCopyCount(3);
         p.setCollateCopies(false);
       },
       0,
       {1, 1, 1, 2, 2, 2}},
      {"pages 2 to 4, last page first",
       [&](QPrinter& p) {
         range(2, 4)(p);
         p.setPageOrder(QPrinter::LastPageFirst);
       },
       0,
       {3, 2, 1}},
      {"two copies, last page first, collated",
       [](QPrinter& p) {
         // Collation is not set in this case; the expected order is two full sets, each reversed.
         p.setPageOrder(QPrinter::LastPageFirst);
         p.setCopyCount(2);
       },
       0,
       {4, 3, 2, 1, 0, 4, 3, 2, 1, 0}},
      {"two copies of pages 1 and 3, last page first, not collated",
       [](QPrinter& p) {
         QPageRanges pages;
         pages.addPage(1);
         pages.addPage(3);
         p.setPrintRange(QPrinter::PageRange);
         p.setPageRanges(pages);
         // Reversing applies to the pages and the copies then repeat each one in place: 3, 3, 1, 1
         // in the dialog's numbers.
         p.setPageOrder(QPrinter::LastPageFirst);
         p.setCopyCount(2);
         p.setCollateCopies(false);
       },
       0,
       {2, 2, 0, 0}},
      {"two copies of the current page",
       [&](QPrinter& p) {
         p.setPrintRange(QPrinter::CurrentPage);
         p.setCopyCount(2);
       },
       on_page_3,
       {2, 2}},
  };
  // Numbers the output files, so no case can read the file of an earlier one.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> expected;
    // Expected pages are the texts from the whole print. Every word number occurs once in the
    // book, so no two pages can be mistaken for each other.
    for (const int page : c.pages) expected.push_back(whole[page]);
    EXPECT_EQ(print("case" + std::to_string(++n) + ".pdf", c.choose, c.caret), expected);
  }

  // Pages past the end start no job and say so.
  TScriptedPrompter prompter;
  prompter.ExpectPrinter(true, range(6, 8));
  prompter.ExpectError();
  auto printer = Printer("past.pdf");
  EXPECT_FALSE(RunPrintCommand(prompter, *printer, text_printer,
                               {text, QFont(), "Story", {1, 1, 1, 1}, nullptr}));
  EXPECT_EQ(prompter.LastAsked().Text, QStringLiteral("Error printing Document"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "past.pdf"));
}

// Only the pages asked for are laid out and sent, so a range at the start of a long book
// comes at once; the progress still ends at 100.
TEST_F(PrintToPdf, ARangeStopsAtItsLastPage) {
  // 20000 lines, some 364 pages at 55 lines each, of which two are asked for.
  const std::string text = NumberedWords(60000, 3);
  auto printer = Printer("start.pdf");
  printer->setPrintRange(QPrinter::PageRange);
  printer->setFromTo(1, 2);
  std::vector<int> progress;
  TTextPrinter text_printer;
  // The choice is read back from the printer's own range settings, and the result is the number of
  // pages printed.
  EXPECT_EQ(text_printer.Print(
                *printer, text, QFont(QStringLiteral("DejaVu Sans"), 10), "Story", {1, 1, 1, 1},
                [&](int percent) { progress.push_back(percent); }, PageChoiceOf(*printer, 0)),
            2);
  EXPECT_EQ(PageCount(dir_ / "start.pdf"), 2);
  ASSERT_FALSE(progress.empty());
  EXPECT_LT(progress.front(), 5);
  EXPECT_EQ(progress.back(), 100);
}

}  // namespace
