/*
 * Reads and edits Wine's text registry files while leaving the lines it does not change as they
 * were. TRegistryDocument keeps the file as a list of lines, with an index of sections and values
 * that refers to them by line number. An edit changes the lines and then rebuilds the index, so
 * pointers into the index do not outlive it. TRegKey works from a file name and a key path: reads
 * parse the file afresh, and writes first refuse while Wine runs, then load, change and replace
 * the whole file.
 */
#include "desktop/WineRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "desktop/WineServer.h"
#include "desktop/WineText.h"
#include "util/Ascii.h"
#include "util/PathNames.h"
#include "util/SafeFile.h"

namespace qm {

namespace {

constexpr std::string_view kSignature = "WINE REGISTRY Version 2";
constexpr char16_t kSeparator = u'\\';

// The stored lines keep their CR, so that a file with CR LF line ends is written back unchanged;
// parsing looks at them through this function.
std::string_view WithoutCR(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

void SkipBlanks(std::string_view text, size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
}

// Reads Wine's escaped text from `pos` up to the unescaped `end`, leaving `pos` after it.
// Nothing when `end` never comes.
std::optional<std::u16string> ParseEscaped(std::string_view text, size_t& pos, char end) {
  std::u16string out;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == end) {
      ++pos;
      return out;
    }
    if (c != '\\') {
      // Raw bytes: UTF-8 where valid, else Latin-1.
      size_t stop = pos;
      while (stop < text.size() && text[stop] != end && text[stop] != '\\') ++stop;
      // The run is converted in one piece, because converting byte by byte would break up UTF-8
      // sequences.
      out += Utf16FromUtf8(text.substr(pos, stop - pos));
      pos = stop;
      continue;
    }
    // A backslash with nothing after it leaves the text unfinished, which is reported like a
    // missing delimiter.
    if (++pos == text.size()) break;
    const char e = text[pos++];
    switch (e) {
      case 'a':
        out.push_back(7);
        break;
      case 'b':
        out.push_back(8);
        break;
      case 'e':
        out.push_back(0x1B);
        break;
      case 'f':
        out.push_back(0x0C);
        break;
      case 'n':
        out.push_back(0x0A);
        break;
      case 'r':
        out.push_back(0x0D);
        break;
      case 't':
        out.push_back(0x09);
        break;
      case 'v':
        out.push_back(0x0B);
        break;
      // Takes at most four digits, so "\\x00e9a" is U+00E9 followed by "a". Without a digit the
      // escape stands for the letter x.
      case 'x': {
        unsigned value = 0;
        int digits = 0;
        while (digits < 4 && pos < text.size() && HexDigit(text[pos]) >= 0) {
          value = value * 16 + static_cast<unsigned>(HexDigit(text[pos++]));
          ++digits;
        }
        out.push_back(digits ? static_cast<char16_t>(value) : u'x');
        break;
      }
      default:
        // Up to three octal digits: "\\101" is (1 * 8 + 0) * 8 + 1 = 65, the letter A, and a
        // fourth digit would be ordinary text.
        if (e >= '0' && e <= '7') {
          unsigned value = static_cast<unsigned>(e - '0');
          for (int digits = 1;
               digits < 3 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7'; ++digits)
            value = value * 8 + static_cast<unsigned>(text[pos++] - '0');
          out.push_back(static_cast<char16_t>(value));
        } else {
          // An escaped backslash, quote or bracket stands for itself, which undoes what Escaped
          // does to delimiters.
          out += Utf16FromUtf8(std::string_view(&e, 1));
        }
    }
  }
  return std::nullopt;
}

// Wine's own escaping: controls by name or in octal, everything past ASCII as \x, and a
// backslash before '\\' and the two delimiters.
std::string Escaped(std::u16string_view text, const char delimiters[2]) {
  // Indexed by the control's code: position 7 holds the "a" of "\\a", position 27 the "e" of
  // "\\e". A dot marks a control without a letter, which is written in octal.
  static constexpr char kNamed[33] = ".......abtnvfr.............e....";
  std::string out;
  char buffer[8];
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c > 127) {
      // Four digits are the most the reader takes, so a hex digit that follows in the text is not
      // drawn into the escape.
      std::snprintf(buffer, sizeof buffer, "\\x%04x", static_cast<unsigned>(c));
      out += buffer;
    } else if (c < 32) {
      // A short octal escape would swallow an octal digit after it. Code 1 before the character
      // "2" is written "\\0012"; as "\\12" it would be read back as a line feed.
      const bool octal_follows = i + 1 < text.size() && text[i + 1] >= u'0' && text[i + 1] <= u'7';
      if (kNamed[c] != '.')
        std::snprintf(buffer, sizeof buffer, "\\%c", kNamed[c]);
      else
        std::snprintf(buffer, sizeof buffer, octal_follows ? "\\%03o" : "\\%o",
                      static_cast<unsigned>(c));
      out += buffer;
    } else {
      const char ascii = static_cast<char>(c);
      if (ascii == '\\' || ascii == delimiters[0] || ascii == delimiters[1]) out.push_back('\\');
      out.push_back(ascii);
    }
  }
  return out;
}

