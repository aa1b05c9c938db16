// Walking UTF-8 text by Unicode scalar values, and the Unicode White_Space set.
#pragma once

#include <string>
#include <string_view>

namespace trelvik {

// The scalar value at `pos` and its length in bytes; an ill-formed sequence
// gives U+FFFD and a length of 1, so a walk always moves on.
struct CodePoint {
  char32_t value;
  size_t length;
};
CodePoint code_point_at(std::string_view text, size_t pos);

void append_utf8(std::string& out, char32_t c);

// Unicode White_Space: tab to carriage return, space, U+0085, no-break spaces,
// the U+2000 spaces, line and paragraph separators, ideographic space.
bool is_white_space(char32_t c);

// The text without White_Space at its start and end.
std::string_view trim_white_space(std::string_view text);
std::string_view trim_white_space_end(std::string_view text);

// The first `count` scalar values.
std::string_view first_code_points(std::string_view text, size_t count);

}  // namespace trelvik
