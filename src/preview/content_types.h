// Content types by file name, and which names are pictures.
#pragma once

#include <string_view>

namespace trelvik {

// The type a served file carries, by its name's extension (ASCII letters folded).
std::string_view content_type_for_name(std::string_view name);

// png, jpg, jpeg, gif, svg, webp, bmp, ico, heic, tif, tiff, avif in any letter case.
bool is_picture_name(std::string_view name);

}  // namespace trelvik