// The path with empty names dropped: "\\A\\\\B\\" is "A\\B".
std::u16string NormalPath(std::u16string_view path) {
  std::u16string out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t stop = path.find(kSeparator, start);
    if (stop == std::u16string_view::npos) stop = path.size();
    if (stop > start) {
      if (!out.empty()) out.push_back(kSeparator);
      out.append(path.substr(start, stop - start));
    }
    start = stop + 1;
  }
  return out;
}

std::u16string NormalPath(std::string_view cp1252_path) {
  return NormalPath(Utf16FromCp1252(cp1252_path));
}

// Both paths must already be folded and normal. The separator test keeps "a\\bc" from counting as
// below "a\\b". An empty key matches just an empty path here, so callers deal with the root
// themselves.
bool IsAtOrBelow(const std::u16string& folded_path, const std::u16string& folded_key) {
  return folded_path.size() >= folded_key.size() &&
         folded_path.compare(0, folded_key.size(), folded_key) == 0 &&
         (folded_path.size() == folded_key.size() || folded_path[folded_key.size()] == kSeparator);
}

std::string LittleEndianUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

// An odd byte at the end is dropped.
std::u16string Utf16OfLittleEndian(std::string_view bytes) {
  std::u16string out;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                        static_cast<unsigned char>(bytes[i + 1]) << 8));
  return out;
}

// "hex:" data from `pos`, continued over lines that end in a backslash. Wine reads these
// lines as one value; `extra_lines` counts the continuation lines used.
std::optional<std::string> ParseHexData(const std::vector<std::string>& lines, size_t line_index,
                                        size_t pos, size_t& extra_lines) {
  std::string bytes;
  std::string_view text = WithoutCR(lines[line_index]);
  extra_lines = 0;
  for (;;) {
    while (pos < text.size() && HexDigit(text[pos]) >= 0) {
      unsigned value = 0;
      int digits = 0;
      while (pos < text.size() && HexDigit(text[pos]) >= 0) {
        value = value * 16 + static_cast<unsigned>(HexDigit(text[pos++]));
        // Three digits in a row are no byte, and the whole value is refused rather than guessed
        // at.
        if (++digits > 2) return std::nullopt;
      }
      bytes.push_back(static_cast<char>(value));
      SkipBlanks(text, pos);
      if (pos < text.size() && text[pos] == ',') ++pos;
      SkipBlanks(text, pos);
    }
    // Reached at once for "hex:" with nothing after it, which is a valid value of no bytes.
    if (pos == text.size()) return bytes;
    // The one thing allowed after the bytes is a backslash, and it needs a line to continue on.
    if (text[pos] != '\\' || line_index + extra_lines + 1 >= lines.size()) return std::nullopt;
    ++extra_lines;
    text = WithoutCR(lines[line_index + extra_lines]);
    pos = 0;
    SkipBlanks(text, pos);
    // Continued onto a blank line is as damaged as continued past the end: a key written after
    // such a value, a blank line first, must not make it readable.
    if (pos == text.size()) return std::nullopt;
  }
}

