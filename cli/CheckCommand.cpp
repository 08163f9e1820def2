/*
 * Checks each book named on the command line and reports the findings as text lines or, with
 * "--json", as one array holding an object for each book. The reports gather in a single string
 * that is written after the last book, so an exception during checking leaves standard output
 * empty rather than holding half an array. Errors alone decide between exit codes 0 and 1;
 * warnings and notes are printed but do not count.
 */
#include "cli/CheckCommand.h"

#include <cstdint>
#include <iostream>

#include "cli/Arguments.h"
#include "cli/Output.h"
#include "cli/Usage.h"
#include "util/Utf8.h"

namespace qm::cli {

namespace {

const char* SeverityName(TSeverity severity) {
  return severity == TSeverity::Error     ? "error"
         : severity == TSeverity::Warning ? "warning"
                                          : "note";
}

// A JSON string of valid UTF-8. A byte that is no part of a UTF-8 character (a file name or
// book bytes in another encoding) becomes the lone surrogate U+DC00 + byte, as Python's
// "surrogateescape" spells it, so that the bytes can be had back.
std::string JsonString(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  const auto escape = [&](std::string& out, unsigned code) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 15];
  };
  std::string out = "\"";
  // The loop header has no step because a character may span several bytes: the branch for bytes
  // from 0x80 up moves i itself and skips the ++i at the end.
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      escape(out, u);
    } else if (u >= 0x80) {
      char32_t ignored = 0;
      const size_t length = DecodeUtf8(text, i, ignored);
      // A length of 0 means no character starts here. Just this one byte is escaped, 0xE9 as
      // 0xDC00 + 0xE9 = 0xDCE9, and decoding resumes at the next byte.
      if (length == 0) {
        escape(out, 0xDC00 + u);
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    } else {
      out += c;
    }
    ++i;
  }
  return out + "\"";
}

}  // namespace

std::string CheckReportText(const std::string& book, const TBookCheck& check) {
  // Printed only when there are no findings at all; a single note is enough to replace it with
  // finding lines.
  if (check.Findings.empty()) return book + ": no problems found\n";
  std::string out;
  for (const TFinding& f : check.Findings) out += book + ": " + FindingLine(f) + "\n";
  return out;
}

std::string CheckReportJson(const std::string& book, const TBookCheck& check) {
  std::string out = "{\"file\": " + JsonString(book) +
                    ", \"errors\": " + std::to_string(check.Errors()) +
                    ", \"warnings\": " + std::to_string(check.Warnings()) + ", \"findings\": [";
  for (size_t i = 0; i < check.Findings.size(); ++i) {
    const TFinding& f = check.Findings[i];
    // The separator goes before each object, so no comma follows the last one, which JSON forbids.
    out += i == 0 ? "\n" : ",\n";
    out += "  {\"severity\": \"" + std::string(SeverityName(f.Severity)) +
           "\", \"offset\": " + std::to_string(f.Offset) +
           ", \"record\": " + std::to_string(f.Record) + ", \"message\": " + JsonString(f.Message) +
           "}";
  }
  return out + (check.Findings.empty() ? "]}" : "\n]}");
}

}  // namespace qm::cli

int RunCheckCommand(const std::vector<std::string>& args) {
  using namespace qm::cli;
  try {
    // At least one book is required; SIZE_MAX leaves the number without an upper limit.
    const TArguments a = ParseArguments(args, {{"--json"}, {}}, 1, SIZE_MAX);
    if (a.Has("--help")) {
      WriteStandardOutput(CommandHelpText("check"));
      return 0;
    }
    const bool json = a.Has("--json");
    bool any_error = false;
    std::string out = json ? "[" : "";
    for (size_t i = 0; i < a.Operands.size(); ++i) {
      const std::string& book = a.Operands[i];
      // "-" is the book standard input holds, as in the other commands.
      const qm::TBookCheck check =
          book == "-" ? qm::CheckBookBytes(ReadStandardInput()) : qm::CheckBookFile(book);
      any_error = any_error || check.Errors() > 0;
      if (json)
        out += (i == 0 ? "" : ",\n") + CheckReportJson(book, check);
      else
        out += CheckReportText(book, check);
    }
    if (json) out += "]\n";
    WriteStandardOutput(out);
    return any_error ? 1 : 0;
  } catch (const EUsageError& wrong) {
    std::cerr << UsageText(wrong.what(), kCheckSynopsis);
    return 2;
  } catch (const std::exception& error) {
    std::cerr << FailureText(error.what());
    return 1;
  }
}
