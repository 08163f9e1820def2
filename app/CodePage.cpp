#include "app/CodePage.h"

#include <array>

namespace qm {
namespace {

// Bytes 0x80 to 0x9F; the rest of the code page is Latin-1. The undefined 0x81, 0x8D, 0x8F,
// 0x90 and 0x9D keep their own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

constexpr std::array<char16_t, 256> MakeDecodeTable() {
  std::array<char16_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    table[byte] =
        (byte >= 0x80 && byte < 0xA0) ? kHighControls[byte - 0x80] : static_cast<char16_t>(byte);
  }
  return table;
}

constexpr std::array<char16_t, 256> kDecode = MakeDecodeTable();

using EncodeTable = std::array<char, 0x10000>;

const EncodeTable& Encoder() {
  static const EncodeTable table = [] {
    EncodeTable result;
    result.fill('?');
    for (int byte = 0; byte < 256; ++byte) result[kDecode[byte]] = static_cast<char>(byte);
    return result;
  }();
  return table;
}

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit < 0xDC00;
}
bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit < 0xE000;
}

}  // namespace

char16_t AnsiToUnicode(unsigned char byte) {
  return kDecode[byte];
}

char UnicodeToAnsi(char16_t unit) {
  return Encoder()[unit];
}

QString AnsiToQString(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char byte : bytes) *out++ = QChar(kDecode[static_cast<unsigned char>(byte)]);
  return text;
}

std::string QStringToAnsi(QStringView text) {
  std::string bytes;
  AppendAnsi(text, bytes);
  return bytes;
}

void AppendAnsi(QStringView text, std::string& bytes) {
  const EncodeTable& encode = Encoder();
  const size_t old_size = bytes.size();
  bytes.resize(old_size + static_cast<size_t>(text.size()));
  char* out = bytes.data() + old_size;
  const char16_t* unit = text.utf16();
  const char16_t* const end = unit + text.size();
  for (; unit != end; ++unit) {
    if (IsHighSurrogate(*unit) && unit + 1 != end && IsLowSurrogate(unit[1])) ++unit;
    *out++ = encode[*unit];
  }
  bytes.resize(static_cast<size_t>(out - bytes.data()));
}

}  // namespace qm
