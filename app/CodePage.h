#pragma once
// The widget edge of the code pages: e-book bytes in the code page of the open book and Qt's
// UTF-16 strings. Decoding is lossless for any bytes (see util/CodePage.h); encoding writes '?'
// for a character the code page cannot hold, which a save asks about first.
#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

#include "util/CodePage.h"

namespace qm {

// The code page of the open book, and of every other text the window holds as bytes (titles,
// the font name, messages). Windows-1252 until set; ECodePageError for a number not supported,
// leaving it as it was.
void SetActiveCodePage(int number);
const TCodePage& ActiveCodePage();

QString AnsiToQString(std::string_view bytes);
// One '?' for each UTF-16 unit the code page cannot hold (two for a surrogate pair), so that
// positions in the text and in its bytes agree.
std::string QStringToAnsi(QStringView text);
void AppendAnsi(QStringView text, std::string& bytes);

// "Western European (Windows-1252)": how menus and lists name a code page.
QString CodePageTitle(int number);

// An error message: UTF-8 when it is valid UTF-8 (as the paths of this file system are), else
// bytes of the code page, as a book's name may be.
QString MessageToQString(std::string_view message);

inline std::u16string_view Utf16View(QStringView text) {
  return {text.utf16(), static_cast<size_t>(text.size())};
}

// The question before a save that would write '?' for characters the code page cannot hold:
// how many, the first one and its text position.
QString UnencodableQuestion(const TUnencodable& unencodable, int first_position, int code_page);

}  // namespace qm
