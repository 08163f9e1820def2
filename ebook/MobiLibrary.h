#pragma once
// libmobi, opened at the first Mobipocket book rather than linked: linked, it and the XML and
// ICU libraries it brings cost every start of the converter and the window about 3 ms.
#include <mobi.h>

namespace qm {

struct TMobiLibrary {
  decltype(&::mobi_init) Init;
  decltype(&::mobi_free) Free;
  decltype(&::mobi_load_file) LoadFile;
  decltype(&::mobi_is_encrypted) IsEncrypted;
  decltype(&::mobi_is_hybrid) IsHybrid;
  decltype(&::mobi_parse_kf7) ParseKf7;
  decltype(&::mobi_dump_rawml) DumpRawml;
  decltype(&::mobi_meta_get_title) MetaGetTitle;
};

// Loaded once; raises EInvalidDocFile when the library or one of its functions is missing.
const TMobiLibrary& MobiLibrary();

}  // namespace qm
