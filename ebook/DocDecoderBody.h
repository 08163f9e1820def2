// The PalmDOC record decoder, included once by DocDecoderPortable.cpp and once by
// DocDecoderWide.cpp. Each sets first QM_DECODER_NAMESPACE, the namespace the decoder is
// defined in; QM_DECODER_TARGET, the attribute its functions are compiled with; and
// QM_DECODER_WIDE, 1 where that attribute allows AVX2. The attribute marks the decoder's own
// functions alone, so that nothing the two builds share, such as the standard library's inline
// functions, is ever compiled for a processor the program may not run on.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "ebook/DocDecoders.h"

namespace qm::QM_DECODER_NAMESPACE {
namespace {

// The decoder takes the input 64 bytes at a time: which of them begin a token follows from
// masks of their classes, so the tokens of a block are found without walking them one by one.
constexpr size_t kBlock = 64;
constexpr uint64_t kEvenBits = 0x5555555555555555u;
// The most a block writes past its output position: five bytes for each of the 65 bytes it may
// read (a copy at its last byte takes one more), and the 16 every token's move writes.
constexpr size_t kDecodeSlack = 5 * (kBlock + 1) + 16;

// The bytes a single-byte token stands for, padded to the 16 bytes every token's move copies.
using TExpansion = std::array<uint8_t, 16>;
constexpr std::array<TExpansion, 256> kExpansion = [] {
  std::array<TExpansion, 256> table{};
  for (unsigned c = 0; c < 256; ++c) {
    table[c][0] = c >= 0xC0 || c == 0x00 ? ' ' : static_cast<uint8_t>(c);
    table[c][1] = static_cast<uint8_t>(c ^ 0x80);
  }
  return table;
}();

// What a token beginning at each of a block's 64 bytes would be, worked out for all of them at
// once so that the walk over the tokens that do begin there has little left to do.
struct TBlockPlan {
  alignas(32) std::array<uint8_t, kBlock> length;     // the bytes it yields
  alignas(32) std::array<uint16_t, kBlock> distance;  // a copy's distance; 0 for other tokens
  uint64_t leads = 0;                                 // first bytes of copies, 0x80 to 0xBF
  uint64_t runs = 0;                                  // counts of literal runs, 0x01 to 0x08
  uint64_t near = 0;    // copies less than 16 bytes back, which would overlap their own move
  uint64_t starts = 0;  // the tokens the block decodes, one bit at each one's first byte
  size_t used = 0;      // the bytes they take, unless a copy proves to reach too far back
};

// Reads the 65 bytes at `in`.
QM_DECODER_TARGET void ClassifyBlock(const uint8_t* in, TBlockPlan& plan) {
#if QM_DECODER_WIDE
  plan.leads = plan.runs = plan.near = 0;
  const __m256i one = _mm256_set1_epi8(1);
  for (size_t k = 0; k < kBlock; k += 32) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + k));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + k + 1));
    const __m256i lead = _mm256_cmpgt_epi8(_mm256_set1_epi8(-64), c);
    const __m256i pair = _mm256_cmpeq_epi8(_mm256_max_epu8(c, _mm256_set1_epi8(-64)), c);
    const __m256i copy_length = _mm256_add_epi8(_mm256_and_si256(next, _mm256_set1_epi8(7)),
                                                _mm256_set1_epi8(static_cast<char>(kDocMinCopy)));
    const __m256i other_length = _mm256_sub_epi8(one, pair);
    _mm256_store_si256(reinterpret_cast<__m256i*>(&plan.length[k]),
                       _mm256_blendv_epi8(other_length, copy_length, lead));

    // Each half's bytes widened to 16-bit lanes, so that a copy's two bytes meet in one lane
    // without the 128-bit lanes of an unpack in the way.
    for (size_t h = 0; h < 32; h += 16) {
      const __m256i c16 =
          _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k + h)));
      const __m256i next16 =
          _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k + h + 1)));
      const __m256i w = _mm256_or_si256(_mm256_slli_epi16(c16, 8), next16);
      const __m256i distance = _mm256_and_si256(_mm256_srli_epi16(w, 3), _mm256_set1_epi16(0x7FF));
      const __m256i lead16 = _mm256_cmpeq_epi16(_mm256_and_si256(c16, _mm256_set1_epi16(0xC0)),
                                                _mm256_set1_epi16(0x80));
      _mm256_store_si256(reinterpret_cast<__m256i*>(&plan.distance[k + h]),
                         _mm256_and_si256(distance, lead16));
    }

    const __m256i less = _mm256_sub_epi8(c, one);
    const __m256i run = _mm256_cmpeq_epi8(_mm256_min_epu8(less, _mm256_set1_epi8(7)), less);
    const __m256i near =
        _mm256_and_si256(_mm256_cmpeq_epi8(c, _mm256_set1_epi8(-128)),
                         _mm256_cmpeq_epi8(_mm256_min_epu8(next, _mm256_set1_epi8(0x7F)), next));
    plan.leads |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(lead))} << k;
    plan.runs |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(run))} << k;
    plan.near |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(near))} << k;
  }
