// SHA-256 and Base64, for the hashes of embedded scripts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace trelvik {

std::array<uint8_t, 32> sha256(std::string_view bytes);

// Standard Base64 with "=" padding.
std::string base64(std::string_view bytes);
inline std::string base64(const std::array<uint8_t, 32>& digest) {
  return base64(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

}  // namespace trelvik
