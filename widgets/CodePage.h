#pragma once
// The widget edge of the code pages: a book's bytes in the code page the caller hands over and
// Qt's UTF-16 strings. Decoding is lossless for any bytes (see util/CodePage.h); encoding writes
// '?' for a character the code page cannot hold, which a save asks about first.
#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>

#include "util/CodePage.h"

class IPrompter;

namespace qm {

// A book's bytes (a name, a title) in its code page, and text for it: '?' for a character the
// code page cannot hold, which the caller asked about first.
QString DecodeBytes(std::string_view bytes, const TCodePage& code_page);
std::string EncodeText(QStringView text, const TCodePage& code_page);

// "Western European (Windows-1252)": how menus and lists name a code page.
QString CodePageTitle(int number);

// An error message: UTF-8 when it is valid UTF-8 (as the paths of this file system are), else
// Windows-1252.
QString MessageToQString(std::string_view message);

inline std::u16string_view Utf16View(QStringView text) {
  return {text.utf16(), static_cast<size_t>(text.size())};
}

// The question before a save that would write '?' for characters the code page cannot hold:
// how many, the first one and its text position.
QString UnencodableQuestion(const TUnencodable& unencodable, int first_position, int code_page);
// The same for a name or title the user typed.
QString UnencodableNameQuestion(const TUnencodable& unencodable, int code_page);

// A name or title as the book stores it: the whole characters of `name` that fit within
// `max_bytes` in the code page. Nothing when it holds characters the code page cannot hold and
// the user did not answer Yes to writing '?' for them.
struct TNameBytes {
  std::string Bytes;
  bool Truncated = false;
};
std::optional<TNameBytes> AskNameBytes(IPrompter& prompter, const QString& name,
                                       const TCodePage& code_page, size_t max_bytes);
// The same without the question: '?' for what the code page cannot hold.
TNameBytes NameBytes(const QString& name, const TCodePage& code_page, size_t max_bytes);

}  // namespace qm