// One value as read from the file. ExtraLines counts the continuation lines after the first, which
// is 0 unless hex data was broken over several lines.
struct TParsedValue {
  std::u16string Name;
  TRegValue Value;
  size_t ExtraLines = 0;
};

// The line must not be empty, as its first character is read unchecked; Index makes sure of that.
// A line starting with "@" is the key's default value and gets an empty name. Nothing is returned
// for a form that is not understood.
std::optional<TParsedValue> ParseValue(const std::vector<std::string>& lines, size_t index) {
  const std::string_view line = WithoutCR(lines[index]);
  TParsedValue parsed;
  size_t pos = 1;
  if (line[0] == '"') {
    auto name = ParseEscaped(line, pos, '"');
    if (!name) return std::nullopt;
    parsed.Name = std::move(*name);
  } else if (line[0] != '@') {
    return std::nullopt;
  }
  SkipBlanks(line, pos);
  if (pos == line.size() || line[pos] != '=') return std::nullopt;
  ++pos;
  SkipBlanks(line, pos);
  const std::string_view data = line.substr(pos);

  uint32_t type = kRegSz;
  size_t text_start = 0;
  if (StartsWith(data, "\"")) {
    text_start = 1;
  } else if (StartsWith(data, "str:\"")) {
    text_start = 5;
  } else if (StartsWith(data, "str(") || StartsWith(data, "hex(")) {
    const size_t close = data.find("):");
    // A close at 4 means there is no digit between the parentheses.
    if (close == std::string_view::npos || close == 4) return std::nullopt;
    type = 0;
    for (size_t i = 4; i < close; ++i) {
      // The size test comes before the multiplication: a type above 0x0FFFFFFF has no room for
      // another hex digit in 32 bits.
      if (HexDigit(data[i]) < 0 || type > 0x0FFFFFFF) return std::nullopt;
      type = type * 16 + static_cast<uint32_t>(HexDigit(data[i]));
    }
    if (data[0] == 's') {
      if (close + 2 >= data.size() || data[close + 2] != '"') return std::nullopt;
      text_start = close + 3;
    } else {
      // ParseHexData counts from the start of the line, whereas close counts from the start of the
      // data. In "a"=hex(2):41 the data starts at 4 and close is 5, so the bytes start at 4 + 5 +
      // 2 = 11.
      auto bytes = ParseHexData(lines, index, pos + close + 2, parsed.ExtraLines);
      if (!bytes) return std::nullopt;
      parsed.Value = {type, std::move(*bytes)};
      return parsed;
    }
  } else if (StartsWith(data, "hex:")) {
    auto bytes = ParseHexData(lines, index, pos + 4, parsed.ExtraLines);
    if (!bytes) return std::nullopt;
    parsed.Value = {kRegBinary, std::move(*bytes)};
    return parsed;
  } else if (StartsWith(data, "dword:")) {
    const std::string_view digits = data.substr(6);
    // Eight digits fill the 32 bits; fewer are read as a smaller number, so "dword:1" is 1.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t number = 0;
    for (const char c : digits) {
      if (HexDigit(c) < 0) return std::nullopt;
      number = number * 16 + static_cast<uint32_t>(HexDigit(c));
    }
    parsed.Value = DwordValue(number);
    return parsed;
  } else {
    return std::nullopt;
  }

  size_t text_pos = pos + text_start;
  auto text = ParseEscaped(line, text_pos, '"');
  if (!text) return std::nullopt;
  // The data of a string includes its terminating zero, which the file leaves out. ValueLines
  // takes it off again when writing.
  text->push_back(0);
  parsed.Value = {type, LittleEndianUtf16(*text)};
  return parsed;
}

