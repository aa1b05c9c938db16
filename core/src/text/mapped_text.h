// A text read from how it was written (character references, CSS escapes), each read byte mapped back to its written place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trelvik {

// `source[i]`: the written offset of the character that byte i belongs to;
// `source[text.size()]`: the written length.
struct MappedText {
  std::string text;
  std::vector<uint32_t> source;
};

// `inner` was read from `outer.text`: the same text, mapped to what `outer` was read from.
inline MappedText read_through(const MappedText& outer, MappedText inner) {
  for (auto& at : inner.source) at = outer.source[at];
  return inner;
}

}  // namespace trelvik