#elif defined(__SSE2__)
  plan.leads = plan.runs = plan.near = 0;
  const __m128i one = _mm_set1_epi8(1);
  for (size_t k = 0; k < kBlock; k += 16) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k + 1));
    // As signed bytes 0x80 to 0xBF are the ones below -64.
    const __m128i lead = _mm_cmplt_epi8(c, _mm_set1_epi8(-64));
    const __m128i pair = _mm_cmpeq_epi8(_mm_max_epu8(c, _mm_set1_epi8(-64)), c);
    const __m128i copy_length = _mm_add_epi8(_mm_and_si128(next, _mm_set1_epi8(7)),
                                             _mm_set1_epi8(static_cast<char>(kDocMinCopy)));
    const __m128i other_length = _mm_sub_epi8(one, pair);  // 2 for a space pair, else 1
    _mm_store_si128(
        reinterpret_cast<__m128i*>(&plan.length[k]),
        _mm_or_si128(_mm_and_si128(lead, copy_length), _mm_andnot_si128(lead, other_length)));

    // A copy's two bytes as a 16-bit lane; its distance is bits 3 to 13.
    const __m128i mask = _mm_set1_epi16(0x7FF);
    const __m128i low = _mm_and_si128(_mm_srli_epi16(_mm_unpacklo_epi8(next, c), 3), mask);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(_mm_unpackhi_epi8(next, c), 3), mask);
    _mm_store_si128(reinterpret_cast<__m128i*>(&plan.distance[k]),
                    _mm_and_si128(low, _mm_unpacklo_epi8(lead, lead)));
    _mm_store_si128(reinterpret_cast<__m128i*>(&plan.distance[k + 8]),
                    _mm_and_si128(high, _mm_unpackhi_epi8(lead, lead)));

    const __m128i less = _mm_sub_epi8(c, one);
    const __m128i run = _mm_cmpeq_epi8(_mm_min_epu8(less, _mm_set1_epi8(7)), less);
    const __m128i near =
        _mm_and_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8(-128)),
                      _mm_cmpeq_epi8(_mm_min_epu8(next, _mm_set1_epi8(0x7F)), next));
    plan.leads |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(lead))} << k;
    plan.runs |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(run))} << k;
    plan.near |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(near))} << k;
  }
#else
  plan.leads = plan.runs = plan.near = 0;
  for (size_t k = 0; k < kBlock; ++k) {
    const unsigned c = in[k];
    const unsigned w = c << 8 | in[k + 1];
    const bool lead = (c & 0xC0) == 0x80;
    plan.length[k] = static_cast<uint8_t>(lead ? (w & 7) + kDocMinCopy : 1 + (c >= 0xC0));
    plan.distance[k] = static_cast<uint16_t>(lead ? (w & 0x3FFF) >> 3 : 0);
    plan.leads |= uint64_t{lead} << k;
    plan.runs |= uint64_t{c - 1 < 8} << k;
    plan.near |= uint64_t{lead && (w & 0x3FFF) >> 3 < 16} << k;
  }
