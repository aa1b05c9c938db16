// The editor's form of a text: every line ending a bare line feed.
#pragma once

#include <string>
#include <string_view>

namespace trelvik_test {

inline std::string editor_text(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace trelvik_test
