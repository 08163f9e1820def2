#include "ebook/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace qm {

TInflated InflateAppend(std::string_view in, TDeflateForm form, std::string& out,
                        size_t size_hint) {
  TInflated result;
  z_stream z{};
  if (inflateInit2(&z, form == TDeflateForm::Zlib ? MAX_WBITS : -MAX_WBITS) != Z_OK) {
    result.Sound = false;
    result.Damage = "zlib could not start";
    return result;
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  // Books are far below 4 GiB a record; the cap only keeps the count honest.
  z.avail_in = static_cast<uInt>(std::min<size_t>(in.size(), UINT_MAX));
  const size_t start = out.size();
  size_t step = std::max<size_t>(size_hint, 4 * in.size() + 64);
  for (;;) {
    const size_t have = out.size();
    out.resize(have + step);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + have);
    z.avail_out = static_cast<uInt>(std::min<size_t>(step, UINT_MAX));
    const int status = inflate(&z, Z_NO_FLUSH);
    out.resize(out.size() - z.avail_out);
    if (status == Z_STREAM_END) {
      result.Ended = true;
      result.Unused = z.avail_in;
      break;
    }
    if (status == Z_BUF_ERROR || (status == Z_OK && z.avail_in == 0 && z.avail_out != 0)) {
      // Nothing more to read: the stream goes on past what was given.
      if (z.avail_in == 0) break;
    } else if (status != Z_OK) {
      result.Sound = false;
      result.Damage = z.msg ? z.msg : "zlib error " + std::to_string(status);
      break;
    }
    step = std::max<size_t>(step, out.size() - start);
  }
  inflateEnd(&z);
  return result;
}

}  // namespace qm
