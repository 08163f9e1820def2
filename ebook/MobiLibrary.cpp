#include "ebook/MobiLibrary.h"

#include <dlfcn.h>

#include <string>

#include "ebook/DocFile.h"

namespace qm {
namespace {

// The name the build linked against, so the package's dependency and the file opened agree.
constexpr char kLibraryFile[] = QM_LIBMOBI_SONAME;

struct TLoaded {
  TMobiLibrary library{};
  std::string error;  // empty once every function is found
};

template <typename TFunction>
void Resolve(void* handle, const char* name, TFunction& function, std::string& error) {
  function = reinterpret_cast<TFunction>(dlsym(handle, name));
  if (!function && error.empty()) error = std::string("it has no function ") + name;
}

TLoaded Load() {
  TLoaded loaded;
  // Never closed: the functions stay in use until the program ends.
  void* handle = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    loaded.error = why ? why : "it cannot be loaded";
    return loaded;
  }
  TMobiLibrary& l = loaded.library;
  std::string& e = loaded.error;
  Resolve(handle, "mobi_init", l.Init, e);
  Resolve(handle, "mobi_free", l.Free, e);
  Resolve(handle, "mobi_load_file", l.LoadFile, e);
  Resolve(handle, "mobi_is_encrypted", l.IsEncrypted, e);
  Resolve(handle, "mobi_is_hybrid", l.IsHybrid, e);
  Resolve(handle, "mobi_parse_kf7", l.ParseKf7, e);
  Resolve(handle, "mobi_dump_rawml", l.DumpRawml, e);
  Resolve(handle, "mobi_meta_get_title", l.MetaGetTitle, e);
  return loaded;
}

}  // namespace

const TMobiLibrary& MobiLibrary() {
  static const TLoaded loaded = Load();
  if (!loaded.error.empty())
    throw EInvalidDocFile(std::string("Mobipocket books are read with libmobi (") + kLibraryFile +
                          "), which is not usable here: " + loaded.error);
  return loaded.library;
}

}  // namespace qm