// Wine's dump of one value, with its line breaks in long hex data.
std::vector<std::string> ValueLines(std::u16string_view name, const TRegValue& value) {
  std::string line = name.empty() ? "@=" : "\"" + Escaped(name, "\"\"") + "\"=";
  const std::string& data = value.Data;
  // The quoted form implies a terminating zero and whole 16-bit units. String data without them
  // goes out as hex with its type number, so that reading it back gives the same bytes.
  const bool terminated_text = data.size() >= 2 && data.size() % 2 == 0 &&
                               data[data.size() - 1] == 0 && data[data.size() - 2] == 0;
  char buffer[24];
  if ((value.Type == kRegSz || value.Type == kRegExpandSz || value.Type == kRegMultiSz) &&
      terminated_text) {
    if (value.Type != kRegSz) {
      std::snprintf(buffer, sizeof buffer, "str(%x):", value.Type);
      line += buffer;
    }
    const std::u16string text = Utf16OfLittleEndian(data);
    // Takes off just the last zero. Zeros inside, as in a multi-string, stay and are written as
    // octal escapes.
    line += "\"" + Escaped(std::u16string_view(text).substr(0, text.size() - 1), "\"\"") + "\"";
    return {line};
  }
  // A dword of another length cannot be shown as one number and falls through to the hex form.
  if (value.Type == kRegDword && data.size() == 4) {
    uint32_t number = 0;
    for (int i = 3; i >= 0; --i) number = number << 8 | static_cast<unsigned char>(data[i]);
    std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
    return {line + buffer};
  }
  if (value.Type == kRegBinary) {
    line += "hex:";
  } else {
    std::snprintf(buffer, sizeof buffer, "hex(%x):", value.Type);
    line += buffer;
  }
  std::vector<std::string> lines;
  // Counts the line's characters, the name included, to decide where to break it. After the eight
  // characters of "a"=hex: each byte with its comma adds 3, so the break comes after 23 bytes (8 +
  // 69 = 77). Later lines start with two blanks and break after 25 (2 + 75 = 77).
  size_t count = line.size();
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%02x", static_cast<unsigned char>(data[i]));
    line += buffer;
    count += 2;
    // The last byte gets neither comma nor backslash: a backslash there would join the next line
    // of the file to this value.
    if (i + 1 < data.size()) {
      line.push_back(',');
      if (++count > 76) {
        line.push_back('\\');
        lines.push_back(std::move(line));
        line = "  ";
        count = 2;
      }
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

// Wine's two stamps: seconds since 1970 on the header, the FILETIME on "#time=".
std::string FileTimeText(std::time_t now) {
  // A FILETIME counts units of 100 nanoseconds from the start of 1601, hence the offset in seconds
  // and the factor of ten million. For 0 the line is "#time=19db1ded53e8000"; the lower half is
  // padded to eight digits, as its leading zeros count.
  const uint64_t ticks = (static_cast<uint64_t>(now) + 11644473600ULL) * 10000000ULL;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "#time=%x%08x", static_cast<unsigned>(ticks >> 32),
                static_cast<unsigned>(ticks & 0xFFFFFFFFu));
  return buffer;
}

// Separators come out doubled and brackets escaped: Software\Palm at time 100 gives
// [Software\\Palm] 100.
std::string HeaderLine(const std::u16string& path, std::time_t now) {
  std::string line(1, '[');
  line.append(Escaped(path, "[]")).append("] ").append(std::to_string(static_cast<long long>(now)));
  return line;
}

}  // namespace

TRegValue StringValue(std::u16string_view text) {
  std::u16string terminated(text);
  terminated.push_back(0);
  return {kRegSz, LittleEndianUtf16(terminated)};
}

// Stores the lowest byte first whatever the host's byte order: 0x52454164 becomes 64 41 45 52.
TRegValue DwordValue(uint32_t number) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(number >> (8 * i));
  return {kRegDword, bytes};
}

