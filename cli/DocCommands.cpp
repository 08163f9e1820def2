#include "cli/DocCommands.h"

#include <sys/stat.h>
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
#include "ebook/TextFileBook.h"
#include "tools/BookmarkScan.h"
#include "util/Calendar.h"
#include "util/CodePage.h"
#include "util/PathNames.h"
#include "util/ReadOnlyFile.h"
#include "util/SafeFile.h"
#include "util/TextFileFormat.h"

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

// A marker line leaves '>' as the last byte before blanks and line ends; a text without one is
// not scanned.
bool MayEndWithMarkerLine(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return end > 0 && text[end - 1] == '>';
}

// MayEndWithMarkerLine for a file, read from its end: line breaks are blanks, so the file's
// bytes tell what its stored text would.
bool FileMayEndWithMarkerLine(const std::string& path) {
  const TReadOnlyFile file(path);
  if (!file.IsOpen()) return true;  // the reading proper reports why
  std::string block;
  for (int64_t end = file.Size(); end > 0;) {
    const int64_t start = std::max<int64_t>(end - 4096, 0);
    if (!file.ReadAt(start, static_cast<size_t>(end - start), block) || block.empty()) return true;
    for (size_t i = block.size(); i > 0; --i)
      if (static_cast<unsigned char>(block[i - 1]) > 32) return block[i - 1] == '>';
    end = start;
  }
  return false;
}

// Checked before anything is read or written: replacing the input would lose it.
void RefuseOutputThatIsTheInput(const std::string& input, const std::string& output) {
  if (IsSameFile(input, output))
    throw Exception("Cannot write \"" + output + "\": it is the input file \"" + input +
                    "\", which would be lost");
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsNoRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

int PrintHelp(const char* command) {
  WriteStandardOutput(CommandHelpText(command));
  return 0;
}

// "-" as an operand is the standard stream, as Linux tools take it.
bool IsStandardStream(const std::string& operand) {
  return operand == "-";
}

std::string WithoutExtension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The title a book made without --title gets: its text file's name, or for a text read from
// standard input the book's own name.
std::string DefaultTitle(const std::string& input, const std::string& output) {
  if (!IsStandardStream(input)) return FileNameOf(input);
  if (!IsStandardStream(output)) return WithoutExtension(FileNameOf(output));
  return "Untitled";
}

// Makes a book at `output`, or on standard output for "-", and has `save` put the text in: a
// book for standard output is made in a scratch folder first, since a database is written with
// its record list ahead of the records.
void MakeBook(const std::string& output, const std::string& title, bool compressed,
              const std::function<void(TDocFile&)>& save) {
  std::optional<TScratchFolder> scratch;
  if (IsStandardStream(output)) scratch.emplace();
  const std::string path = scratch ? scratch->Path() + "/book.pdb" : output;
  auto doc = TDocFile::CreateNew(path, title, compressed);
  doc->SyncOnWrite = false;  // the e-book is a copy: its text file is still there
  save(*doc);
  if (scratch) WriteStandardOutput(ReadFileBytes(path));
}

// Opens the book at `path`, or the one standard input holds for "-", copied to `scratch`
// first because a book is read by its records' offsets.
std::unique_ptr<TDocFile> OpenBook(const std::string& path,
                                   std::optional<TScratchFolder>& scratch) {
  if (!IsStandardStream(path)) return TDocFile::CreateFromFile(path);
  scratch.emplace();
  const std::string copy = scratch->Path() + "/book.pdb";
  WriteFileAtomically(copy, ReadStandardInput(), false);
  return TDocFile::CreateFromFile(copy);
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

constexpr size_t kTitleLength = 31;

// The code-page options every e-book command takes.
const std::set<std::string> kCodePageFlags = {"--raw"};
const std::set<std::string> kCodePageValues = {"--code-page"};

std::set<std::string> Joined(std::set<std::string> a, const std::set<std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

const TCodePage& ChosenCodePage(const TArguments& a) {
  const auto given = a.Values.find("--code-page");
  if (given == a.Values.end()) return TCodePage::Get(kDefaultCodePage);
  int number = 0;
  const std::string& text = given->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || !IsSupportedCodePage(number)) {
    std::string known;
    for (const int n : SupportedCodePages()) known += (known.empty() ? "" : ", ") + Decimal(n);
    throw EUsageError("unknown code page \"" + text + "\" (known: " + known + ")");
  }
  return TCodePage::Get(number);
}

std::string CodePointName(char32_t character) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return name;
}

// "line L, column C" of a byte offset into UTF-8 text, columns counting characters.
std::string LineAndColumn(std::string_view utf8, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= utf8.size() || utf8[i + 1] != '\n'))) {
      ++line;
      column = 1;
    } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "line " + Decimal(static_cast<int64_t>(line)) + ", column " +
         Decimal(static_cast<int64_t>(column));
}

