#pragma once
// Bytes of the Windows-1252 code page and Qt's UTF-16 strings. Decoding is lossless for all 256
// byte values: the five bytes the code page leaves undefined become the C1 controls of the same
// number, and they come back as those bytes. Encoding writes '?' for a character the code page
// cannot hold.
#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace qm {

char16_t AnsiToUnicode(unsigned char byte);
// '?' for a character outside the code page (and for a lone surrogate).
char UnicodeToAnsi(char16_t unit);

QString AnsiToQString(std::string_view bytes);
// A surrogate pair, one character outside the code page, gives one '?'.
std::string QStringToAnsi(QStringView text);
void AppendAnsi(QStringView text, std::string& bytes);

}  // namespace qm
