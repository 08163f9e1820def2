#pragma once
// What the window needs to know of a file name. A file opens by what its bytes are; a save
// picks the kind by the extension (a file saved back to itself keeps its kind).
#include <QString>
#include <string>
#include <string_view>

// The part of the name from its last full stop ("" when the name has none).
std::string ExtensionOf(std::string_view path);
// True when the two compare equal with a to z taken as A to Z.
bool SameText(std::string_view a, std::string_view b);
// ".TXT" in any case: a name a save writes as plain text; everything else as an e-book.
bool IsTextFileName(std::string_view path);
// ".PDB" or ".PRC" in any case: a file the Install dialog may be given.
bool IsDocFileName(std::string_view path);
// The name without its directory, and the directory without the name.
std::string NameOnly(std::string_view path);
std::string DirectoryOf(std::string_view path);
// `path` as a full path: a relative one is taken from `base_dir`.
std::string FullPath(const std::string& path, const std::string& base_dir);
// One file: the same name, or two names of one existing file (a link, a path through a
// linked folder). Names that differ only in case are two files here.
bool SameFile(const std::string& a, const std::string& b);
// An existing file, not a directory.
bool FileExists(const std::string& path);
// Paths in the system's encoding, as the file dialogs and the status bar show them.
QString PathToQString(const std::string& path);
std::string QStringToPath(const QString& path);
