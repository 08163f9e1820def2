#pragma once
// Character positions in UTF-8 text and the byte offsets they stand at, both ways, without a scan
// of the whole text: the characters before every 4 KiB of bytes are counted once.
#include <cstddef>
#include <string_view>
#include <vector>

namespace qm {

class TTextPositions {
 public:
  // `text` must be the same valid UTF-8 in every later call.
  explicit TTextPositions(std::string_view text);

  size_t Length() const { return length_; }
  // The offset of the character at `position`; the text's size for a position at or past its
  // end.
  size_t OffsetOf(std::string_view text, size_t position) const;
  // The position of the character at `offset`; an offset inside a character means the next one.
  size_t PositionOf(std::string_view text, size_t offset) const;

  static constexpr size_t kStep = 4096;

 private:
  bool ascii_ = true;
  size_t length_ = 0;
  std::vector<size_t> before_;  // [k]: characters before byte k * kStep
};

}  // namespace qm
