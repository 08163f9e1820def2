#pragma once
// Line-break conversion between stored text (LF) and display text (CR LF), and removal of
// Peanut Press formatting codes. Pure functions.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Lead bytes of a double-byte code page; null for single-byte code pages such as 1252.
using LeadByteTable = std::array<bool, 256>;

// CR LF stays; a lone LF or lone CR becomes CR LF. A lead byte and its trail byte are never
// taken for a line break. `inserted_at`, when given, receives in ascending order the position
// (in `text`) of every LF or CR that received a CR.
std::string ExpandLineBreaks(std::string_view text, std::vector<int32_t>* inserted_at = nullptr,
                             const LeadByteTable* lead_bytes = nullptr);

// Every CR is dropped and the byte after it copied unexamined. `removed_at`, when given,
// receives in ascending order the position (in `text`) of every CR dropped.
std::string CollapseLineBreaks(std::string_view text, std::vector<int32_t>* removed_at = nullptr);

// Drops Peanut Press codes: "\b" and the like, "\aNNN" as one byte (or "?").
std::string RemovePeanutCodes(std::string_view text);

}  // namespace qm
