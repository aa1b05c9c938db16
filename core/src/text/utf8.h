// UTF-8 checks shared by every place that turns outside bytes into text.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace trelvik {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The bytes with every ill-formed sequence replaced by U+FFFD, one per maximal bad subpart.
std::string to_valid_utf8(std::string_view bytes);

// How many bytes at the start are ASCII, looked at eight at a time.
inline size_t ascii_prefix_length(std::string_view bytes) {
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

}  // namespace trelvik
