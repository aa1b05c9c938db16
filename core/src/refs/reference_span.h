// The places in one text that refer to the target, in text order, each with its line for display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "refs/raw_reference.h"
#include "refs/reference_match.h"

namespace trelvik {

struct ReferenceSpan {
  uint64_t line = 0;  // 1-based
  uint64_t from = 0;  // UTF-16 units for editor texts, else bytes
  uint64_t to = 0;
  std::string oldText;
  std::string newText;
  std::string lineText;  // the line, or a window of a long one with "..." at a cut end
  uint64_t lineFrom = 0;  // UTF-16 units within lineText
  uint64_t lineTo = 0;
};

// Lines longer than this many characters are shown as a window around the place.
inline constexpr size_t LINE_WINDOW_LIMIT = 300;
inline constexpr size_t LINE_WINDOW_SIDE = 120;

// Resolves every raw reference, keeps the hits (one per place), sorts them and
// adds their line data. `folders`: the referring file's folders as written.
std::vector<ReferenceSpan> reference_spans(std::string_view text, const RawReferences& refs,
                                           const std::vector<std::string>& folders, const ReferenceTarget& target,
                                           bool utf16);

// {"line","from","to","oldText","newText","lineText","lineFrom","lineTo"}
nlohmann::ordered_json reference_span_json(const ReferenceSpan& span);

}  // namespace trelvik
