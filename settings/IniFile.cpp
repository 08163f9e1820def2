/*
 * Reads and edits ini files held as a list of lines, each with its own line ending, so that
 * whatever is not edited is saved byte for byte. Lookups scan the lines afresh: FindSection gives
 * a span, FindKey a line within it, and the typed readers convert the cleaned value or return the
 * fallback. Writers all end in WriteString, which checks names and value before it changes a line.
 * Changes stay in memory until SaveTo.
 */
#include "settings/IniFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "util/Ascii.h"
#include "util/SafeFile.h"

namespace qm {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Returns a view into the text passed in, so it lives no longer than that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsQuote(char c) {
  return c == '"' || c == '\'';
}

bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

// The name of a "[Section]" line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  // A missing ']' is tolerated: "[Fonts" and "[ Fonts ] x" both name "Fonts".
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  return Trim(line.substr(0, line.find(']')));
}

// `key` is a view into the parsed line and goes stale when that line is changed.
struct TKeyLine {
  std::string_view key;
  size_t value_start;  // just past the '='
};

// A "key=value" line; comments, blank lines and stray text are none.
std::optional<TKeyLine> ParseKeyLine(std::string_view line) {
  // The trimmed copy only decides what kind of line this is. The '=' is sought in the untrimmed
  // line, so value_start can index it directly: "  Size = 12" gives key "Size" and value_start 8.
  const std::string_view head = Trim(line);
  if (head.empty() || head.front() == ';' || head.front() == '[') return std::nullopt;
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return TKeyLine{Trim(line.substr(0, eq)), eq + 1};
}

// Whether `text` is [sign] digits [point digits] [e [sign] digits], at least one mantissa
// digit, with `point` the locale's decimal separator.
bool HasFloatShape(std::string_view text, std::string_view point) {
  // `i` moves through the text as parts are recognised; digits() takes as many digits as it finds
  // and returns how many.
  size_t i = 0;
  auto digits = [&] {
    const size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t mantissa = digits();
  if (!point.empty() && text.substr(i, point.size()) == point) {
    i += point.size();
    mantissa += digits();
  }
  // Digits may stand on either side of the point, so "5." and ".5" pass and "." does not.
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  // Leftover text fails the test: "1,234.5" is refused with either separator.
  return i == text.size();
}

// Whether a value must be quoted to read back unchanged.
bool NeedsQuotes(std::string_view value) {
  // CleanIniValue strips outer blanks and one matching pair of quotes, so values that would lose
  // something this way need a pair of their own. An empty value has nothing to lose.
  if (value.empty()) return false;
  if (IsBlank(value.front()) || IsBlank(value.back())) return true;
  return value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back();
}

// A name must match itself when read back: no blanks around it, no line break, nothing that
// would end it early or make its line read as something else.
void CheckName(std::string_view name, std::string_view what, std::string_view forbidden,
               std::string_view forbidden_first) {
  // The test for an empty name must come first, as front() below needs a character.
  if (name.empty() || Trim(name) != name || HasLineBreak(name) ||
      name.find_first_of(forbidden) != std::string_view::npos ||
      forbidden_first.find(name.front()) != std::string_view::npos)
    throw EIniFileError("Invalid ini file " + std::string(what) + " name \"" + std::string(name) +
                        "\"");
}

}  // namespace

// Blanks go before the quotes, so blanks inside the quotes survive. Only one pair is removed,
// which undoes what WriteString adds, and the length limit applies to the text without it.
std::string CleanIniValue(std::string_view raw) {
  std::string_view v = Trim(raw);
  if (v.size() >= 2 && IsQuote(v.front()) && v.front() == v.back()) v = v.substr(1, v.size() - 2);
  return std::string(v.substr(0, kIniMaxValueLength));
}

