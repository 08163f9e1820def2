#include "app/CodePage.h"

#include <atomic>

namespace qm {
namespace {

std::atomic<const TCodePage*>& Active() {
  static std::atomic<const TCodePage*> active{&TCodePage::Get(kDefaultCodePage)};
  return active;
}

}  // namespace

void SetActiveCodePage(int number) {
  Active().store(&TCodePage::Get(number));
}

const TCodePage& ActiveCodePage() {
  return *Active().load();
}

QString AnsiToQString(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  const size_t units = ActiveCodePage().Decode(bytes, reinterpret_cast<char16_t*>(text.data()));
  text.truncate(static_cast<qsizetype>(units));
  return text;
}

QString MessageToQString(std::string_view message) {
  if (IsValidUtf8(message))
    return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
  return AnsiToQString(message);
}

std::string QStringToAnsi(QStringView text) {
  std::string bytes;
  AppendAnsi(text, bytes);
  return bytes;
}

void AppendAnsi(QStringView text, std::string& bytes) {
  ActiveCodePage().AppendEncoded(Utf16View(text), bytes, TCodePage::kQuestionMarkPerUnit);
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
  return QStringLiteral("Windows-%1").arg(number);
}

QString UnencodableQuestion(const TUnencodable& unencodable, int first_position, int code_page) {
  const char32_t first = unencodable.First;
  // A lone surrogate has no glyph of its own.
  const bool surrogate = first >= 0xD800 && first < 0xE000;
  const QString character = surrogate ? QString(QChar(0xFFFD)) : QString::fromUcs4(&first, 1);
  const QString code =
      QString::number(static_cast<uint>(first), 16).toUpper().rightJustified(4, u'0');
  const QString count = unencodable.Count == 1
                            ? QStringLiteral("1 character")
                            : QStringLiteral("%1 characters").arg(unencodable.Count);
  return QStringLiteral(
             "The text holds %1 that code page %2 cannot hold, the first \"%3\" (U+%4) at "
             "position %5. Saving writes \"?\" for each of them. Save anyway?")
      .arg(count, QString::number(code_page), character, code, QString::number(first_position));
}

}  // namespace qm