#endif
}

// The leads that begin a token, byte 0 beginning one and no literal run among the tokens: a
// lead's next byte belongs to it whatever its value, so in a row of leads every other one
// begins a token, counting from the row's first.
QM_DECODER_TARGET uint64_t LeadsBeginningTokens(uint64_t leads) {
  const uint64_t row_starts = leads & ~(leads << 1);
  // Adding a row's first bit carries through the row and clears it: this clears the rows that
  // start on odd bits.
  const uint64_t odd_rows = leads & ~(leads + (row_starts & ~kEvenBits));
  return leads & ((odd_rows & ~kEvenBits) | (~odd_rows & kEvenBits));
}

// `first` when `take` is not zero, else `second`. The choice goes at random from token to token,
// and a compiler given a plain condition makes it a branch, which the predictor then misses.
QM_DECODER_TARGET inline const char* ChooseWithoutBranch(size_t take, const char* first,
                                                         const char* second) {
#if defined(__GNUC__) && defined(__x86_64__)
  asm("test %[take], %[take]\n\tcmovnz %[first], %[second]"
      : [second] "+r"(second)
      : [take] "r"(take), [first] "r"(first)
      : "cc");
  return second;
#else
  const uintptr_t mask = uintptr_t{0} - (take != 0);
  const auto a = reinterpret_cast<uintptr_t>(first);
  const auto b = reinterpret_cast<uintptr_t>(second);
  return reinterpret_cast<const char*>(b ^ ((a ^ b) & mask));
#endif
}

// Plans the tokens that begin within the first `n` (1 to 64) bytes at `in`, which has 65 bytes
// that may be read. With `more` the record goes on past the block (`n` is 64), and a copy may
// take byte 64 as its second. The plan stops before a token that needs the careful way (a
// literal run, a copy cut short by the record's end, a copy less than 16 bytes back).
QM_DECODER_TARGET void PlanBlock(const uint8_t* in, size_t n, bool more, TBlockPlan& plan) {
  ClassifyBlock(in, plan);
  const uint64_t in_block = n == kBlock ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
  const uint64_t lead_starts = LeadsBeginningTokens(plan.leads);
  plan.starts = ~(lead_starts << 1) & in_block;
  const uint64_t cut = more ? 0 : lead_starts & (uint64_t{1} << (n - 1));
  const uint64_t stops = plan.starts & (plan.runs | plan.near | cut);
  plan.used = n + (more ? lead_starts >> 63 : 0);
  if (stops != 0) {
    plan.used = static_cast<unsigned>(std::countr_zero(stops));
    plan.starts &= (stops & (0 - stops)) - 1;
  }
}

// Decodes the tokens of a plan for the bytes at `in`, appending to the `made` bytes of the
// record's output, and returns the bytes used: fewer than planned when a copy reaches before
// the record's output, which the careful way then reports.
QM_DECODER_TARGET size_t DecodeBlock(const TBlockPlan& plan, const uint8_t* in, char* record_out,
                                     size_t& made) {
  // Counting from the record's first byte of output makes the reach of a copy the count itself.
  size_t m = made;
  size_t used = plan.used;
  for (uint64_t starts = plan.starts; starts != 0; starts &= starts - 1) {
    const unsigned at = static_cast<unsigned>(std::countr_zero(starts));
    const size_t distance = plan.distance[at];
    if (distance > m) {
      used = at;
      break;
    }
    // A copy reads from the output, any other token from its expansion. The table is never
    // written, so its load waits for no store. Sixteen bytes move whatever the length; the next
    // token overwrites the rest.
    std::memcpy(record_out + m,
                ChooseWithoutBranch(distance, record_out + m - distance,
                                    reinterpret_cast<const char*>(kExpansion[in[at]].data())),
                16);
    m += plan.length[at];
  }
  made = m;
  return used;
}