// Takes decimal, "$1F" or "0x1F", each with an optional sign after leading blanks. Trailing text
// of any sort, even a blank, makes the result empty rather than a partial number.
std::optional<int32_t> ParseIniInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::string_view rest = text.substr(i);

  uint64_t magnitude = 0;
  bool hex = false;
  size_t start = 0;
  if (!rest.empty() && rest.front() == '$') {
    hex = true;
    start = 1;
  } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    hex = true;
    start = 2;
  }
  // A sign or prefix without digits is no number.
  if (start == rest.size()) return std::nullopt;
  for (size_t k = start; k < rest.size(); ++k) {
    const int d = hex ? HexDigit(rest[k]) : (rest[k] >= '0' && rest[k] <= '9' ? rest[k] - '0' : -1);
    if (d < 0) return std::nullopt;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(d);
    // Tested after each digit, so the 64-bit magnitude cannot overflow however long the text is.
    if (magnitude > 0xFFFFFFFFull) return std::nullopt;
  }
  if (hex) {
    // Hexadecimal spells the 32-bit pattern: "$80000005" is the system window colour.
    const uint32_t pattern = static_cast<uint32_t>(magnitude);
    // Negation is done unsigned, where it wraps by definition: "-$1" becomes 0xFFFFFFFF, which is
    // -1.
    return static_cast<int32_t>(negative ? 0u - pattern : pattern);
  }
  const int64_t value =
      negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  // Decimal must fit the signed range: "-2147483648" is taken and "2147483648" refused, though
  // "$80000000" passes above as a bit pattern.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string FormatLocaleFloat(double value) {
  if (value == 0) value = 0;  // no "-0"
  char buffer[64];
  // snprintf uses the decimal separator of the current locale, which ParseIniFloat therefore has
  // to accept.
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

// Tries '.', ',' and the locale's separator in turn and rewrites the first that fits to '.'. "3,5"
// fails with '.', fits with ',' and is read as 3.5.
std::optional<double> ParseIniFloat(std::string_view text) {
  std::string number(Trim(text));
  const char* locale_point = std::localeconv()->decimal_point;
  bool shaped = false;
  for (const std::string_view point : {std::string_view("."), std::string_view(","),
                                       std::string_view(locale_point ? locale_point : ".")}) {
    if (!HasFloatShape(number, point)) continue;
    if (const size_t at = number.find(point); at != std::string::npos)
      number.replace(at, point.size(), ".");
    shaped = true;
    break;
  }
  if (!shaped) return std::nullopt;
  // from_chars reads the "C" locale's form whatever the user's locale, and takes no '+'.
  const char* begin = number.data() + (number.front() == '+' ? 1 : 0);
  const char* end = number.data() + number.size();
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // Numbers beyond the range of a double, such as "1e999", have the right shape but are refused
  // here.
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Splits so that joining text and ending of all lines gives the input again. "a\r\nb" becomes "a"
// with CR LF and "b" with no ending; a final line break adds no empty line.
TIniFile::TIniFile(std::string_view bytes) {
  // A lone CR ends a line as LF and CR LF do: kept inside a line, it would hide a "[Section"
  // line from the writer, which would then add the section again behind it.
  while (!bytes.empty()) {
    const size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      lines_.push_back({std::string(bytes), ""});
      break;
    }
    const size_t ending = bytes.substr(end, 2) == "\r\n" ? 2 : 1;
    lines_.push_back({std::string(bytes.substr(0, end)), std::string(bytes.substr(end, ending))});
    bytes.remove_prefix(end + ending);
  }
}

// A file that does not exist gives an empty document to fill. Any other failure gives nothing, so
// that the caller does not take an unreadable file for an empty one and save over it.
std::optional<TIniFile> TIniFile::LoadForUpdate(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return TIniFile();
    return std::nullopt;
  }
  try {
    return TIniFile(ReadFileBytes(path));
  } catch (const EInOutError&) {
    return std::nullopt;
  }
}

// Missing and unreadable files both look empty here, which suits reading with fallbacks; before
// saving, LoadForUpdate tells them apart.
TIniFile TIniFile::Load(const std::string& path) {
  try {
    return TIniFile(ReadFileBytes(path));
  } catch (const EInOutError&) {
    return TIniFile();
  }
}

void TIniFile::SaveTo(const std::string& path) const {
  WriteFileAtomically(path, Bytes());
}

std::string TIniFile::Bytes() const {
  std::string out;
  for (const TLine& line : lines_) out += line.text + line.ending;
  return out;
}