// Accepts data with or without a terminating zero and removes one at most. Other types,
// multi-strings among them, give nothing.
std::optional<std::u16string> TextOf(const TRegValue& value) {
  if (value.Type != kRegSz && value.Type != kRegExpandSz) return std::nullopt;
  std::u16string text = Utf16OfLittleEndian(value.Data);
  if (!text.empty() && text.back() == 0) text.pop_back();
  return text;
}

// ---- TRegistryDocument ----

TRegistryDocument TRegistryDocument::Parse(std::string text) {
  TRegistryDocument doc;
  size_t start = 0;
  while (start < text.size()) {
    size_t stop = text.find('\n', start);
    if (stop == std::string::npos) {
      doc.lines_.push_back(text.substr(start));
      // Remembered so that Text can give back a file without a final newline exactly as it was.
      doc.final_newline_ = false;
      break;
    }
    doc.lines_.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  // The first line has to be the signature and nothing else, apart from a CR. Refusing here keeps
  // some other file from being edited and written back as a registry.
  if (doc.lines_.empty() || WithoutCR(doc.lines_[0]) != kSignature)
    throw ERegistryError("Not a Wine registry file");
  doc.Index();
  return doc;
}

std::string TRegistryDocument::Text() const {
  std::string text;
  for (size_t i = 0; i < lines_.size(); ++i) {
    text += lines_[i];
    if (i + 1 < lines_.size() || final_newline_) text.push_back('\n');
  }
  return text;
}

// Rebuilds sections_ from lines_, so every TSection or TValueEntry pointer taken earlier is
// invalid afterwards. A section runs from its header up to the next readable header, or to the end
// of the file. Repeated sections stay separate entries in file order, which FindEntry relies on.
void TRegistryDocument::Index() {
  sections_.clear();
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = WithoutCR(lines_[i]);
    if (line.empty()) continue;
    if (line[0] == '[') {
      size_t pos = 1;
      auto path = ParseEscaped(line, pos, ']');
      if (!path) continue;
      if (!sections_.empty()) sections_.back().EndLine = i;
      TSection section;
      section.FoldedPath = FoldCase(NormalPath(*path));
      section.HeaderLine = i;
      // The position of the closing bracket; Stamp keeps the header up to it and replaces the
      // rest.
      section.HeaderEnd = pos - 1;
      sections_.push_back(std::move(section));
    } else if (!sections_.empty() && (line[0] == '"' || line[0] == '@')) {
      auto parsed = ParseValue(lines_, i);
      // A value that cannot be read is left out of the index, but its line stays and is written
      // back as it was.
      if (!parsed) continue;
      sections_.back().Values.push_back(
          {FoldCase(parsed->Name), std::move(parsed->Value), i, 1 + parsed->ExtraLines});
      // Steps over the continuation lines, which belong to this value and are no entries of their
      // own.
      i += parsed->ExtraLines;
    }
  }
  if (!sections_.empty()) sections_.back().EndLine = lines_.size();
}

// A key also exists when just a key below it has a section: [A\\B] alone makes both A and A\B
// exist. The root exists in any parsed file.
bool TRegistryDocument::KeyExists(std::string_view path) const {
  const std::u16string folded = FoldCase(NormalPath(path));
  if (folded.empty()) return true;
  return std::any_of(sections_.begin(), sections_.end(), [&](const TSection& section) {
    return IsAtOrBelow(section.FoldedPath, folded);
  });
}

const TRegistryDocument::TValueEntry* TRegistryDocument::FindEntry(
    const std::u16string& folded_path, const std::u16string& folded_name,
    const TSection** owner) const {
  // Wine merges repeated sections and values: the last one read counts.
  const TValueEntry* found = nullptr;
  // Goes through all sections without stopping at a match, since a later one overrides it. Both
  // names must come in folded, and the results point into sections_, so they hold until the next
  // Index.
  for (const TSection& section : sections_) {
    if (section.FoldedPath != folded_path) continue;
    for (const TValueEntry& entry : section.Values) {
      if (entry.FoldedName != folded_name) continue;
      found = &entry;
      if (owner) *owner = &section;
    }
  }
  return found;
}

