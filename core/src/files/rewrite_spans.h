// Applying planned replacements to a text, with editor (UTF-16) or byte offsets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_error.h"

namespace trelvik {

struct RewriteSpan {
  uint64_t from = 0;  // inclusive
  uint64_t to = 0;    // exclusive
  std::string oldText;  // what the span must hold now
  std::string newText;
};

// The whole new text, or "cannot_write" when spans overlap, fall outside the
// text or inside a character, or no longer hold their oldText.
FileResult<std::string> apply_rewrite_spans(std::string_view text, std::vector<RewriteSpan> spans, bool utf16);

// Byte offsets for ascending UTF-16 offsets; nothing when one lies past the
// end, inside a surrogate pair, or below an earlier one.
std::optional<std::vector<uint64_t>> utf16_to_byte_offsets(std::string_view text, const std::vector<uint64_t>& offsets);

}  // namespace trelvik