// Where decoding stands; `in` is null once the record proved damaged.
struct TDecodeState {
  const uint8_t* in;
  size_t pos;
};

// One token of any kind, every byte checked; it writes only the bytes it stands for, and with
// kMake false none at all.
template <bool kMake>
QM_DECODER_TARGET TDecodeState CarefulStep(TDecodeState s, const uint8_t* in_end, char* out,
                                           size_t start) {
  const uint8_t c = *s.in++;
  if (c >= 0x09 && c <= 0x7F) {
    if constexpr (kMake) out[s.pos] = static_cast<char>(c);
    ++s.pos;
  } else if (c >= 0xC0) {
    if constexpr (kMake) {
      out[s.pos] = ' ';
      out[s.pos + 1] = static_cast<char>(c ^ 0x80);
    }
    s.pos += 2;
  } else if (c == 0x00) {
    if constexpr (kMake) out[s.pos] = ' ';
    ++s.pos;
  } else if (c <= 0x08) {
    if (static_cast<size_t>(in_end - s.in) < c) return {nullptr, s.pos};
    if constexpr (kMake) std::memcpy(out + s.pos, s.in, c);
    s.in += c;
    s.pos += c;
  } else {
    if (s.in == in_end) return {nullptr, s.pos};
    const unsigned w = unsigned{c} << 8 | *s.in++;
    const size_t distance = (w & 0x3FFF) >> 3;
    const size_t length = (w & 7) + kDocMinCopy;
    if (distance == 0 || distance > s.pos - start) return {nullptr, s.pos};
    if constexpr (kMake) {
      for (size_t i = 0; i < length; ++i) out[s.pos + i] = out[s.pos + i - distance];
    }
    s.pos += length;
  }
  return s;
}

// The bytes the tokens of a plan yield in all: their lengths summed at once, sixteen at a time.
QM_DECODER_TARGET size_t PlannedLength(const TBlockPlan& plan) {
#if defined(__SSE2__)
  const __m128i select = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
  __m128i sum = _mm_setzero_si128();
  for (size_t k = 0; k < kBlock; k += 16) {
    // The sixteen start bits of bytes k to k + 15, each spread over its byte and tested there.
    __m128i bits = _mm_cvtsi32_si128(static_cast<int>(plan.starts >> k & 0xFFFF));
    bits = _mm_unpacklo_epi8(bits, bits);
    bits = _mm_unpacklo_epi16(bits, bits);
    bits = _mm_unpacklo_epi32(bits, bits);
    const __m128i start = _mm_cmpeq_epi8(_mm_and_si128(bits, select), select);
    const __m128i length = _mm_load_si128(reinterpret_cast<const __m128i*>(&plan.length[k]));
    sum = _mm_add_epi64(sum, _mm_sad_epu8(_mm_and_si128(start, length), _mm_setzero_si128()));
  }
  return static_cast<size_t>(_mm_cvtsi128_si32(sum) + _mm_extract_epi16(sum, 4));
#else
  size_t total = 0;
  for (uint64_t starts = plan.starts; starts != 0; starts &= starts - 1)
    total += plan.length[static_cast<size_t>(std::countr_zero(starts))];
  return total;
#endif
}

// MeasureRecord's DecodeBlock: the same tokens and stops, counted rather than made.
QM_DECODER_TARGET size_t MeasureBlock(const TBlockPlan& plan, size_t& made) {
  // Past the record's first kDocCopyWindow bytes no copy can reach before them: the tokens are only
  // counted.
  if (made >= kDocCopyWindow) {
    made += PlannedLength(plan);
    return plan.used;
  }
  size_t m = made;
  size_t used = plan.used;
  for (uint64_t starts = plan.starts; starts != 0; starts &= starts - 1) {
    const unsigned at = static_cast<unsigned>(std::countr_zero(starts));
    if (plan.distance[at] > m) {
      used = at;
      break;
    }
    m += plan.length[at];
  }
  made = m;
  return used;
}

}  // namespace