std::optional<TRegValue> TRegistryDocument::FindValue(std::string_view path,
                                                      std::string_view name) const {
  const TValueEntry* entry =
      FindEntry(FoldCase(NormalPath(path)), FoldCase(Utf16FromCp1252(name)), nullptr);
  if (!entry) return std::nullopt;
  return entry->Value;
}

// Changes lines_ and leaves the index as it is; the caller has to run Index before it looks for
// the new section. A blank line is put in front unless the file already ends in one.
void TRegistryDocument::AppendSection(const std::u16string& path, std::time_t now) {
  if (!lines_.empty() && !WithoutCR(lines_.back()).empty()) lines_.emplace_back();
  lines_.push_back(HeaderLine(path, now));
  lines_.push_back(FileTimeText(now));
  final_newline_ = true;
}

// Rewrites lines in place without adding or removing any, so the line numbers in the index stay
// right. A section without a "#time=" line does not get one.
void TRegistryDocument::Stamp(const TSection& section, std::time_t now) {
  std::string& header = lines_[section.HeaderLine];
  header =
      header.substr(0, section.HeaderEnd + 1) + " " + std::to_string(static_cast<long long>(now));
  for (size_t i = section.HeaderLine + 1; i < section.EndLine && StartsWith(lines_[i], "#"); ++i)
    if (StartsWith(lines_[i], "#time=")) lines_[i] = FileTimeText(now);
}

void TRegistryDocument::CreateKey(std::string_view path, std::time_t now) {
  // An existing key is left alone, time stamps included, even if it exists just through a subkey.
  if (KeyExists(path)) return;
  AppendSection(NormalPath(path), now);
  Index();
}

// Replaces the value where it stands, or else adds it behind the values of the key's last section,
// creating that section if there is none. Both ways stamp the section and rebuild the index.
void TRegistryDocument::SetValue(std::string_view path, std::u16string_view name,
                                 const TRegValue& value, std::time_t now) {
  const std::u16string folded_path = FoldCase(NormalPath(path));
  const TSection* owner = nullptr;
  if (const TValueEntry* entry = FindEntry(folded_path, FoldCase(name), &owner)) {
    // The name keeps the spelling the file already has.
    const std::u16string stored_name = [&] {
      size_t pos = 1;
      const std::string_view line = WithoutCR(lines_[entry->FirstLine]);
      return line[0] == '"' ? ParseEscaped(line, pos, '"').value_or(std::u16string(name))
                            : std::u16string();
    }();
    const std::vector<std::string> replacement = ValueLines(stored_name, value);
    const size_t first = entry->FirstLine;
    const size_t count = entry->LineCount;
    // Has to come before the lines are exchanged: the new value may take more or fewer lines, and
    // the section's line numbers fit the old ones.
    Stamp(*owner, now);
    lines_.erase(lines_.begin() + static_cast<ptrdiff_t>(first),
                 lines_.begin() + static_cast<ptrdiff_t>(first + count));
    lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(first), replacement.begin(),
                  replacement.end());
    Index();
    return;
  }

  // Of repeated sections the last one counts, as in FindEntry, so a value added there is not
  // overridden by a later section. It is a function because the search must be repeated once Index
  // has rebuilt sections_.
  auto last_section = [&]() -> const TSection* {
    const TSection* found = nullptr;
    for (const TSection& section : sections_)
      if (section.FoldedPath == folded_path) found = &section;
    return found;
  };
  const TSection* section = last_section();
  if (!section) {
    AppendSection(NormalPath(path), now);
    Index();
    section = last_section();
  }
  size_t at = section->HeaderLine + 1;
  if (!section->Values.empty()) {
    const TValueEntry& last = section->Values.back();
    // Goes past the continuation lines too, so that the new value does not land inside broken hex
    // data.
    at = last.FirstLine + last.LineCount;
  } else {
    while (at < section->EndLine && StartsWith(lines_[at], "#")) ++at;
  }
  Stamp(*section, now);
  const std::vector<std::string> added = ValueLines(name, value);
  lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(at), added.begin(), added.end());
  // True when the new lines are now the last: with 10 lines and one added at 10, 11 - 1 is 10. The
  // file then ends in a newline even if it did not before.
  if (at == lines_.size() - added.size()) final_newline_ = true;
  Index();
}

