// Escapes that spell nothing a file name can hold (zero, surrogates) read as U+FFFD, as in a browser.
#include "text/css_escapes.h"

#include "text/code_points.h"

namespace trelvik {
namespace {

// Reads CSS escapes in one forward pass, adding to `text` and `source` together so that they stay
// in step: one offset per read byte, then a closing one. The helpers here sort the character after
// a backslash into hex digit, line break or anything else.
bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Holds only for characters that passed is_hex: 'B' | 0x20 is 'b', which gives 11.
int hex_value(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_break(char c) { return c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

MappedText decode_css_escapes(std::string_view s) {
  MappedText out;
  out.text.reserve(s.size());
  out.source.reserve(s.size() + 1);
  size_t i = 0;
  // A character of several bytes gets the backslash's offset for each of them.
  const auto put = [&](std::string_view bytes, size_t at) {
    out.text += bytes;
    out.source.insert(out.source.end(), bytes.size(), static_cast<uint32_t>(at));
  };
  while (i < s.size()) {
    if (s[i] != '\\') {
      out.text += s[i];
      out.source.push_back(static_cast<uint32_t>(i++));
      continue;
    }
    const size_t at = i++;
    // A backslash that ends the text adds nothing.
    if (i >= s.size()) break;
    if (is_hex(s[i])) {
      uint32_t n = 0;
      // Six digits keep `n` within 0xFFFFFF, so it can't overflow.
      for (size_t k = 0; k < 6 && i < s.size() && is_hex(s[i]); ++k, ++i)
        n = n * 16 + static_cast<uint32_t>(hex_value(s[i]));
      // A carriage return and line feed count as one white space.
      if (i < s.size() && is_space(s[i])) i += s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n' ? 2 : 1;
      std::string ch;
      append_utf8(ch, n == 0 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF) ? 0xFFFD : n);
      put(ch, at);
    } else if (is_break(s[i])) {
      i += s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n' ? 2 : 1;
    } else {
      const size_t len = code_point_at(s, i).length;
      put(s.substr(i, len), at);
      i += len;
    }
  }
  // For "a\74 b" the offsets are 0, 1, 5 and this closing 6.
  out.source.push_back(static_cast<uint32_t>(s.size()));
  return out;
}

}  // namespace trelvik
