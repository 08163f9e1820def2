#include "cli/Output.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>

#include "util/Exception.h"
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
  const iconv_t convert = ::iconv_open(charset, "WINDOWS-1252");
  if (convert == reinterpret_cast<iconv_t>(-1)) return std::string(cp1252);
  std::string out;
  char buffer[16];
  // One byte at a time, so that a byte that does not convert costs only itself.
  for (const char byte : cp1252) {
    char in_byte = byte;
    char* in = &in_byte;
    size_t in_left = 1;
    char* to = buffer;
    size_t to_left = sizeof buffer;
    if (::iconv(convert, &in, &in_left, &to, &to_left) == static_cast<size_t>(-1) || in_left) {
      out += '?';
      ::iconv(convert, nullptr, nullptr, nullptr, nullptr);
    } else {
      out.append(buffer, static_cast<size_t>(to - buffer));
    }
  }
  ::iconv_close(convert);
  return out;
}

std::optional<std::string> Cp1252FromCharset(std::string_view text, const char* charset) {
  const iconv_t convert = ::iconv_open("WINDOWS-1252", charset);
  if (convert == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in_bytes(text);
  std::string out(text.size(), '\0');  // no character takes less than a byte in any set
  char* in = in_bytes.data();
  size_t in_left = in_bytes.size();
  char* to = out.data();
  size_t to_left = out.size();
  const size_t done = ::iconv(convert, &in, &in_left, &to, &to_left);
  ::iconv_close(convert);
  if (done == static_cast<size_t>(-1) || in_left) return std::nullopt;
  out.resize(out.size() - to_left);
  return out;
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