// Removes the key's sections and those of all keys below it. False means nothing matched and the
// document is unchanged.
bool TRegistryDocument::DeleteTree(std::string_view path, std::time_t now) {
  const std::u16string normal = NormalPath(path);
  const std::u16string folded = FoldCase(normal);
  // An empty path is the root, which is not deleted.
  if (folded.empty()) return false;
  std::vector<const TSection*> doomed;
  for (const TSection& section : sections_)
    if (IsAtOrBelow(section.FoldedPath, folded)) doomed.push_back(&section);
  if (doomed.empty()) return false;

  const size_t parent_end = normal.rfind(kSeparator);
  const std::u16string parent =
      parent_end == std::u16string::npos ? std::u16string() : normal.substr(0, parent_end);
  const std::string parent_cp1252 = Cp1252FromUtf16(parent);
  // Copied now, as the pointers in doomed are worthless once Index has run.
  const size_t first_header = doomed.front()->HeaderLine;
  // Goes from the last section to the first, so that the line numbers of those still to be erased
  // stay right.
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
    lines_.erase(lines_.begin() + static_cast<ptrdiff_t>((*it)->HeaderLine),
                 lines_.begin() + static_cast<ptrdiff_t>((*it)->EndLine));
  // A section in the middle takes the blank line after it along; the last one, the one before.
  size_t first_line = first_header;
  // The deleted tree stood at the end. Blank lines left there are trimmed, but the first line, the
  // signature, is kept.
  if (first_line == lines_.size()) {
    while (first_line > 1 && WithoutCR(lines_[first_line - 1]).empty()) --first_line;
    lines_.resize(first_line);
    final_newline_ = true;
  }
  Index();

  // Deleting a subkey never deletes its parent, though the parent may have had no section.
  if (!parent.empty() && !KeyExists(parent_cp1252)) {
    if (first_line == lines_.size()) {
      AppendSection(parent, now);
    } else {
      // Goes where the deleted tree began, with a blank line to set it off from the section that
      // follows. Deleting A\B when A had no section of its own leaves an [A] here.
      const std::string section[] = {HeaderLine(parent, now), FileTimeText(now), ""};
      lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(first_line), std::begin(section),
                    std::end(section));
    }
    Index();
  }
  return true;
}

// ---- TRegKey ----

namespace {

// An unreadable file and one that is no registry look the same to the callers: both give nothing.
std::optional<TRegistryDocument> TryLoad(const std::string& file) {
  try {
    return TRegistryDocument::Parse(ReadFileBytes(file));
  } catch (const Exception&) {
    return std::nullopt;
  }
}

// A running wineserver holds this registry in memory and would overwrite the file on its next
// save, so nothing is written while one runs for the file's prefix.
void RefuseWhileWineRuns(const std::string& registry_file) {
  // The registry file lies directly in the prefix, so its folder is the prefix to ask about.
  if (WineServerRunning(FolderOrCurrent(registry_file))) throw EWineRunning();
}

// Loads, changes and writes back, or raises ERegistryError with `failure` and changes nothing.
template <typename Change>
void ChangeFile(const std::string& file, const std::string& failure, Change change) {
  std::optional<TRegistryDocument> doc = TryLoad(file);
  if (!doc) throw ERegistryError(failure);
  // Works on the copy in memory; the file is replaced after the change is complete.
  change(*doc);
  try {
    WriteFileAtomically(file, doc->Text());
  } catch (const EInOutError&) {
    throw ERegistryError(failure);
  }
}

}  // namespace

// Does not look at the file. A missing one shows when a key below is opened, which then gives
// nothing.
TRegKey TRegKey::Root(std::string registry_file) {
  return TRegKey(std::move(registry_file), "");
}

