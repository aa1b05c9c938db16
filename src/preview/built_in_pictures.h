// The seven pictures built into the application (drawn at build time).
#pragma once

#include <array>
#include <string_view>

namespace trelvik {

struct BuiltInPicture {
  std::string_view name;
  int width;
  int height;
  std::string_view bytes;  // a baseline JPEG file
};

// In look-up order.
extern const std::array<BuiltInPicture, 7> BUILT_IN_PICTURES;

}  // namespace trelvik