QM_DECODER_TARGET bool DecodeRecordInto(std::string_view record, size_t capacity_hint,
                                        std::string& out) {
  const size_t start = out.size();
  // No token yields more than five times its own size.
  const size_t most = record.size() * 5;
  out.resize(start + std::min(capacity_hint, most) + kDecodeSlack);
  char* o = out.data();

  const uint8_t* in = reinterpret_cast<const uint8_t*>(record.data());
  const uint8_t* const in_end = in + record.size();
  // The record's last block is decoded from a copy with room to read past its end.
  std::array<uint8_t, kBlock + 16> tail{};
  size_t pos = start;
  bool careful = false;
  std::array<TBlockPlan, 2> plans;
  size_t current = 0;
  const uint8_t* planned_at = nullptr;  // where plans[current] was made
  while (in < in_end) {
    const auto left = static_cast<size_t>(in_end - in);
    // Each byte read yields at most five, so at the most the record can yield this always holds.
    if (pos + 5 * std::min(left, kBlock + 1) + 16 > out.size()) {
      out.resize(std::min(2 * out.size(), start + most + kDecodeSlack));
      o = out.data();
      continue;
    }
    if (careful) {
      const TDecodeState next = CarefulStep<true>({in, pos}, in_end, o, start);
      pos = next.pos;
      if (!next.in) {
        out.resize(pos);
        return false;
      }
      in = next.in;
      careful = false;
      continue;
    }
    size_t used;
    size_t n = kBlock;
    size_t made = pos - start;
    if (left > kBlock) {
      if (planned_at != in) PlanBlock(in, kBlock, true, plans[current]);
      // The next block is planned before this one is decoded, so that the two overlap: it
      // starts where this one's plan ends unless a copy proves to reach too far back.
      const TBlockPlan& plan = plans[current];
      current ^= 1;
      planned_at = in + plan.used;
      if (in_end - planned_at > static_cast<ptrdiff_t>(kBlock))
        PlanBlock(planned_at, kBlock, true, plans[current]);
      else
        planned_at = nullptr;
      used = DecodeBlock(plan, in, o + start, made);
    } else {
      n = left;
      std::memcpy(tail.data(), in, left);
      PlanBlock(tail.data(), left, false, plans[current]);
      used = DecodeBlock(plans[current], tail.data(), o + start, made);
    }
    pos = start + made;
    in += used;
    careful = used < n;
  }
  out.resize(pos);
  return true;
}

QM_DECODER_TARGET TRecordMeasure MeasureRecord(std::string_view record) {
  const auto* const begin = reinterpret_cast<const uint8_t*>(record.data());
  const uint8_t* in = begin;
  const uint8_t* const in_end = in + record.size();
  std::array<uint8_t, kBlock + 16> tail{};
  TBlockPlan plan;
  size_t made = 0;
  bool careful = false;
  while (in < in_end) {
    if (careful) {
      const TDecodeState next = CarefulStep<false>({in, made}, in_end, nullptr, 0);
      if (!next.in) return {made, false, static_cast<size_t>(in - begin)};
      in = next.in;
      made = next.pos;
      careful = false;
      continue;
    }
    const auto left = static_cast<size_t>(in_end - in);
    size_t n = kBlock;
    if (left > kBlock) {
      PlanBlock(in, kBlock, true, plan);
    } else {
      n = left;
      std::memcpy(tail.data(), in, left);
      PlanBlock(tail.data(), left, false, plan);
    }
    const size_t used = MeasureBlock(plan, made);
    in += used;
    careful = used < n;
  }
  return {made, true, record.size()};
}

}  // namespace qm::QM_DECODER_NAMESPACE
