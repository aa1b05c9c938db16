// Preview roots: a path passes only when a root is the path or one of its parents, by whole components.
#include "preview/preview_roots.h"

#include <climits>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

namespace trelvik {
namespace {

std::optional<std::string> real_path(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::string text(resolved);
  std::free(resolved);
  return text;
}

// Components as a path library compares them: repeated and trailing slashes
// and "." parts do not count.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  if (path.starts_with('/')) parts.push_back("/");
  size_t at = 0;
  while (at < path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(at, end - at);
    if (!part.empty() && part != ".") parts.push_back(part);
    at = end + 1;
  }
  return parts;
}

// One spelling per root, so "/a/b/" and "/a/b" are the same entry.
std::string root_key(const std::string& folder) {
  const std::string given = real_path(folder).value_or(folder);
  std::string key(given.starts_with('/') ? 1 : 0, '/');
  for (const auto& part : components(given)) {
    if (part == "/") continue;
    if (!key.empty() && key.back() != '/') key += '/';
    key += part;
  }
  return key;
}

bool is_leading_run(const std::vector<std::string_view>& root, const std::vector<std::string_view>& path) {
  if (root.empty() || root.size() > path.size()) return false;
  for (size_t i = 0; i < root.size(); ++i)
    if (root[i] != path[i]) return false;
  return true;
}

}  // namespace

void add_root(PreviewStore& store, const std::string& folder) {
  const std::string key = root_key(folder);
  std::unique_lock lock(store.rootsLock);
  store.roots.insert(key);
}

void remove_root(PreviewStore& store, const std::string& folder) {
  const std::string key = root_key(folder);
  std::unique_lock lock(store.rootsLock);
  store.roots.erase(key);
}

std::optional<std::string> resolve_in_preview_roots(const PreviewStore& store, const std::string& path) {
  auto resolved = real_path(path);
  if (!resolved) return std::nullopt;  // a missing file is never inside a root
  const auto parts = components(*resolved);
  std::shared_lock lock(store.rootsLock);
  for (const auto& root : store.roots)
    if (is_leading_run(components(root), parts)) return resolved;
  return std::nullopt;
}

bool is_in_preview_roots(const PreviewStore& store, const std::string& path) {
  return resolve_in_preview_roots(store, path).has_value();
}

}  // namespace trelvik
