// zlib's inflate and the whole-record one over any bytes in both forms, agreeing wherever zlib
// reads a whole stream, and over streams made from the input, which must give the input back:
// whole, and from a full flush on as raw data, as zTXT books hold it.
#include <zlib.h>

#include <tuple>

#include "ebook/Inflate.h"
#include "fuzz/FuzzTarget.h"

namespace {

// `text` deflated with a full flush after `flush_at` bytes; `flushed` is where the flush ends.
std::string Deflated(std::string_view text, size_t flush_at, size_t& flushed) {
  z_stream z{};
  QM_FUZZ_CHECK(deflateInit(&z, Z_DEFAULT_COMPRESSION) == Z_OK);
  std::string out(deflateBound(&z, text.size()) + 64, '\0');
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(flush_at);
  QM_FUZZ_CHECK(deflate(&z, Z_FULL_FLUSH) == Z_OK);
  flushed = out.size() - z.avail_out;
  z.avail_in = static_cast<uInt>(text.size() - flush_at);
  QM_FUZZ_CHECK(deflate(&z, Z_FINISH) == Z_STREAM_END);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = qm::fuzz::AsText(data, size);
  for (const qm::TDeflateForm form : {qm::TDeflateForm::Zlib, qm::TDeflateForm::Raw}) {
    std::string out = "kept";
    const qm::TInflated z = qm::InflateAppend(input, form, out);
    QM_FUZZ_CHECK(out.compare(0, 4, "kept") == 0);
    QM_FUZZ_CHECK(z.Unused <= input.size());
    QM_FUZZ_CHECK(z.Sound || !z.Damage.empty());
    std::string whole = "kept";
    const qm::TInflated w = qm::InflateRecord(input, form, whole);
    QM_FUZZ_CHECK(whole.compare(0, 4, "kept") == 0);
    QM_FUZZ_CHECK(w.Sound || !w.Damage.empty());
    if (z.Sound && z.Ended)
      QM_FUZZ_CHECK(w.Sound && w.Ended && w.Unused == z.Unused && whole == out);
  }

  const size_t flush_at = input.empty() ? 0 : static_cast<uint8_t>(input[0]) % (input.size() + 1);
  size_t flushed = 0;
  const std::string stream = Deflated(input, flush_at, flushed);
  std::string whole;
  qm::TInflated z = qm::InflateAppend(stream, qm::TDeflateForm::Zlib, whole, 1);
  QM_FUZZ_CHECK(z.Sound && z.Ended && z.Unused == 0 && whole == input);
  std::string head;
  z = qm::InflateAppend(std::string_view(stream).substr(0, flushed), qm::TDeflateForm::Zlib, head);
  QM_FUZZ_CHECK(z.Sound && !z.Ended && head == input.substr(0, flush_at));
  std::string tail;
  z = qm::InflateAppend(std::string_view(stream).substr(flushed), qm::TDeflateForm::Raw, tail);
  QM_FUZZ_CHECK(z.Sound && z.Ended && z.Unused == 4 && tail == input.substr(flush_at));
  for (const auto& [part, form, ended] :
       {std::tuple{std::string_view(stream), qm::TDeflateForm::Zlib, true},
        std::tuple{std::string_view(stream).substr(0, flushed), qm::TDeflateForm::Zlib, false},
        std::tuple{std::string_view(stream).substr(flushed), qm::TDeflateForm::Raw, true}}) {
    std::string out;
    z = qm::InflateRecord(part, form, out);
    QM_FUZZ_CHECK(z.Sound && z.Ended == ended);
    QM_FUZZ_CHECK(out == (part.data() == stream.data() + flushed ? tail : ended ? whole : head));
  }
  return 0;
}
