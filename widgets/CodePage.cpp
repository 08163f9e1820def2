/*
 * Carries names, titles and messages between a book's code page bytes and Qt strings, and words
 * the questions asked before characters are lost. Reading goes through DecodeBytes, which
 * MessageToQString also falls back on. For a typed name, AskNameBytes looks for characters the
 * page lacks, lets the prompter ask about them, and leaves cutting and encoding to NameBytes.
 * Nothing here keeps state: the caller passes the code page each time.
 */
#include "widgets/CodePage.h"

#include <QCoreApplication>

#include "tools/BookmarkNames.h"
#include "widgets/Prompter.h"

namespace qm {
QString DecodeBytes(std::string_view bytes, const TCodePage& code_page) {
  // One UTF-16 unit per byte is the room Decode gets, so it must not write more units than it
  // reads bytes.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  const size_t units = code_page.Decode(bytes, reinterpret_cast<char16_t*>(text.data()));
  // Where two bytes gave one unit, the tail is still uninitialized and has to be cut off.
  text.truncate(static_cast<qsizetype>(units));
  return text;
}

std::string EncodeText(QStringView text, const TCodePage& code_page) {
  return code_page.FromUtf16(Utf16View(text));
}

QString MessageToQString(std::string_view message) {
  // UTF-8 has to be tried first, since the code page decodes any bytes. A lone 0xE9 fails this
  // test and becomes é below.
  if (IsValidUtf8(message))
    return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
  return DecodeBytes(message, TCodePage::Get(kDefaultCodePage));
}

QString CodePageTitle(int number) {
  struct TName {
    int Number;
    const char* Name;
  };
  // The macro only marks the names for translation; the lookup happens on each call, in the
  // language then installed.
  static constexpr TName kNames[] = {{1250, QT_TRANSLATE_NOOP("CodePage", "Central European")},
                                     {1251, QT_TRANSLATE_NOOP("CodePage", "Cyrillic")},
                                     {1252, QT_TRANSLATE_NOOP("CodePage", "Western European")},
                                     {1253, QT_TRANSLATE_NOOP("CodePage", "Greek")},
                                     {1254, QT_TRANSLATE_NOOP("CodePage", "Turkish")},
                                     {1257, QT_TRANSLATE_NOOP("CodePage", "Baltic")},
                                     {932, QT_TRANSLATE_NOOP("CodePage", "Japanese")},
                                     {936, QT_TRANSLATE_NOOP("CodePage", "Chinese Simplified")},
                                     {949, QT_TRANSLATE_NOOP("CodePage", "Korean")},
                                     {950, QT_TRANSLATE_NOOP("CodePage", "Chinese Traditional")}};
  for (const TName& name : kNames) {
    if (name.Number == number)
      return QStringLiteral("%1 (Windows-%2)")
          .arg(QCoreApplication::translate("CodePage", name.Name))
          .arg(number);
  }
  // A number outside the table still gets a title: 874 gives "Windows-874".
  return QStringLiteral("Windows-%1").arg(number);
}

namespace {

QString CharacterAndCode(char32_t first) {
  // A lone surrogate has no glyph of its own.
  const bool surrogate = first >= 0xD800 && first < 0xE000;
  const QString character = surrogate ? QString(QChar(0xFFFD)) : QString::fromUcs4(&first, 1);
  // Pads to four digits but never shortens: 0x41 gives 0041, 0x1F600 stays 1F600. A surrogate
  // keeps its own code here, though U+FFFD is shown for it.
  const QString code =
      QString::number(static_cast<uint>(first), 16).toUpper().rightJustified(4, u'0');
  return QStringLiteral("\"%1\" (U+%2)").arg(character, code);
}

}  // namespace

QString UnencodableNameQuestion(const TUnencodable& unencodable, int code_page) {
  return QCoreApplication::translate(
             "CodePage",
             "The name holds characters that code page %1 cannot hold, the first %2. The book "
             "stores \"?\" for each of them. Use the name anyway?")
      .arg(QString::number(code_page), CharacterAndCode(unencodable.First));
}

QString UnencodableQuestion(const TUnencodable& unencodable, int first_position, int code_page) {
  // English says "1 character" where the plural form would give "1 characters".
  const int n = static_cast<int>(unencodable.Count);
  QString count = QCoreApplication::translate("CodePage", "%n characters", nullptr, n);
  if (n == 1) count = QCoreApplication::translate("CodePage", "1 character");
  return QCoreApplication::translate(
             "CodePage",
             "The text holds %1 that code page %2 cannot hold, the first %3 at position %4. "
             "Saving writes \"?\" for each of them. Save anyway?")
      .arg(count, QString::number(code_page), CharacterAndCode(unencodable.First),
           QString::number(first_position));
}

std::optional<TNameBytes> AskNameBytes(IPrompter& prompter, const QString& name,
                                       const TCodePage& code_page, size_t max_bytes) {
  const std::string utf8 = name.toStdString();
  const TUnencodable unencodable = code_page.FindUnencodableUtf8(utf8);
  // No and Cancel both end without a name; a name that fits the code page is never asked about.
  if (unencodable.Count > 0 && prompter.Confirm(UnencodableNameQuestion(
                                   unencodable, code_page.Number())) != TConfirmAnswer::Yes)
    return std::nullopt;
  return NameBytes(name, code_page, max_bytes);
}

TNameBytes NameBytes(const QString& name, const TCodePage& code_page, size_t max_bytes) {
  // The cut comes before encoding, on whole characters, so a two-byte character is not split at
  // max_bytes.
  const TLimitedName kept = LimitUtf8Name(name.toStdString(), code_page, max_bytes);
  TNameBytes result;
  TUnencodable ignored;
  code_page.FromUtf8(kept.Name, result.Bytes, ignored);
  result.Truncated = kept.Truncated;
  return result;
}

}  // namespace qm
