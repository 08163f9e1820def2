#include "ebook/MakeBook.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "ebook/TextFileBook.h"
#include "util/PathNames.h"
#include "util/ReadOnlyFile.h"
#include "util/Utf8.h"
#include "util/SafeFile.h"
#include "util/ScratchFolder.h"
#include "util/TextFileFormat.h"

namespace qm {

namespace {

constexpr size_t kTitleLength = kDatabaseNameLength;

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

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsNoRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

std::string WithoutExtension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string DefaultTitle(const TMakeBookOptions& o) {
  if (!o.Input.empty()) return FileNameOf(o.Input);
  if (!o.Output.empty()) return WithoutExtension(FileNameOf(o.Output));
  return "Untitled";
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
    } else if (c != '\r' && !IsUtf8Continuation(c)) {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Text as the e-book's bytes (see TMakeBookOptions::Raw and Replace); `what` names it in the
// message, which gives the line and column when `lines`.
std::string IntoCodePage(std::string text, const TMakeBookOptions& o, const TCodePage& code_page,
                         const std::string& what, bool lines) {
  if (o.Raw || IsAscii(text)) return text;
  std::string_view utf8 = text;
  if (utf8.starts_with(kUtf8ByteOrderMark)) utf8.remove_prefix(kUtf8ByteOrderMark.size());
  std::string converted;
  TUnencodable unencodable;
  if (!code_page.FromUtf8(utf8, converted, unencodable)) return text;
  if (unencodable.Count > 0 && !o.Replace) {
    std::string first;
    AppendUtf8(unencodable.First, first);
    const std::string where =
        lines ? " at " + LineAndColumn(utf8, unencodable.FirstAt) : std::string();
    throw EUnencodableText("Cannot convert " + what + ": " + std::to_string(unencodable.Count) +
                           (unencodable.Count == 1 ? " character does" : " characters do") +
                           " not fit code page " + std::to_string(code_page.Number()) +
                           ", the first \"" + first + "\" (" + CodePointName(unencodable.First) +
                           ")" + where);
  }
  return converted;
}

// Makes the e-book at the output, or on standard output, and has `save` put the text in: one
// for standard output is made in a scratch folder first, since a database is written with its
// record list ahead of the records.
void SaveBook(const TMakeBookOptions& o, const std::string& title,
              const std::function<void(TDocFile&)>& save) {
  std::optional<TScratchFolder> scratch;
  if (o.Output.empty()) scratch.emplace();
  const std::string path = scratch ? scratch->Path() + "/book.pdb" : o.Output;
  auto doc = TDocFile::CreateNew(path, title, o.Compressed);
  doc->SyncOnWrite = false;  // the e-book is a copy: its text is still there
  save(*doc);
  if (scratch && !WriteAll(STDOUT_FILENO, ReadFileBytes(path)))
    throw EInOutError("Cannot write to standard output: " + SystemErrorText(errno));
}

}  // namespace

void MakeBook(const TMakeBookOptions& o) {
  RefuseOutputThatIsTheInput(o.Input, o.Output);
  const TCodePage& code_page = TCodePage::Get(o.CodePage);
  std::string title =
      IntoCodePage(o.Title ? *o.Title : DefaultTitle(o), o, code_page, "the title", false);
  title.resize(code_page.WholeCharactersWithin(title, kTitleLength));
  const bool scan = static_cast<bool>(o.BookmarkScan);
  // A text file is read twice, a few records at a time, and the book written as it goes. A
  // stream or pipe can be read only once, a stream or device as output takes its bytes in order
  // only, and markers to turn into bookmarks and UTF-8 to convert need the whole text.
  if (!o.Input.empty() && !o.Output.empty() && IsRegularFile(o.Input) &&
      !IsNoRegularFile(o.Output) && !(scan && FileMayEndWithMarkerLine(o.Input))) {
    const TStoredTextLayout layout = LayOutTextFile(o.Input);
    // ASCII, or no UTF-8 at all: the file's bytes are the e-book's.
    if (o.Raw || !layout.Utf8.Valid() || layout.Utf8.Ascii()) {
      auto doc = TDocFile::CreateNew(o.Output, title, o.Compressed);
      TAtomicFileWriter out(o.Output, false);  // a copy: its text file is still there
      WriteTextFileAsDoc(*doc, o.Input, layout, out);
      out.Commit();
      return;
    }
  }
  const std::string input_name = o.Input.empty() ? "standard input" : "\"" + o.Input + "\"";
  std::string stored = o.Input.empty() ? ReadStoredText(STDIN_FILENO, input_name)
                                       : ReadTextFileAsStoredText(o.Input);
  stored = IntoCodePage(std::move(stored), o, code_page, input_name, true);
  SaveBook(o, title, [&](TDocFile& doc) {
    if (scan && MayEndWithMarkerLine(stored)) o.BookmarkScan(stored, doc);
    doc.SaveStoredText(std::move(stored));
  });
}

}  // namespace qm
