/*
 * Answers questions about file names from their text, by way of the qm helpers, and turns to the
 * disk only to compare or look up files.
 */
#include "app/FileNames.h"

#include <QFile>

#include <filesystem>
#include <system_error>
#include "util/SafeFile.h"

#include "util/Ascii.h"
#include "util/PathNames.h"

std::string ExtensionOf(std::string_view path) {
  // The directory goes first, so its full stops do not count: "/a.b/notes" has no extension.
  const std::string name = NameOnly(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool SameText(std::string_view a, std::string_view b) {
  return qm::SameAsciiText(a, b);
}

bool IsTextFileName(std::string_view path) {
  return SameText(ExtensionOf(path), ".TXT");
}

bool IsDocFileName(std::string_view path) {
  const std::string extension = ExtensionOf(path);
  return SameText(extension, ".PDB") || SameText(extension, ".PRC");
}

std::string NameOnly(std::string_view path) {
  return qm::FileNameOf(path);
}

std::string DirectoryOf(std::string_view path) {
  return qm::FolderOf(path);
}

std::string FullPath(const std::string& path, const std::string& base_dir) {
  if (path.empty() || path.front() == '/' || base_dir.empty()) return path;
  // Normalizing works on the text alone: "../b.txt" from "/home/docs" becomes "/home/b.txt".
  return (std::filesystem::path(base_dir) / path).lexically_normal().string();
}

bool SameFile(const std::string& a, const std::string& b) {
  // Equal names count as one file even when nothing exists there yet.
  return a == b || qm::IsSameFile(a, b);
}

bool FileExists(const std::string& path) {
  // Taking an error code keeps both calls from throwing; a path that cannot be looked up counts as
  // missing.
  std::error_code error;
  return !path.empty() && std::filesystem::exists(path, error) &&
         !std::filesystem::is_directory(path, error);
}

QString PathToQString(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string QStringToPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}
