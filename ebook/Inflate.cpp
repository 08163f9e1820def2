#include "ebook/Inflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <memory>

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

namespace {

// Ends deflate data that stops at a full flush, so that a decoder of whole streams takes it:
// a final block of fixed codes that holds nothing but its end code.
constexpr char kFinalEmptyBlock[] = {0x03, 0x00};

struct TDecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One for each thread: a decompressor keeps state while it works.
libdeflate_decompressor* Decompressor() {
  thread_local const std::unique_ptr<libdeflate_decompressor, TDecompressorFree> decompressor(
      libdeflate_alloc_decompressor());
  return decompressor.get();
}

// Deflate with a 32 KiB window at most, no preset dictionary, and the header's check sum.
bool ZlibHeaderSound(std::string_view in) {
  if (in.size() < 2) return false;
  const unsigned cmf = static_cast<uint8_t>(in[0]);
  const unsigned flg = static_cast<uint8_t>(in[1]);
  return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (cmf << 8 | flg) % 31 == 0 && (flg & 0x20) == 0;
}

uint32_t U32BE(std::string_view bytes) {
  uint32_t value = 0;
  for (const char c : bytes.substr(0, 4)) value = value << 8 | static_cast<uint8_t>(c);
  return value;
}

TInflated Unsound(std::string damage) {
  TInflated result;
  result.Sound = false;
  result.Damage = std::move(damage);
  return result;
}

}  // namespace

TInflated InflateRecord(std::string_view in, TDeflateForm form, std::string& out,
                        size_t size_hint) {
  std::string_view body = in;
  if (form == TDeflateForm::Zlib) {
    if (!ZlibHeaderSound(in)) return Unsound("the zlib header is damaged");
    body.remove_prefix(2);
  }
  libdeflate_decompressor* decompressor = Decompressor();
  if (!decompressor) return Unsound("out of memory");
  thread_local std::string data;
  data.assign(body);
  data.append(kFinalEmptyBlock, sizeof kFinalEmptyBlock);
  const size_t start = out.size();
  // What the caller expects, when it says, so that no more is cleared than is written.
  size_t room = size_hint > 0 ? size_hint : 4 * body.size() + 64;
  size_t used = 0, got = 0;
  for (;;) {
    out.resize(start + room);
    const libdeflate_result status = libdeflate_deflate_decompress_ex(
        decompressor, data.data(), data.size(), out.data() + start, room, &used, &got);
    if (status == LIBDEFLATE_INSUFFICIENT_SPACE) {
      room *= 2;
      continue;
    }
    out.resize(start + (status == LIBDEFLATE_SUCCESS ? got : 0));
    if (status != LIBDEFLATE_SUCCESS) return Unsound("the deflate data is damaged");
    break;
  }
  TInflated result;
  // A stream that ends in the record leaves the block added after it unread.
  result.Ended = used <= body.size();
  if (!result.Ended) return result;
  result.Unused = body.size() - used;
  if (form == TDeflateForm::Zlib) {
    if (result.Unused < 4) return Unsound("the zlib stream's check sum is cut short");
    const uint32_t sum = libdeflate_adler32(1, out.data() + start, got);
    if (U32BE(body.substr(used)) != sum) return Unsound("the zlib stream's check sum is wrong");
    result.Unused -= 4;
  }
  return result;
}

}  // namespace qm
