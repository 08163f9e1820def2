#pragma once
// Inflating the text of the e-book kinds that store it with zlib (eReader, zTXT): zlib's own
// inflate for a stream that runs across records, libdeflate's for a record decoded whole.
#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// A zlib stream with its two-byte header and Adler-32 trailer, or the raw deflate data that
// follows a full flush inside one.
enum class TDeflateForm { Zlib, Raw };

struct TInflated {
  bool Sound = true;   // no damage found in what was given
  bool Ended = false;  // the stream's last block (and a zlib stream's checksum) was read
  size_t Unused = 0;   // input bytes left after the stream's end
  std::string Damage;  // what zlib found wrong, when not Sound
};

// Appends what `in` inflates to, to `out`; `size_hint` is how much text it is expected to give.
// Input that stops before the stream's end is sound but not Ended.
TInflated InflateAppend(std::string_view in, TDeflateForm form, std::string& out,
                        size_t size_hint = 0);

// The same for one record that holds a whole stream, or a part of one that ends at a full
// flush (which is then sound but not Ended), decoded at once: about twice as fast. A zlib
// stream's checksum is checked when it ends here. Damage is named only roughly.
TInflated InflateRecord(std::string_view in, TDeflateForm form, std::string& out,
                        size_t size_hint = 0);

}  // namespace qm
