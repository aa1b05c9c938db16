// A small UTF-8 walk over utf8proc, for the name rules that count characters, not bytes.
#include "text/code_points.h"

#include <utf8proc.h>

namespace trelvik {

// Walks UTF-8 through utf8proc one scalar value at a time; trimming and cutting below move on by
// the length returned here and hand back views into the caller's text. The loops test `pos`
// against the size first, because at the very end utf8proc reads nothing and the answer is still
// U+FFFD with length 1.
CodePoint code_point_at(std::string_view text, size_t pos) {
  utf8proc_int32_t c = 0;
  const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                                  static_cast<utf8proc_ssize_t>(text.size() - pos), &c);
  if (n <= 0) return {0xFFFD, 1};
  return {static_cast<char32_t>(c), static_cast<size_t>(n)};
}

void append_utf8(std::string& out, char32_t c) {
  // Four bytes hold the longest UTF-8 form. Above U+10FFFF utf8proc reports 0 bytes and nothing is
  // appended, so callers replace such numbers beforehand.
  utf8proc_uint8_t buf[4];
  const auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), buf);
  out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_white_space_end(std::string_view text) {
  // Walk forward, remembering where the last non-space character ended.
  size_t end = 0;
  // For "a b " `end` goes 1, 1, 3, 3, so the inner space stays; a text of spaces leaves it at 0.
  for (size_t pos = 0; pos < text.size();) {
    const auto cp = code_point_at(text, pos);
    pos += cp.length;
    if (!is_white_space(cp.value)) end = pos;
  }
  return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    const auto cp = code_point_at(text, start);
    if (!is_white_space(cp.value)) break;
    start += cp.length;
  }
  return trim_white_space_end(text.substr(start));
}

std::string_view first_code_points(std::string_view text, size_t count) {
  size_t pos = 0;
  // Stops at whichever comes first, so a short text comes back whole; an ill-formed byte counts as
  // one.
  for (size_t n = 0; n < count && pos < text.size(); ++n) pos += code_point_at(text, pos).length;
  return text.substr(0, pos);
}

}  // namespace trelvik
