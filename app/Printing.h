#pragma once
// Printing the text area's text on a printer the user chooses, inside the print margins: the
// page rectangle the margins give on that printer, and the text laid out into it page after
// page in the text area's font, lines broken at the rectangle's width.
#include <QFont>
#include <QPageRanges>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "util/Exception.h"

class IPrompter;
class QPrinter;

// What the printer says of itself, in its device pixels.
struct TPrinterMetrics {
  int PhysicalWidth = 0;
  int PhysicalHeight = 0;
  int OffsetX = 0;  // the printable area's distance from the paper's left edge
  int OffsetY = 0;  // ... and from its top edge
  int PixelsPerInchX = 0;
  int PixelsPerInchY = 0;
};

TPrinterMetrics MetricsOf(const QPrinter& printer);

// Inches, each from the edge of the paper.
struct TPrintMargins {
  double Top = 0;
  double Bottom = 0;
  double Left = 0;
  double Right = 0;
};

// Device pixels from the printable area's top-left corner.
struct TPageRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TPageRect&, const TPageRect&) = default;
};

// The rectangle the margins leave on the paper, each product rounded half to even. Nothing when
// it is empty or reaches past the printable area: margins of 0 on a printer with unprintable
// edges, or margins wider than the paper.
std::optional<TPageRect> PageRectFromMargins(const TPrinterMetrics& printer,
                                             const TPrintMargins& margins);

class EPrintError : public qm::Exception {
 public:
  using Exception::Exception;
};

using TPrintProgress = std::function<void(int percent)>;

// Which of the laid-out pages go to the printer, counted from 1, and how many times.
struct TPageChoice {
  QPageRanges Pages;                    // empty: every page
  std::optional<size_t> CurrentPageAt;  // instead, the one page holding this offset of the text
  int Copies = 1;                       // the copies made here, not by the printer
  bool Collate = true;                  // whole sets one after another, else each page's copies
  bool LastPageFirst = false;
};

// The choice the print dialog left on `printer`; `caret` is an offset in the text, for its
// current page. Copies a printer makes itself are not made twice.
TPageChoice PageChoiceOf(const QPrinter& printer, size_t caret);

// Prints `text` (UTF-8, CR LF line ends) as one job titled `title`, into `page`, or the whole
// printable area without one; returns the number of pages sent. EPrintError when the printer
// cannot be started, a page cannot be sent or no page of the text is among those chosen; then
// no job was started unless a page was sent.
int PrintText(QPrinter& printer, std::string_view text, const QFont& font, const QString& title,
              const std::optional<TPageRect>& page, const TPrintProgress& progress = nullptr,
              const TPageChoice& choice = {});

// The text area's page rectangle, which outlives a print: a print whose margins give no
// rectangle on its printer uses the last one that was set.
class TTextPrinter {
 public:
  // The number of pages printed.
  int Print(QPrinter& printer, std::string_view text, const QFont& font, const QString& title,
            const TPrintMargins& margins, const TPrintProgress& progress = nullptr,
            const TPageChoice& choice = {});
  const std::optional<TPageRect>& PageRect() const { return page_rect_; }

 private:
  std::optional<TPageRect> page_rect_;
};

struct TPrintRequest {
  std::string_view Text;  // the text area's text
  QFont Font;             // the text area's font
  QString Title;          // the document's name
  TPrintMargins Margins;
  TPrintProgress Progress;
  size_t Caret = 0;  // the text area's caret, an offset in Text
};

// The Print command: the print dialog on `printer`, then the print of the pages and copies
// chosen there. Any failure after the
// dialog is shown as "Error printing Document" captioned "Error". True when the text was
// printed.
bool RunPrintCommand(IPrompter& prompter, QPrinter& printer, TTextPrinter& text_printer,
                     const TPrintRequest& request);
