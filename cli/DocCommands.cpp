#include "cli/DocCommands.h"

#include <unistd.h>

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <set>

#include "cli/Arguments.h"
#include "cli/Output.h"
#include "cli/Usage.h"
#include "ebook/MakeBook.h"
#include "tools/BookmarkScan.h"
#include "util/Calendar.h"
#include "util/CodePage.h"
#include "util/SafeFile.h"

namespace qm::cli {

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Runs one command: wrong usage and failures become their messages and exit codes.
template <typename Body>
int Guarded(const char* synopsis, Body body) {
  try {
    return body();
  } catch (const EUsageError& wrong) {
    std::cerr << UsageText(wrong.what(), synopsis);
    return kUsage;
  } catch (const std::exception& error) {
    std::cerr << FailureText(error.what());
    return kFailed;
  }
}

int PrintHelp(const char* command) {
  WriteStandardOutput(CommandHelpText(command));
  return 0;
}

// "-" as an operand is the standard stream, as Linux tools take it.
bool IsStandardStream(const std::string& operand) {
  return operand == "-";
}

// An operand as the core names a file: empty for the standard stream.
std::string StreamOrPath(const std::string& operand) {
  return IsStandardStream(operand) ? std::string() : operand;
}

// Opens the book at `path`, or the one standard input holds for "-", copied to `scratch`
// first because a book is read by its records' offsets.
// A book that is no e-book is named in the message, as a file that cannot be read is.
std::unique_ptr<TDocFile> OpenBook(const std::string& path,
                                   std::optional<TScratchFolder>& scratch) {
  try {
    if (!IsStandardStream(path)) return TDocFile::CreateFromFile(path);
    scratch.emplace();
    const std::string copy = scratch->Path() + "/book.pdb";
    WriteFileAtomically(copy, ReadStandardInput(), false);
    return TDocFile::CreateFromFile(copy);
  } catch (const EInOutError&) {
    throw;
  } catch (const Exception& error) {
    throw Exception((IsStandardStream(path) ? "standard input" : path) + ": " + error.what());
  }
}

void Line(std::string& out, const char* key, const std::string& value) {
  out += key;
  out += ": ";
  out += value;
  out += '\n';
}

std::string Decimal(int64_t value) {
  return std::to_string(value);
}

// The code-page options every e-book command takes.
const std::set<std::string> kCodePageFlags = {"--raw"};
const std::set<std::string> kCodePageValues = {"--code-page"};

std::set<std::string> Joined(std::set<std::string> a, const std::set<std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// The number alone, checked: a code page's tables are built only for a text that needs them.
int ChosenCodePageNumber(const TArguments& a) {
  const auto given = a.Values.find("--code-page");
  if (given == a.Values.end()) return kDefaultCodePage;
  int number = 0;
  const std::string& text = given->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || !IsSupportedCodePage(number)) {
    std::string known;
    for (const int n : SupportedCodePages()) known += (known.empty() ? "" : ", ") + Decimal(n);
    throw EUsageError("unknown code page \"" + text + "\" (known: " + known + ")");
  }
  return number;
}

const TCodePage& ChosenCodePage(const TArguments& a) {
  return TCodePage::Get(ChosenCodePageNumber(a));
}

// The code page a book is read in: the one asked for, else the one its kind put its text in
// (a Mobipocket book's), else the default.
int BookCodePageNumber(const TArguments& a, const TDocFile& doc, int asked) {
  if (a.Values.contains("--code-page") || doc.TextCodePage == 0) return asked;
  return doc.TextCodePage;
}

const TCodePage& BookCodePage(const TArguments& a, const TDocFile& doc, const TCodePage& asked) {
  return TCodePage::Get(BookCodePageNumber(a, doc, asked.Number()));
}

// E-book bytes for the terminal or a file: UTF-8 unless --raw.
std::string OutOfCodePage(const std::string& bytes, const TCodePage* code_page) {
  return code_page ? code_page->ToUtf8(bytes) : bytes;
}

}  // namespace

std::string FormatDateTime(TDateTime value) {
  const int64_t seconds = std::llround(value * 86400.0);
  const int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
  const int64_t of_day = seconds - days * 86400;
  const TCivilDate date = CivilFromDays(days - kDaysFrom1899To1970);
  char text[64];
  std::snprintf(text, sizeof text, "%04" PRId64 "-%02u-%02u %02d:%02d:%02d", date.Year, date.Month,
                date.Day, static_cast<int>(of_day / 3600), static_cast<int>(of_day / 60 % 60),
                static_cast<int>(of_day % 60));
  return text;
}

