#include "doc/DocCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "util/Exception.h"

namespace qm {
namespace {

constexpr size_t kWindow = 2047;
constexpr size_t kMinCopy = 3;
constexpr size_t kMaxCopy = 10;
// Room past the piece so that prefix comparisons may load 16 bytes without a bounds check.
constexpr size_t kPadding = 16;

uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Length of the common prefix of a and b, at most `cap` (<= 10). Both may read 16 bytes.
size_t CommonPrefix(const uint8_t* a, const uint8_t* b, size_t cap) {
  if constexpr (std::endian::native == std::endian::little) {
    const uint64_t diff = Load64(a) ^ Load64(b);
    if (diff != 0) return std::min<size_t>(std::countr_zero(diff) / 8, cap);
    size_t n = 8;
    while (n < cap && a[n] == b[n]) ++n;
    return std::min(n, cap);
  } else {
    size_t n = 0;
    while (n < cap && a[n] == b[n]) ++n;
    return n;
  }
}

struct Copy {
  size_t distance = 0;
  size_t length = 0;
};

// Earlier positions of one piece, chained by a hash of the three bytes starting there, oldest
// first, so the first candidate that reaches a length is also the leftmost one.
class PrefixIndex {
 public:
  explicit PrefixIndex(std::string_view piece) : size_(piece.size()) {
    std::memcpy(bytes_.data(), piece.data(), size_);
    std::memset(bytes_.data() + size_, 0, kPadding);
    chain_first_.fill(kNone);
    chain_last_.fill(kNone);
  }

  const uint8_t* bytes() const { return bytes_.data(); }

  // The copy the greedy rule takes at `head`: the longest prefix of the rest, up to `cap`,
  // occurring at a position of the window, the leftmost among equally long ones.
  Copy FindCopy(size_t head, size_t cap) {
    IndexUpTo(head);
    if (cap < kMinCopy) return {};
    const size_t window_start = head > kWindow ? head - kWindow : 0;
    const uint8_t* here = bytes_.data() + head;
    const uint32_t bucket = Hash(here);
    // Positions only ever leave the window, so the chain's start moves for good.
    int16_t q = chain_first_[bucket];
    while (q != kNone && static_cast<size_t>(q) < window_start) q = next_[q];
    chain_first_[bucket] = q;
    if (q == kNone) chain_last_[bucket] = kNone;

    size_t best_length = kMinCopy - 1;
    size_t best_position = 0;
    for (; q != kNone; q = next_[q]) {
      const uint8_t* there = bytes_.data() + q;
      if (there[best_length] != here[best_length]) continue;
      const size_t length = CommonPrefix(there, here, cap);
      if (length > best_length) {
        best_length = length;
        best_position = static_cast<size_t>(q);
        if (length == cap) break;
      }
    }
    if (best_length < kMinCopy) return {};
    return {head - best_position, best_length};
  }

 private:
  static constexpr int kHashBits = 13;
  static constexpr int16_t kNone = -1;

  static uint32_t Hash(const uint8_t* p) {
    const uint32_t key = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
    return (key * 2654435761u) >> (32 - kHashBits);
  }

  // Every position before `head` that has three bytes after it joins its chain.
  void IndexUpTo(size_t head) {
    const size_t end = std::min(head, size_ >= kMinCopy ? size_ - kMinCopy + 1 : 0);
    for (; indexed_ < end; ++indexed_) {
      const auto position = static_cast<int16_t>(indexed_);
      const uint32_t bucket = Hash(bytes_.data() + indexed_);
      next_[indexed_] = kNone;
      if (chain_last_[bucket] == kNone)
        chain_first_[bucket] = position;
      else
        next_[chain_last_[bucket]] = position;
      chain_last_[bucket] = position;
    }
  }

  size_t size_;
  size_t indexed_ = 0;
  std::array<uint8_t, kDocRecordSize + kPadding> bytes_;
  std::array<int16_t, size_t{1} << kHashBits> chain_first_;
  std::array<int16_t, size_t{1} << kHashBits> chain_last_;
  std::array<int16_t, kDocRecordSize> next_;
};

// Writes tokens in their final form: a space waits to pair with the next letter, and escaped
// bytes in a row share one literal run of up to eight.
class TokenWriter {
 public:
  explicit TokenWriter(size_t piece_size) { out_.reserve(piece_size * 2 + 1); }

  void Byte(uint8_t c) {
    if (space_pending_) {
      space_pending_ = false;
      if (c >= 0x40 && c <= 0x7F) return Put(c ^ 0x80);
      Put(' ');
      return Plain(c);
    }
    if (c == ' ') {
      space_pending_ = true;
      return;
    }
    Plain(c);
  }