// Text given to make, as the e-book's bytes: UTF-8 into the code page unless --raw, or
// unless it is no UTF-8 at all, when its bytes are taken as the code page's already. A
// character the code page cannot hold stops the run (the message names its line and column
// when `lines`), or becomes "?" with --replace.
std::string IntoCodePage(std::string text, const TArguments& a, const TCodePage& code_page,
                         const std::string& what, bool lines) {
  if (a.Has("--raw") || IsAscii(text)) return text;
  std::string_view utf8 = text;
  if (utf8.starts_with(kUtf8ByteOrderMark)) utf8.remove_prefix(kUtf8ByteOrderMark.size());
  std::string converted;
  TUnencodable unencodable;
  if (!code_page.FromUtf8(utf8, converted, unencodable)) return text;
  if (unencodable.Count > 0 && !a.Has("--replace")) {
    std::string first;
    AppendUtf8(unencodable.First, first);
    const std::string where =
        lines ? " at " + LineAndColumn(utf8, unencodable.FirstAt) : std::string();
    throw Exception("Cannot convert " + what + ": " +
                    Decimal(static_cast<int64_t>(unencodable.Count)) +
                    (unencodable.Count == 1 ? " character does" : " characters do") +
                    " not fit code page " + Decimal(code_page.Number()) + ", the first \"" + first +
                    "\" (" + CodePointName(unencodable.First) + ")" + where +
                    "; --replace writes \"?\" for each, --code-page N picks another code page");
  }
  return converted;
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
    const std::string& input = a.Operands[0];
    const std::string& output = a.Operands[1];
    const TCodePage& code_page = ChosenCodePage(a);
    const bool streams = IsStandardStream(input) || IsStandardStream(output);
    if (!streams) RefuseOutputThatIsTheInput(input, output);
    const auto title_option = a.Values.find("--title");
    std::string title = IntoCodePage(
        title_option != a.Values.end() ? title_option->second : DefaultTitle(input, output), a,
        code_page, "the title", false);
    // The e-book keeps 31 bytes of it; a character those would cut goes whole.
    title.resize(code_page.WholeCharactersWithin(title, kTitleLength));
    const bool compressed = !a.Has("--plain");
    const bool scan = !a.Has("--no-bookmark-scan");
    // A text file is read twice, a few records at a time, and the book written as it goes. A
    // stream or pipe can be read only once, a stream or device as output takes its bytes in
    // order only, and markers to turn into bookmarks and UTF-8 to convert need the whole text.
    if (!streams && IsRegularFile(input) && !IsNoRegularFile(output) &&
        !(scan && FileMayEndWithMarkerLine(input))) {
      const TStoredTextLayout layout = LayOutTextFile(input);
      // ASCII, or no UTF-8 at all: the file's bytes are the e-book's.
      if (a.Has("--raw") || !layout.Utf8.Valid() || layout.Utf8.Ascii()) {
        auto doc = TDocFile::CreateNew(output, title, compressed);
        TAtomicFileWriter out(output, false);  // a copy: its text file is still there
        WriteTextFileAsDoc(*doc, input, layout, out);
        out.Commit();
        return 0;
      }
    }
    const std::string input_name = IsStandardStream(input) ? "standard input" : "\"" + input + "\"";
    std::string stored = IsStandardStream(input) ? ReadStoredText(STDIN_FILENO, "standard input")
                                                 : ReadTextFileAsStoredText(input);
    stored = IntoCodePage(std::move(stored), a, code_page, input_name, true);
    MakeBook(output, title, compressed, [&](TDocFile& doc) {
      int32_t no_position = 0;
      if (scan && MayEndWithMarkerLine(stored))
        ApplyBookmarkScan(stored, doc, no_position, TLineEnd::LF);
      doc.SaveStoredText(std::move(stored));
    });
    return 0;
  });
}

int RunTextCommand(const std::vector<std::string>& args) {
  return Guarded(kTextSynopsis, [&] {
    const TArguments a =
        ParseArguments(args, {Joined({"--peanut-codes"}, kCodePageFlags), kCodePageValues}, 1, 2);
    if (a.Has("--help")) return PrintHelp("text");
    const TCodePage& code_page = ChosenCodePage(a);
    if (a.Operands.size() == 2 && !IsStandardStream(a.Operands[0]) &&
        !IsStandardStream(a.Operands[1]))
      RefuseOutputThatIsTheInput(a.Operands[0], a.Operands[1]);
    std::optional<TScratchFolder> scratch;
    auto doc = OpenBook(a.Operands[0], scratch);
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
      doc->ReadTextChunks(write);
    } else {
      TCodePage::TUtf8Writer utf8(code_page);
      doc->ReadTextChunks([&](std::string_view piece) { write(utf8.Convert(piece)); });
      std::string last;
      utf8.Finish(last);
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
    const TCodePage& code_page = ChosenCodePage(a);
    std::optional<TScratchFolder> scratch;
    auto doc = OpenBook(a.Operands[0], scratch);
    doc->ReadText();  // bookmark positions become display positions
    WriteStandardOutput(DescribeDocFile(*doc, code_page, a.Has("--raw")));
    return 0;
  });
}