// The span runs from the header line up to, but not including, the next header or the end of the
// lines. The first matching section wins; a later one of the same name is not looked at.
std::optional<TIniFile::TSpan> TIniFile::FindSection(std::string_view section) const {
  const std::string_view wanted = Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i].text);
    if (!name || !SameAsciiText(*name, wanted)) continue;
    size_t end = i + 1;
    while (end < lines_.size() && !SectionName(lines_[end].text)) ++end;
    return TSpan{i, end};
  }
  return std::nullopt;
}

// The first matching key wins, for reading and writing alike.
std::optional<size_t> TIniFile::FindKey(const TSpan& span, std::string_view key) const {
  const std::string_view wanted = Trim(key);
  for (size_t i = span.header + 1; i < span.end; ++i) {
    const auto parsed = ParseKeyLine(lines_[i].text);
    if (parsed && SameAsciiText(parsed->key, wanted)) return i;
  }
  return std::nullopt;
}

bool TIniFile::HasSection(std::string_view section) const {
  return FindSection(section).has_value();
}

std::optional<std::string> TIniFile::Find(std::string_view section, std::string_view key) const {
  const auto span = FindSection(section);
  if (!span) return std::nullopt;
  const auto at = FindKey(*span, key);
  if (!at) return std::nullopt;
  const std::string_view text = lines_[*at].text;
  // FindKey returns only lines that parse, so the second parse cannot come back empty.
  return CleanIniValue(text.substr(ParseKeyLine(text)->value_start));
}

// The fallback stands in for a missing key only; a key with nothing after '=' gives an empty
// string.
std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 const std::string& fallback) const {
  return Find(section, key).value_or(fallback);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                              int32_t fallback) const {
  const auto text = Find(section, key);
  if (!text) return fallback;
  return ParseIniInteger(*text).value_or(fallback);
}

// Goes by number: "0" is false, "2" is true, and a word such as "yes" gives the fallback.
bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key, double fallback) const {
  const auto text = Find(section, key);
  if (!text) return fallback;
  return ParseIniFloat(*text).value_or(fallback);
}

// Takes the first ending found, so added lines match the file's own style.
std::string TIniFile::NewLineEnding() const {
  for (const TLine& line : lines_)
    if (!line.ending.empty()) return line.ending;
  return "\n";
}

// Replaces the value of an existing key, else adds the key to its section, else adds the section
// at the end.
void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  CheckName(section, "section", "]", "");
  CheckName(key, "key", "=", ";[");
  // A line break would end the line early and let the rest pose as keys of its own.
  if (HasLineBreak(value))
    throw EIniFileError("The value of \"" + std::string(key) + "\" holds a line break");
  std::string stored(value);
  if (NeedsQuotes(value)) stored.insert(0, 1, '"').push_back('"');

  const std::string ending = NewLineEnding();
  if (const auto span = FindSection(section)) {
    if (const auto at = FindKey(*span, key)) {
      std::string& text = lines_[*at].text;
      // Keeps everything up to the '=' and replaces the rest, blanks included: "Size = 12" set to
      // 14 becomes "Size =14".
      text.replace(ParseKeyLine(text)->value_start, std::string::npos, stored);
      return;
    }
    // The new key goes behind the section's last key line, or behind the header if there is none,
    // so blank lines and comments that close the section stay below it.
    size_t after = span->header;
    for (size_t i = span->header + 1; i < span->end; ++i)
      if (ParseKeyLine(lines_[i].text)) after = i;
    // A last line without an ending would otherwise run together with the new one.
    if (lines_[after].ending.empty()) lines_[after].ending = ending;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after) + 1,
                  TLine{std::string(key) + "=" + stored, ending});
    return;
  }
  if (!lines_.empty()) {
    if (lines_.back().ending.empty()) lines_.back().ending = ending;
    // Sets the new section off with an empty line unless the file already ends in a blank one.
    if (!Trim(lines_.back().text).empty()) lines_.push_back({"", ending});
  }
  std::string header(1, '[');
  header.append(section).push_back(']');
  lines_.push_back({header, ending});
  lines_.push_back({std::string(key) + "=" + stored, ending});
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

// Written as a number because ReadBool reads through ReadInteger.
void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, FormatLocaleFloat(value));
}

}  // namespace qm
