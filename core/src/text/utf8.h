// UTF-8 checks shared by every place that turns outside bytes into text.
#pragma once

#include <string>
#include <string_view>

namespace trelvik {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The bytes with every ill-formed sequence replaced by U+FFFD, one per maximal bad subpart.
std::string to_valid_utf8(std::string_view bytes);

}  // namespace trelvik
