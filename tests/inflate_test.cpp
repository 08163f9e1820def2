// zlib's inflate as the eReader and zTXT readers use it: a whole stream, one cut short, one
// damaged, and the raw data after a full flush.
#include "ebook/Inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace qm;

namespace {

const std::string kText =
    "In the beginning God created the heaven and the earth. And the earth was without form.";

// kText as one zlib stream with a full flush after `flush_at` bytes, and where the flush ends.
std::string Deflated(size_t flush_at, size_t& flushed) {
  z_stream z{};
  deflateInit(&z, 9);
  std::string out(1024, '\0');
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(kText.data()));
  z.avail_in = static_cast<uInt>(flush_at);
  deflate(&z, Z_FULL_FLUSH);
  flushed = out.size() - z.avail_out;
  z.avail_in = static_cast<uInt>(kText.size() - flush_at);
  deflate(&z, Z_FINISH);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

}  // namespace

// zlib's stream decoder and the whole-record one read the same streams the same way.
TEST(Inflate, WholeCutAndDamagedStreams) {
  using TInflate = TInflated (*)(std::string_view, TDeflateForm, std::string&, size_t);
  for (const TInflate inflate : {&InflateAppend, &InflateRecord}) {
    SCOPED_TRACE(inflate == &InflateAppend ? "zlib" : "whole record");
    size_t flushed = 0;
    const std::string stream = Deflated(20, flushed);
    std::string out = "kept:";
    TInflated z = inflate(stream, TDeflateForm::Zlib, out, 0);
    EXPECT_TRUE(z.Sound && z.Ended);
    EXPECT_EQ(z.Unused, 0u);
    EXPECT_EQ(out, "kept:" + kText);

    out.clear();
    z = inflate(stream.substr(0, flushed), TDeflateForm::Zlib, out, 0);
    EXPECT_TRUE(z.Sound);
    EXPECT_FALSE(z.Ended);
    EXPECT_EQ(out, kText.substr(0, 20));

    // The rest inflates on its own, as a zTXT book's later records do; the trailer is left
    // over. A buffer too small to start with grows.
    out.clear();
    z = inflate(std::string_view(stream).substr(flushed), TDeflateForm::Raw, out, 4);
    EXPECT_TRUE(z.Sound && z.Ended);
    EXPECT_EQ(z.Unused, 4u);
    EXPECT_EQ(out, kText.substr(20));

    std::string damaged = stream;
    damaged[0] = '\x01';  // no zlib header
    out.clear();
    EXPECT_FALSE(inflate(damaged, TDeflateForm::Zlib, out, 0).Sound);
    damaged = stream;
    damaged.back() = static_cast<char>(damaged.back() ^ 1);  // the check sum
    EXPECT_FALSE(inflate(damaged, TDeflateForm::Zlib, out, 0).Sound);
    damaged = stream;
    damaged.resize(damaged.size() - 2);  // the check sum cut short
    z = inflate(damaged, TDeflateForm::Zlib, out, 0);
    EXPECT_FALSE(z.Sound && z.Ended);
  }
}
