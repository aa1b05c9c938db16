// Content types by file name, and which names are pictures.
#include "preview/content_types.h"

#include "kinds/kinds.h"
#include "preview/preview_kinds.h"

namespace trelvik {
namespace {

// Answers two separate questions from a file name's extension: which content type to send, and
// whether the name is a picture. Each has its own table, compared without regard to ASCII letter
// case, so a new format may need a row in both.
struct TypeRow {
  std::string_view extension;
  std::string_view type;
};

constexpr TypeRow TYPES[] = {
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"html", "text/html; charset=utf-8"},
    {"htm", "text/html; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"json", "application/json"},
    {"xml", "application/xml"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"bmp", "image/bmp"},
    {"ico", "image/x-icon"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
};

// Wider than the image rows above: heic, tif, tiff and avif count as pictures but have no content
// type of their own there.
constexpr std::string_view PICTURE_EXTENSIONS[] = {"png", "jpg",  "jpeg", "gif", "svg",  "webp",
                                                   "bmp", "ico", "heic", "tif", "tiff", "avif"};

}  // namespace

std::string_view content_type_for_name(std::string_view name) {
  if (const auto ext = path_extension(name)) {
    for (const auto& row : TYPES)
      if (equal_ascii_folded(*ext, row.extension)) return row.type;
  }
  // Reached without an extension or without a matching row. Names known to the editor's languages
  // show as text; the rest go out as plain bytes.
  return is_language_file_name(name) ? "text/plain" : "application/octet-stream";
}

bool is_picture_name(std::string_view name) {
  const auto ext = path_extension(name);
  if (!ext) return false;
  for (auto picture : PICTURE_EXTENSIONS)
    if (equal_ascii_folded(*ext, picture)) return true;
  return false;
}

}  // namespace trelvik
