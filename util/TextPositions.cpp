/*
 * Converts between code point positions and byte offsets in UTF-8 text. The constructor stores the
 * code point count before each kStep bytes, so a lookup scans from a nearby step. The text isn't
 * kept: callers must pass the same one again.
 */
#include "util/TextPositions.h"

#include <algorithm>

#include "util/Utf8.h"

namespace qm {

TTextPositions::TTextPositions(std::string_view text) {
  size_t counted = 0;
  before_.reserve(text.size() / kStep + 1);
  for (size_t at = 0; at < text.size(); at += kStep) {
    before_.push_back(counted);
    counted += CountCodePoints(text.substr(at, kStep));
  }
  length_ = counted;
  ascii_ = counted == text.size();
}

size_t TTextPositions::OffsetOf(std::string_view text, size_t position) const {
  if (position >= length_) return text.size();
  if (ascii_) return position;
  // The first entry is 0, so upper_bound never returns begin() here.
  const auto step = std::upper_bound(before_.begin(), before_.end(), position) - 1;
  size_t counted = *step;
  for (size_t i = static_cast<size_t>(step - before_.begin()) * kStep; i < text.size(); ++i) {
    if (IsUtf8Continuation(text[i])) continue;
    if (counted == position) return i;
    ++counted;
  }
  return text.size();
}

size_t TTextPositions::PositionOf(std::string_view text, size_t offset) const {
  offset = std::min(offset, text.size());
  if (ascii_) return offset;
  const size_t step = offset / kStep;
  // Reached when the offset is the text's end and the size an exact multiple of kStep.
  if (step >= before_.size()) return length_;
  return before_[step] + CountCodePoints(text.substr(step * kStep, offset - step * kStep));
}

}  // namespace qm
