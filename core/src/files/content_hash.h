// A fingerprint of file bytes for noticing changes: SipHash-1-3 with a zero key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trelvik {

uint64_t siphash13_zero_key(std::string_view bytes);

// 16 lower-case hexadecimal digits; "" gives d1fba762150c532c.
std::string content_hash(std::string_view bytes);

}  // namespace trelvik
