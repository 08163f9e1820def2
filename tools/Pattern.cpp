#include "tools/Pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "util/CodePage.h"
#include "util/Utf8.h"

namespace qm {
namespace {

std::string EngineMessage(int code) {
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
  if (length < 0) return "regular expression error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
}

// Enough for any sensible pattern; the default 32 KiB fails on long repeats of groups.
constexpr size_t kJitStackStart = 32 << 10;
constexpr size_t kJitStackMax = 1 << 20;

// Where the character that `at` stands in, or the next one, starts.
size_t CharacterStartFrom(std::string_view text, size_t at) {
  while (at < text.size() && IsUtf8Continuation(text[at])) ++at;
  return at;
}

}  // namespace

struct TPattern::TEngine {
  pcre2_code* Code = nullptr;
  pcre2_match_data* Data = nullptr;
  pcre2_match_context* Context = nullptr;
  pcre2_jit_stack* JitStack = nullptr;
  // The text the last search checked from CheckedFrom on, so that the next one in it need not.
  const char* CheckedData = nullptr;
  size_t CheckedSize = 0;
  size_t CheckedFrom = 0;

  ~TEngine() {
    pcre2_jit_stack_free(JitStack);
    pcre2_match_context_free(Context);
    pcre2_match_data_free(Data);
    pcre2_code_free(Code);
  }
};

TPattern::TPattern(std::string_view pattern) : engine_(std::make_unique<TEngine>()) {
  // \C takes one byte, even inside a character: a match could end inside one.
  constexpr uint32_t kOptions =
      PCRE2_UTF | PCRE2_UCP | PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_BACKSLASH_C;
  int error = 0;
  PCRE2_SIZE offset = 0;
  engine_->Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                kOptions, &error, &offset, nullptr);
  if (!engine_->Code)
    throw EPatternError(EngineMessage(error) + " at offset " + std::to_string(offset));
  // Without JIT (not built in, or a pattern it cannot take) the interpreter runs instead.
  if (pcre2_jit_compile(engine_->Code, PCRE2_JIT_COMPLETE) == 0)
    engine_->JitStack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
  engine_->Data = pcre2_match_data_create_from_pattern(engine_->Code, nullptr);
  engine_->Context = pcre2_match_context_create(nullptr);
  if (!engine_->Data || !engine_->Context) throw EPatternError(EngineMessage(PCRE2_ERROR_NOMEMORY));
  pcre2_set_match_limit(engine_->Context, kMatchLimit);
  pcre2_set_depth_limit(engine_->Context, kDepthLimit);
  if (engine_->JitStack) pcre2_jit_stack_assign(engine_->Context, nullptr, engine_->JitStack);
}

TPattern::~TPattern() = default;

std::optional<TPatternMatch> TPattern::Search(std::string_view text, size_t start) const {
  return Match(text, start, false);
}

std::optional<TPatternMatch> TPattern::SearchNext(std::string_view text,
                                                  const TPatternMatch& previous) const {
  size_t from = previous.End();
  if (previous.Length == 0 && from < text.size()) {
    size_t length = 1;
    CodePointAt(text, from, &length);
    from += length;
  }
  // Another text than the last one searched gets its check all the same.
  const bool checked = text.data() == engine_->CheckedData && text.size() == engine_->CheckedSize &&
                       from >= engine_->CheckedFrom;
  return Match(text, from, checked);
}

std::optional<TPatternMatch> TPattern::Match(std::string_view text, size_t start,
                                             bool checked) const {
  if (start > text.size()) return std::nullopt;
  // The engine refuses a start inside a character when it checks, and must never be given one
  // when it does not.
  start = CharacterStartFrom(text, start);
  // ASCII, as most books are, is told apart several times faster than the engine checks UTF-8.
  const bool trusted = checked || IsAscii(text);
  const int rc =
      pcre2_match(engine_->Code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start,
                  trusted ? PCRE2_NO_UTF_CHECK : 0, engine_->Data, engine_->Context);
  // The check is passed once the engine went on to match, whatever the outcome.
  if (!checked) {
    const bool utf_error = rc <= PCRE2_ERROR_UTF8_ERR1 && rc >= PCRE2_ERROR_UTF8_ERR21;
    engine_->CheckedData = utf_error ? nullptr : text.data();
    engine_->CheckedSize = utf_error ? 0 : text.size();
    engine_->CheckedFrom = start;
  }
  if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (rc < 0) throw EPatternError(EngineMessage(rc));
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(engine_->Data);
  TPatternMatch match;
  match.Start = ovector[0];
  match.Length = ovector[1] - ovector[0];
  if (rc >= 2 && ovector[2] != PCRE2_UNSET) {
    match.Group1Start = ovector[2];
    match.Group1Length = ovector[3] - ovector[2];
  }
  return match;
}

bool PatternMatches(std::string_view pattern, std::string_view text) {
  return TPattern(pattern).Search(text, 0).has_value();
}

}  // namespace qm
