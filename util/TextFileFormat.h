#pragma once
// Plain text files as a Linux desktop writes them: UTF-8 when the bytes are valid UTF-8 (with or
// without a byte-order mark), otherwise bytes of the e-book code page; and the line ends they
// use. A file is saved back as it was read; a new one is UTF-8 with LF.
#include <string>
#include <string_view>

#include "util/CodePage.h"

namespace qm {

enum class TTextEncoding { Utf8, CodePage };
enum class TFileLineEnd { LF, CRLF, CR };

struct TTextFileFormat {
  TTextEncoding Encoding = TTextEncoding::Utf8;
  bool ByteOrderMark = false;  // UTF-8 only
  TFileLineEnd LineEnd = TFileLineEnd::LF;
  friend bool operator==(const TTextFileFormat&, const TTextFileFormat&) = default;
};

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// How much of a file's start NotTextReason looks at.
inline constexpr size_t kTextSniffLength = 4096;

// Why the bytes a file starts with are no text, in a few words: "a zero byte at offset 6", or
// "180 of its first 200 bytes are control characters" when more than half of them are (line
// breaks, tabs, form feeds and escapes count as text). Empty for text. Only the first
// kTextSniffLength bytes of `start` are looked at.
std::string NotTextReason(std::string_view start);

// The line end is the file's first one; a file without any takes LF.
TTextFileFormat DetectTextFileFormat(std::string_view bytes);

// The file's text in UTF-16, as the text area shows it: the byte-order mark left out and every
// line break (CR LF, lone CR or lone LF) one '\n'.
std::u16string DecodeTextFile(std::string_view bytes, const TTextFileFormat& format,
                              const TCodePage& code_page);

// Text whose line breaks are '\n' or U+2029 as the file's bytes. In the code page, a character it
// cannot hold becomes '?' (TCodePage::FindUnencodable finds them first).
std::string EncodeTextFile(std::u16string_view text, const TTextFileFormat& format,
                           const TCodePage& code_page);

}  // namespace qm