std::string DescribeDocFile(const TDocFile& doc, const TCodePage& code_page, bool raw) {
  const TPDBHeader& h = doc.Header;
  const TCodePage* names = raw ? nullptr : &code_page;
  char attributes[8];
  std::snprintf(attributes, sizeof attributes, "0x%04x", HeaderAttributes(h));
  std::string out;
  Line(out, "name", OutOfCodePage(h.Name, names));
  Line(out, "type", h.Type);
  Line(out, "creator", h.Creator);
  Line(out, "kind", DocKindName(doc.Kind));
  Line(out, "code-page", Decimal(code_page.Number()) + (raw ? " (names as stored)" : ""));
  Line(out, "compressed", doc.Compressed ? "yes" : "no");
  Line(out, "attributes", attributes);
  Line(out, "version", Decimal(h.Version));
  Line(out, "created", FormatDateTime(h.CreationDate));
  Line(out, "modified", FormatDateTime(h.ModificationDate));
  Line(out, "backed-up", FormatDateTime(h.BackupDate));
  Line(out, "modification-number", Decimal(h.ModificationNumber));
  Line(out, "app-info-id", Decimal(h.AppInfoID));
  Line(out, "sort-info-id", Decimal(h.SortInfoID));
  Line(out, "unique-id-seed", Decimal(h.UniqueIDSeed));
  Line(out, "next-record-list-id", Decimal(h.NextRecordListID));
  Line(out, "records", Decimal(h.NumRecords));
  Line(out, "text-records", Decimal(doc.TextRecordCount));
  Line(out, "record-size", Decimal(doc.RecordSize));
  Line(out, "file-size", Decimal(doc.FileSize));
  for (int i = 0; i < doc.RecordCount(); ++i) {
    const TPDBRecordHeader& r = doc.Records[static_cast<size_t>(i)];
    Line(out, "record", Decimal(i + 1) + " " + Decimal(r.Offset) + " " + Decimal(r.Size));
  }
  for (size_t i = 0; i < doc.Bookmarks.size(); ++i) {
    const TBookmark& b = doc.Bookmarks[i];
    Line(out, "bookmark",
         Decimal(static_cast<int64_t>(i)) + " " + Decimal(b.Position) + " " +
             OutOfCodePage(b.Name, names));
  }
  return out;
}

}  // namespace qm::cli

using namespace qm;
using namespace qm::cli;

int RunMakeCommand(const std::vector<std::string>& args) {
  return Guarded(kMakeSynopsis, [&] {
    const TArguments a =
        ParseArguments(args,
                       {Joined({"--plain", "--no-bookmark-scan", "--replace"}, kCodePageFlags),
                        Joined({"--title"}, kCodePageValues)},
                       2, 2);
    if (a.Has("--help")) return PrintHelp("make");
    TMakeBookOptions options;
    options.Input = StreamOrPath(a.Operands[0]);
    options.Output = StreamOrPath(a.Operands[1]);
    if (const auto title = a.Values.find("--title"); title != a.Values.end())
      options.Title = title->second;
    options.Compressed = !a.Has("--plain");
    options.CodePage = ChosenCodePage(a).Number();
    options.Raw = a.Has("--raw");
    options.Replace = a.Has("--replace");
    if (!a.Has("--no-bookmark-scan")) {
      options.BookmarkScan = [code_page = &ChosenCodePage(a)](std::string& stored, TDocFile& doc) {
        int32_t no_position = 0;
        ApplyBookmarkScan(stored, doc, no_position, *code_page, TTextEncoding::CodePage,
                          TLineEnd::LF);
      };
    }
    try {
      MakeBook(options);
    } catch (const EUnencodableText& error) {
      throw Exception(std::string(error.what()) +
                      "; --replace writes \"?\" for each, --code-page N picks another code page");
    }
    return 0;
  });
}

int RunTextCommand(const std::vector<std::string>& args) {
  return Guarded(kTextSynopsis, [&] {
    const TArguments a =
        ParseArguments(args, {Joined({"--peanut-codes"}, kCodePageFlags), kCodePageValues}, 1, 2);
    if (a.Has("--help")) return PrintHelp("text");
    const int asked = ChosenCodePageNumber(a);
    RefuseOutputThatIsTheInput(StreamOrPath(a.Operands[0]),
                               a.Operands.size() == 2 ? StreamOrPath(a.Operands[1]) : "");
    std::optional<TScratchFolder> scratch;
    auto doc = OpenBook(a.Operands[0], scratch);
    const int code_page = BookCodePageNumber(a, *doc, asked);
    doc->ShowPeanutCodes = a.Has("--peanut-codes");
    const bool to_file = a.Operands.size() == 2 && !IsStandardStream(a.Operands[1]);
    std::function<void(std::string_view)> write = WriteStandardOutput;
    // Made at the first piece, so that a book failing within it touches no file at all.
    std::optional<TAtomicFileWriter> output;
    if (to_file) {
      write = [&](std::string_view piece) {
        if (!output) output.emplace(a.Operands[1], false);  // a copy: the e-book is still there
        output->Write(piece);
      };
    }
    if (a.Has("--raw")) {
      doc->ReadTextBlocks([&](std::string_view piece, bool) { write(piece); }, kLargeWriteSize);
    } else {
      // ASCII is its own UTF-8: the code page is built at the first piece that is not.
      std::optional<TCodePage::TUtf8Writer> utf8;
      doc->ReadTextBlocks(
          [&](std::string_view piece, bool ascii) {
            if (!utf8) {
              if (ascii) return write(piece);
              utf8.emplace(TCodePage::Get(code_page));
            }
            write(utf8->Convert(piece));
          },
          kLargeWriteSize);
      std::string last;
      if (utf8) utf8->Finish(last);
      write(last);
    }
    if (to_file) {
      write({});
      output->Commit();
    }
    return 0;
  });
}

int RunInfoCommand(const std::vector<std::string>& args) {
  return Guarded(kInfoSynopsis, [&] {
    const TArguments a = ParseArguments(args, {kCodePageFlags, kCodePageValues}, 1, 1);
    if (a.Has("--help")) return PrintHelp("info");
    const TCodePage& asked = ChosenCodePage(a);
    std::optional<TScratchFolder> scratch;
    auto doc = OpenBook(a.Operands[0], scratch);
    const TCodePage& code_page = BookCodePage(a, *doc, asked);
    doc->ReadText();  // bookmark positions become display positions
    WriteStandardOutput(DescribeDocFile(*doc, code_page, a.Has("--raw")));
    return 0;
  });
}
