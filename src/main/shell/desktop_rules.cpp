// Paths are resolved once here and the resolved form is what gets launched, so
// a link swapped after the check cannot redirect the launch.
#include "main/shell/desktop_rules.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "preview/preview_roots.h"

namespace trelvik {
namespace {

std::optional<std::string> resolved_inside_roots(const PreviewStore& store, const std::string& path) {
  if (path.empty()) return std::nullopt;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return std::nullopt;
  std::string resolved(real);
  std::free(real);
  if (!is_in_preview_roots(store, resolved)) return std::nullopt;
  return resolved;
}

}  // namespace

bool is_web_address(const std::string& url) {
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

std::optional<std::string> folder_to_show(const PreviewStore& store, const std::string& path) {
  auto resolved = resolved_inside_roots(store, path);
  struct stat st;
  if (!resolved || ::stat(resolved->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return resolved;
}

std::optional<std::string> page_to_open(const PreviewStore& store, const std::string& path) {
  return resolved_inside_roots(store, path);
}

}  // namespace trelvik
