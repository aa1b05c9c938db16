// Picture bytes by name (built in, then the gallery's pictures) and the "gallery" scheme.
#pragma once

#include <optional>
#include <string_view>

#include "preview/preview_response.h"

namespace trelvik {

// A lower-case stem of a-z, 0-9 and "-", one full stop, and jpg, png or webp.
bool is_gallery_picture_name(std::string_view name);

// The bytes of the picture with that name: a built-in picture first, else the
// file of that name in the gallery's pictures folder (read once, then kept for
// the whole run). The view stays valid until the process ends.
std::optional<std::string_view> picture_bytes(std::string_view name);

// The answer of the "gallery" scheme for a request path (no query, not decoded):
// /thumbs/NAME or /previews/NAME from the gallery folder, else an empty 404.
PreviewResponse serve_gallery_file(std::string_view path);

}  // namespace trelvik
