// Picture bytes by name (built in, then the gallery's pictures) and the "gallery" scheme.
#include "preview/pictures.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "main/shell/app_folders.h"
#include "preview/built_in_pictures.h"
#include "preview/content_types.h"
#include "files/text_read.h"

namespace trelvik {
namespace {

// Entries are only ever added; their bytes live until the process ends, so
// views of them can be handed out without copying.
struct GalleryPictures {
  std::mutex lock;
  std::map<std::string, std::unique_ptr<const std::string>, std::less<>> bytes;
};

GalleryPictures& gallery_pictures() {
  static auto* cache = new GalleryPictures();  // never destroyed: views outlive exit
  return *cache;
}

PreviewResponse gallery_not_found() {
  PreviewResponse response;
  response.status = 404;
  return response;
}

}  // namespace

bool is_gallery_picture_name(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  for (char c : name.substr(0, dot))
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  const std::string_view ext = name.substr(dot + 1);
  return ext == "jpg" || ext == "png" || ext == "webp";
}

std::optional<std::string_view> picture_bytes(std::string_view name) {
  for (const auto& picture : BUILT_IN_PICTURES)
    if (picture.name == name) return picture.bytes;
  if (!is_gallery_picture_name(name)) return std::nullopt;
  auto& cache = gallery_pictures();
  // Held across the read, so two requests for one new picture read it once.
  std::lock_guard guard(cache.lock);
  if (auto it = cache.bytes.find(name); it != cache.bytes.end()) return std::string_view(*it->second);
  const std::string& folder = gallery_dir();
  if (folder.empty()) return std::nullopt;
  auto read = read_regular_file(folder + "/pictures/" + std::string(name), UINT64_MAX);
  if (!read) return std::nullopt;  // not cached: a later call looks again
  auto stored = std::make_unique<const std::string>(std::move(read).value());
  const std::string_view view(*stored);
  cache.bytes.emplace(std::string(name), std::move(stored));
  return view;
}

PreviewResponse serve_gallery_file(std::string_view path) {
  if (!path.starts_with('/')) return gallery_not_found();
  const std::string_view rest = path.substr(1);
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return gallery_not_found();
  const std::string_view folder = rest.substr(0, slash);
  const std::string_view name = rest.substr(slash + 1);
  if ((folder != "thumbs" && folder != "previews") || !is_gallery_picture_name(name)) return gallery_not_found();
  const std::string& gallery = gallery_dir();
  if (gallery.empty()) return gallery_not_found();
  auto bytes = read_regular_file(gallery + "/" + std::string(folder) + "/" + std::string(name), UINT64_MAX);
  if (!bytes) return gallery_not_found();
  PreviewResponse response;
  response.owned = std::move(bytes).value();
  response.headers = {{"Content-Type", std::string(content_type_for_name(path))},
                      {"Cache-Control", "max-age=31536000"}};
  return response;
}

}  // namespace trelvik
