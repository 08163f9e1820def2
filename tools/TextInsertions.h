#pragma once
// The fixed texts of the Insert menu, with CR LF line ends as the text area holds them; UTF-8,
// as its text is.
#include <string>
#include <string_view>

namespace qm {

inline constexpr std::string_view kSeparatorLine = "==========";

// The title-page template: ten lines, each ending with CR LF, the last one empty.
std::string BookHeaderText();

// Two separator lines, each followed by an empty line, after a line end that ends the line
// the caret stands in.
std::string SplitterText();

// The selection (UTF-8) framed as a heading: a separator line, the selection with characters 0
// to 32 trimmed from both ends, a separator line; each followed by a line end. Every byte of a
// longer UTF-8 character is above 127, so the byte-wise trim never cuts one.
std::string HeadingSplitterText(std::string_view selection);

}  // namespace qm
