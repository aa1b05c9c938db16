// Either the whole new text or nothing: a stale span spoils the whole rewrite.
#include "files/rewrite_spans.h"

#include <algorithm>

namespace trelvik {
namespace {

// Builds a new text by copying the stretches between sorted spans and putting each replacement in
// its place. apply_rewrite_spans orders the spans and rejects overlaps, which gives the ascending
// offsets that utf16_to_byte_offsets needs for its single forward pass. Byte offsets are only
// checked against character starts. Text is compared and copied after that, when all offsets are
// known to be in range.
size_t utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

bool at_character_start(std::string_view text, uint64_t offset) {
  if (offset == 0 || offset == text.size()) return true;
  return offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

}  // namespace

std::optional<std::vector<uint64_t>> utf16_to_byte_offsets(std::string_view text, const std::vector<uint64_t>& offsets) {
  std::vector<uint64_t> bytes;
  bytes.reserve(offsets.size());
  uint64_t unit = 0;
  size_t byte = 0;
  for (const uint64_t offset : offsets) {
    while (unit < offset) {
      if (byte >= text.size()) return std::nullopt;
      const size_t len = std::min(utf8_length(static_cast<unsigned char>(text[byte])), text.size() - byte);
      // A four-byte character is a surrogate pair. In "é😀x" offset 3 becomes byte 6, while offset
      // 2 is stepped over, from 1 to 3, and refused below.
      unit += len == 4 ? 2 : 1;
      byte += len;
    }
    if (unit != offset) return std::nullopt;
    bytes.push_back(byte);
  }
  return bytes;
}

FileResult<std::string> apply_rewrite_spans(std::string_view text, std::vector<RewriteSpan> spans, bool utf16) {
  using R = FileResult<std::string>;
  // Ties go by end, so an insertion at 3 to 3 precedes a replacement of 3 to 5; the other way
  // round it would count as an overlap. Insertions at one place keep their given order.
  std::stable_sort(spans.begin(), spans.end(), [](const RewriteSpan& a, const RewriteSpan& b) {
    return a.from != b.from ? a.from < b.from : a.to < b.to;
  });
  uint64_t previous_end = 0;
  std::vector<uint64_t> offsets;
  offsets.reserve(spans.size() * 2);
  for (const auto& span : spans) {
    if (span.from < previous_end || span.to < span.from) return R::fail(CANNOT_WRITE);
    previous_end = span.to;
    offsets.push_back(span.from);
    offsets.push_back(span.to);
  }
  if (utf16) {
    auto converted = utf16_to_byte_offsets(text, offsets);
    if (!converted) return R::fail(CANNOT_WRITE);
    offsets = std::move(*converted);
  } else {
    // Also keeps offsets within the text, as substr throws for a start past the end.
    for (const uint64_t offset : offsets)
      if (!at_character_start(text, offset)) return R::fail(CANNOT_WRITE);
  }

  std::string out;
  out.reserve(text.size());
  size_t done = 0;
  for (size_t i = 0; i < spans.size(); ++i) {
    const size_t from = offsets[2 * i], to = offsets[2 * i + 1];
    if (text.substr(from, to - from) != spans[i].oldText) return R::fail(CANNOT_WRITE);
    out.append(text.substr(done, from - done));
    out += spans[i].newText;
    done = to;
  }
  out.append(text.substr(done));
  return out;
}

}  // namespace trelvik