  void BackReference(size_t distance, size_t length) {
    FlushSpace();
    const size_t w = distance << 3 | (length - kMinCopy);
    Put(static_cast<uint8_t>(0x80 | w >> 8));
    Put(static_cast<uint8_t>(w & 0xFF));
  }

  std::string Finish() {
    FlushSpace();
    return std::move(out_);
  }

 private:
  static constexpr size_t kNoRun = SIZE_MAX;
  static constexpr uint8_t kMaxRun = 8;

  void Plain(uint8_t c) {
    if (c == 0x00 || (c >= 0x09 && c <= 0x7F)) return Put(c);
    if (run_at_ != kNoRun && static_cast<uint8_t>(out_[run_at_]) < kMaxRun) {
      ++out_[run_at_];
    } else {
      run_at_ = out_.size();
      out_.push_back('\x01');
    }
    out_.push_back(static_cast<char>(c));
  }

  void FlushSpace() {
    if (!space_pending_) return;
    space_pending_ = false;
    Put(' ');
  }

  void Put(uint8_t c) {
    run_at_ = kNoRun;
    out_.push_back(static_cast<char>(c));
  }

  std::string out_;
  size_t run_at_ = kNoRun;
  bool space_pending_ = false;
};

constexpr size_t kDecodeSlack = 16;

}  // namespace

std::string CompressRecord(std::string_view piece) {
  if (piece.size() > kDocRecordSize)
    throw Exception("A text record holds at most 4096 bytes, not " + std::to_string(piece.size()));
  const size_t n = piece.size();
  PrefixIndex index(piece);
  TokenWriter writer(n);
  size_t head = 0;
  while (head < n) {
    // The piece's last byte always stands alone.
    const size_t cap = std::min(kMaxCopy, n - 1 - head);
    const Copy copy = index.FindCopy(head, cap);
    if (copy.length != 0) {
      writer.BackReference(copy.distance, copy.length);
      head += copy.length;
    } else {
      writer.Byte(index.bytes()[head]);
      ++head;
    }
  }
  return writer.Finish();
}

bool DecodeRecordInto(std::string_view record, size_t capacity_hint, std::string& out) {
  const size_t start = out.size();
  // No token yields more than five times its own size, so this bounds the output.
  const size_t most = record.size() * 5;
  out.resize(start + std::min(capacity_hint, most) + kDecodeSlack);

  auto in = reinterpret_cast<const uint8_t*>(record.data());
  const uint8_t* const in_end = in + record.size();
  char* o = out.data();
  size_t pos = start;
  size_t limit = out.size() - kDecodeSlack;
  bool damaged = false;

  while (in < in_end) {
    // Every token writes at most kDecodeSlack bytes, so one check per token suffices.
    if (pos > limit) {
      out.resize(std::min(out.size() * 2, start + most + kDecodeSlack));
      o = out.data();
      limit = out.size() - kDecodeSlack;
    }
    const uint8_t c = *in++;
    if (c >= 0x09 && c <= 0x7F) {
      // Plain text usually comes as a stretch of literals: take eight at once when it does.
      if (in_end - in >= 7) {
        const uint64_t v = Load64(in - 1);
        constexpr uint64_t kOnes = 0x0101010101010101u;
        constexpr uint64_t kHigh = 0x8080808080808080u;
        if (((v | (v - kOnes * 0x09)) & kHigh) == 0) {
          std::memcpy(o + pos, &v, 8);
          pos += 8;
          in += 7;
          continue;
        }
      }
      o[pos++] = static_cast<char>(c);
    } else if (c >= 0xC0) {
      o[pos] = ' ';
      o[pos + 1] = static_cast<char>(c ^ 0x80);
      pos += 2;
    } else if (c == 0x00) {
      o[pos++] = ' ';
    } else if (c <= 0x08) {
      if (static_cast<size_t>(in_end - in) < c) {
        damaged = true;
        break;
      }
      std::memcpy(o + pos, in, c);
      in += c;
      pos += c;
    } else {
      if (in == in_end) {
        damaged = true;
        break;
      }
      const unsigned w = unsigned{c} << 8 | *in++;
      const size_t distance = (w & 0x3FFF) >> 3;
      const size_t length = (w & 7) + kMinCopy;
      if (distance == 0 || distance > pos - start) {
        damaged = true;
        break;
      }
      char* dst = o + pos;
      const char* src = dst - distance;
      if (distance >= 8) {
        // The first eight bytes land before the second eight are read: with a distance under
        // 16 the second load sees some of them.
        std::memcpy(dst, src, 8);
        std::memcpy(dst + 8, src + 8, 8);
      } else {
        for (size_t i = 0; i < length; ++i) dst[i] = src[i];
      }
      pos += length;
    }
  }
  out.resize(pos);
  return !damaged;
}

}  // namespace qm
