#pragma once
// Text as the three parties hold it: the program in Windows-1252 bytes, Wine's registry in
// UTF-16, and the Linux file system in UTF-8.
#include <string>
#include <string_view>

namespace qm {

std::u16string Utf16FromCp1252(std::string_view text);
// A character that Windows-1252 cannot hold becomes '?', as the ANSI registry calls do.
std::string Cp1252FromUtf16(std::u16string_view text);

// Bytes that are not valid UTF-8 are taken as Latin-1, so nothing is dropped.
std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

std::string Utf8FromCp1252(std::string_view text);

// Registry names compare without regard to case.
char16_t FoldCase(char16_t c);
std::u16string FoldCase(std::u16string_view text);

}  // namespace qm
