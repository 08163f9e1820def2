/*
 * Converts between bytes in a given code page and Qt's UTF-16 strings, and words the questions
 * asked before characters are lost. AskNameBytes joins the two for a typed name: it looks for
 * characters the code page lacks, asks the user, cuts the name to its byte limit and only then
 * encodes it.
 */
#include "app/CodePage.h"

#include "app/Prompter.h"
#include "tools/BookmarkNames.h"

namespace qm {
QString DecodeBytes(std::string_view bytes, const TCodePage& code_page) {
  // The buffer has one UTF-16 unit per byte, so Decode must not write more units than that.
  // Double-byte text gives fewer, and the unused tail is cut off.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  const size_t units = code_page.Decode(bytes, reinterpret_cast<char16_t*>(text.data()));
  text.truncate(static_cast<qsizetype>(units));
  return text;
}

std::string EncodeText(QStringView text, const TCodePage& code_page) {
  return code_page.FromUtf16(Utf16View(text));
}

QString MessageToQString(std::string_view message) {
  // The UTF-8 test comes first because text in a code page seldom passes it by chance: a lone byte
  // E9, "é" in Windows-1252, fails and is decoded with the default code page.
  if (IsValidUtf8(message))
    return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
  return DecodeBytes(message, TCodePage::Get(kDefaultCodePage));
}

QString CodePageTitle(int number) {
  struct TName {
    int Number;
    const char* Name;
  };
  static constexpr TName kNames[] = {{1250, "Central European"},
                                     {1251, "Cyrillic"},
                                     {1252, "Western European"},
                                     {1253, "Greek"},
                                     {1254, "Turkish"},
                                     {1257, "Baltic"},
                                     {932, "Japanese"},
                                     {936, "Chinese Simplified"},
                                     {949, "Korean"},
                                     {950, "Chinese Traditional"}};
  for (const TName& name : kNames) {
    if (name.Number == number)
      return QStringLiteral("%1 (Windows-%2)").arg(QLatin1String(name.Name)).arg(number);
  }
  // A number without a name in the table still gets a title, such as "Windows-1255".
  return QStringLiteral("Windows-%1").arg(number);
}

namespace {

QString CharacterAndCode(char32_t first) {
  // A lone surrogate has no glyph of its own.
  const bool surrogate = first >= 0xD800 && first < 0xE000;
  const QString character = surrogate ? QString(QChar(0xFFFD)) : QString::fromUcs4(&first, 1);
  // The code has at least four hex digits: E9 becomes 00E9, while 1F600 keeps its five.
  const QString code =
      QString::number(static_cast<uint>(first), 16).toUpper().rightJustified(4, u'0');
  return QStringLiteral("\"%1\" (U+%2)").arg(character, code);
}

}  // namespace

QString UnencodableNameQuestion(const TUnencodable& unencodable, int code_page) {
  return QStringLiteral(
             "The name holds characters that code page %1 cannot hold, the first %2. The book "
             "stores \"?\" for each of them. Use the name anyway?")
      .arg(QString::number(code_page), CharacterAndCode(unencodable.First));
}

QString UnencodableQuestion(const TUnencodable& unencodable, int first_position, int code_page) {
  const QString count = unencodable.Count == 1
                            ? QStringLiteral("1 character")
                            : QStringLiteral("%1 characters").arg(unencodable.Count);
  return QStringLiteral(
             "The text holds %1 that code page %2 cannot hold, the first %3 at position %4. "
             "Saving writes \"?\" for each of them. Save anyway?")
      .arg(count, QString::number(code_page), CharacterAndCode(unencodable.First),
           QString::number(first_position));
}

std::optional<TNameBytes> AskNameBytes(IPrompter& prompter, const QString& name,
                                       const TCodePage& code_page, size_t max_bytes) {
  const std::string utf8 = name.toStdString();
  const TUnencodable unencodable = code_page.FindUnencodableUtf8(utf8);
  // Only Yes goes on; another answer gives no name. The whole name is searched, so a character
  // that the limit would cut off counts too.
  if (unencodable.Count > 0 && prompter.Confirm(UnencodableNameQuestion(
                                   unencodable, code_page.Number())) != TConfirmAnswer::Yes)
    return std::nullopt;
  const TLimitedName kept = LimitUtf8Name(utf8, code_page, max_bytes);
  TNameBytes result;
  // The loss has been asked about above, so this second count is dropped.
  TUnencodable ignored;
  code_page.FromUtf8(kept.Name, result.Bytes, ignored);
  result.Truncated = kept.Truncated;
  return result;
}

}  // namespace qm