std::string TRegKey::Below(std::string_view subkey) const {
  if (path_.empty()) return std::string(subkey);
  return path_ + "\\" + std::string(subkey);
}

// A closed key, an unreadable file and a missing key all give nothing. The new key carries its own
// file name and full path, so callers may close this one and go on using it.
std::optional<TRegKey> TRegKey::OpenExisting(std::string_view subkey) const {
  if (!open_) return std::nullopt;
  const std::optional<TRegistryDocument> doc = TryLoad(file_);
  const std::string path = Below(subkey);
  if (!doc || !doc->KeyExists(path)) return std::nullopt;
  return TRegKey(file_, path);
}

TRegKey TRegKey::OpenOrCreate(std::string_view subkey) const {
  const std::string path = Below(subkey);
  const std::string failure = "Failed to create key " + std::string(subkey);
  if (!open_) throw ERegistryError(failure);
  // Comes before the look at the file, so a running Wine is reported even when the key already
  // exists and nothing would be written.
  RefuseWhileWineRuns(file_);
  const std::optional<TRegistryDocument> doc = TryLoad(file_);
  // If the file could not be loaded, ChangeFile tries once more and turns that failure into the
  // exception.
  if (!doc || !doc->KeyExists(path))
    ChangeFile(file_, failure,
               [&](TRegistryDocument& d) { d.CreateKey(path, std::time(nullptr)); });
  return TRegKey(file_, path);
}

std::optional<TRegValue> TRegKey::ReadValue(std::string_view name) const {
  if (!open_) return std::nullopt;
  const std::optional<TRegistryDocument> doc = TryLoad(file_);
  if (!doc) return std::nullopt;
  return doc->FindValue(path_, name);
}

// Gives the whole text or false, with the buffer untouched; text that is too long is not cut. The
// size includes the terminating zero, so 31 bytes fit into 32 and 32 do not.
bool TRegKey::ReadString(std::string_view name, char* buffer, size_t size) const {
  const std::optional<TRegValue> value = ReadValue(name);
  if (!value) return false;
  const std::optional<std::u16string> text = TextOf(*value);
  if (!text) return false;
  const std::string ansi = Cp1252FromUtf16(*text);
  if (ansi.size() + 1 > size) return false;
  std::memcpy(buffer, ansi.data(), ansi.size());
  buffer[ansi.size()] = '\0';
  return true;
}

// The name is Windows-1252 text. A closed key is reported before Wine is asked about, and a file
// that cannot be loaded or written raises the same message naming the value.
void TRegKey::WriteValue(std::string_view name, const TRegValue& value) {
  const std::string failure = "Failed to set data for '" + std::string(name) + "'";
  if (!open_) throw ERegistryError(failure);
  RefuseWhileWineRuns(file_);
  ChangeFile(file_, failure, [&](TRegistryDocument& doc) {
    doc.SetValue(path_, Utf16FromCp1252(name), value, std::time(nullptr));
  });
}

void TRegKey::WriteString(std::string_view name, std::string_view cp1252_text) {
  WriteValue(name, StringValue(Utf16FromCp1252(cp1252_text)));
}

void TRegKey::WriteDword(std::string_view name, uint32_t number) {
  WriteValue(name, DwordValue(number));
}

// A closed key, an unreadable file, a missing key and a failed write all return false; a running
// Wine raises an exception instead. ChangeFile is not used because nothing should be written when
// there was nothing to delete.
bool TRegKey::DeleteKeyTree(std::string_view subkey) const {
  if (!open_) return false;
  RefuseWhileWineRuns(file_);
  std::optional<TRegistryDocument> doc = TryLoad(file_);
  if (!doc || !doc->DeleteTree(Below(subkey), std::time(nullptr))) return false;
  try {
    WriteFileAtomically(file_, doc->Text());
  } catch (const EInOutError&) {
    return false;
  }
  return true;
}

}  // namespace qm
