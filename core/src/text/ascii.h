// ASCII-only case folding, for HTML names and the few tests that fold A to Z and nothing else.
#pragma once

#include <string>
#include <string_view>

namespace trelvik {

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

inline bool ascii_equal_fold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

// Whether `text` holds `lower` (written in lower case) at `pos`, A to Z folded.
inline bool has_at_ascii_fold(std::string_view text, size_t pos, std::string_view lower) {
  if (pos > text.size() || text.size() - pos < lower.size()) return false;
  for (size_t i = 0; i < lower.size(); ++i)
    if (ascii_lower(text[pos + i]) != lower[i]) return false;
  return true;
}

// Tab, line feed, form feed, carriage return and space: HTML's white space.
inline bool is_html_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

}  // namespace trelvik
