#include "cli/Output.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>

#include "util/Exception.h"
#include "util/Iconv.h"
#include "util/SafeFile.h"

namespace qm::cli {

void WriteStandardOutput(std::string_view bytes) {
  if (!WriteAll(STDOUT_FILENO, bytes))
    throw EInOutError("Cannot write to standard output: " + SystemErrorText(errno));
}

std::string ReadStandardInput() {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EInOutError("Cannot read standard input: " + SystemErrorText(errno));
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

std::string Cp1252ForCharset(std::string_view cp1252, const char* charset) {
  std::optional<TIconv> convert = TIconv::Open(charset, "WINDOWS-1252");
  if (!convert) return std::string(cp1252);
  std::string out;
  // One byte at a time, so that a byte that does not convert costs only itself.
  for (const char& byte : cp1252) {
    if (const std::optional<std::string> shown = convert->Convert(std::string_view(&byte, 1))) {
      out += *shown;
    } else {
      out += '?';
    }
  }
  return out;
}

std::optional<std::string> Cp1252FromCharset(std::string_view text, const char* charset) {
  std::optional<TIconv> convert = TIconv::Open("WINDOWS-1252", charset);
  if (!convert) return std::nullopt;
  return convert->Convert(text);
}

namespace {

// The character set of the user's locale, read without making that locale the program's: the
// core's byte handling stays in the "C" locale.
std::string TerminalCharset() {
  const locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return "ANSI_X3.4-1968";
  const std::string charset = ::nl_langinfo_l(CODESET, user);
  ::freelocale(user);
  return charset;
}

}  // namespace

std::string Cp1252ForTerminal(std::string_view cp1252) {
  return Cp1252ForCharset(cp1252, TerminalCharset().c_str());
}

std::optional<std::string> Cp1252FromTerminal(std::string_view text) {
  return Cp1252FromCharset(text, TerminalCharset().c_str());
}

}  // namespace qm::cli
