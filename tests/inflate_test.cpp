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

TEST(Inflate, WholeCutAndDamagedStreams) {
  size_t flushed = 0;
  const std::string stream = Deflated(20, flushed);
  std::string out = "kept:";
  TInflated z = InflateAppend(stream, TDeflateForm::Zlib, out);
  EXPECT_TRUE(z.Sound && z.Ended);
  EXPECT_EQ(z.Unused, 0u);
  EXPECT_EQ(out, "kept:" + kText);

  out.clear();
  z = InflateAppend(stream.substr(0, flushed), TDeflateForm::Zlib, out);
  EXPECT_TRUE(z.Sound);
  EXPECT_FALSE(z.Ended);
  EXPECT_EQ(out, kText.substr(0, 20));

  // The rest inflates on its own, as a zTXT book's later records do; the trailer is left over.
  out.clear();
  z = InflateAppend(std::string_view(stream).substr(flushed), TDeflateForm::Raw, out, 4);
  EXPECT_TRUE(z.Sound && z.Ended);
  EXPECT_EQ(z.Unused, 4u);
  EXPECT_EQ(out, kText.substr(20));

  std::string damaged = stream;
  damaged[0] = '\x01';  // no zlib header
  out.clear();
  z = InflateAppend(damaged, TDeflateForm::Zlib, out);
  EXPECT_FALSE(z.Sound);
  EXPECT_FALSE(z.Damage.empty());
}
