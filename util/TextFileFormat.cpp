/*
 * Tells text from binary data and converts between a file's bytes and UTF-16 with '\n' line
 * breaks. DetectTextFileFormat records encoding, byte-order mark and line end; handing that same
 * format to DecodeTextFile and later to EncodeTextFile lets the bytes return in the form they came
 * in. Line ends are the exception: a file that mixes them is written back with its first kind
 * throughout.
 */
#include "util/TextFileFormat.h"

#include <cstring>

namespace qm {
namespace {

bool StartsWithByteOrderMark(std::string_view bytes) {
  return bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark;
}

TFileLineEnd FirstLineEnd(std::string_view bytes) {
  const size_t at = bytes.find_first_of("\r\n");
  if (at == std::string_view::npos || bytes[at] == '\n') return TFileLineEnd::LF;
  return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? TFileLineEnd::CRLF : TFileLineEnd::CR;
}

// Every CR LF, lone CR and lone LF becomes one '\n', in place.
void MakeLineBreaksOneUnit(std::u16string& text) {
  char16_t* const data = text.data();
  const size_t size = text.size();
  size_t to = 0;
  // `to` never passes `from`, so no unit is overwritten before it is read. "a\r\nb" shrinks from 4
  // units to 3.
  for (size_t from = 0; from < size; ++from) {
    const char16_t unit = data[from];
    if (unit == u'\r') {
      data[to++] = u'\n';
      if (from + 1 < size && data[from + 1] == u'\n') ++from;
    } else {
      data[to++] = unit;
    }
  }
  text.resize(to);
}

std::string_view LineEndBytes(TFileLineEnd line_end) {
  switch (line_end) {
    case TFileLineEnd::CRLF:
      return "\r\n";
    case TFileLineEnd::CR:
      return "\r";
    case TFileLineEnd::LF:
      break;
  }
  return "\n";
}

bool IsLineBreak(char16_t unit) {
  return unit == u'\n' || unit == kParagraphSeparator;
}

}  // namespace

std::string NotTextReason(std::string_view start) {
  start = start.substr(0, kTextSniffLength);
  if (const size_t zero = start.find('\0'); zero != std::string_view::npos)
    return "a zero byte at offset " + std::to_string(zero);
  size_t controls = 0;
  for (const char c : start) {
    const auto byte = static_cast<unsigned char>(c);
    // strchr also matches the terminating zero of its set, but zero bytes have already returned
    // above. The unsigned value keeps bytes from 0x80 up, as in UTF-8 or code page letters, from
    // counting as controls.
    if ((byte < 0x20 || byte == 0x7F) && !std::strchr("\t\n\v\f\r\x1B", c)) ++controls;
  }
  // Exactly half still passes as text: 100 controls in 200 bytes do, 101 do not. Empty input gives
  // 0 <= 0 and passes too.
  if (controls * 2 <= start.size()) return {};
  return std::to_string(controls) + " of its first " + std::to_string(start.size()) +
         " bytes are control characters";
}

TTextFileFormat DetectTextFileFormat(std::string_view bytes) {
  TTextFileFormat format;
  format.ByteOrderMark = StartsWithByteOrderMark(bytes);
  if (format.ByteOrderMark) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  // Bytes that merely start like a byte-order mark but are no UTF-8 are the code page's.
  if (!IsValidUtf8(bytes)) {
    format.Encoding = TTextEncoding::CodePage;
    format.ByteOrderMark = false;
  }
  format.LineEnd = FirstLineEnd(bytes);
  return format;
}

std::u16string DecodeTextFile(std::string_view bytes, const TTextFileFormat& format,
                              const TCodePage& code_page) {
  std::u16string text;
  if (format.Encoding == TTextEncoding::Utf8) {
    if (format.ByteOrderMark && StartsWithByteOrderMark(bytes))
      bytes.remove_prefix(kUtf8ByteOrderMark.size());
    text = Utf16FromValidUtf8(bytes);
  } else {
    text = code_page.ToUtf16(bytes);
  }
  MakeLineBreaksOneUnit(text);
  return text;
}

std::string EncodeTextFile(std::u16string_view text, const TTextFileFormat& format,
                           const TCodePage& code_page) {
  const std::string_view line_end = LineEndBytes(format.LineEnd);
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 32 + kUtf8ByteOrderMark.size());
  const bool utf8 = format.Encoding == TTextEncoding::Utf8;
  if (utf8 && format.ByteOrderMark) bytes += kUtf8ByteOrderMark;
  size_t run_start = 0;
  // The extra turn at i == size writes the last run, which has no line break after it. With CRLF,
  // "a\nb" writes "a" and "\r\n" at i = 1, then "b" alone at i = 3.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !IsLineBreak(text[i])) continue;
    const std::u16string_view run = text.substr(run_start, i - run_start);
    if (utf8) {
      AppendUtf8(run, bytes);
    } else {
      code_page.AppendEncoded(run, bytes);
    }
    if (i < text.size()) bytes += line_end;
    run_start = i + 1;
  }
  return bytes;
}

}  // namespace qm
