// Preview roots: a path passes only when a root is the path or one of its parents.
#include "preview/preview_roots.h"

#include <mutex>

namespace trelvik {

void add_root(PreviewStore& store, const std::string& folder) {
  std::unique_lock lock(store.rootsLock);
  store.roots.insert(folder);
}

void remove_root(PreviewStore& store, const std::string& folder) {
  std::unique_lock lock(store.rootsLock);
  store.roots.erase(folder);
}

bool is_in_preview_roots(const PreviewStore& store, const std::string& path) {
  std::shared_lock lock(store.rootsLock);
  for (const auto& root : store.roots) {
    if (path == root) return true;
    const std::string prefix = root.empty() || root.back() == '/' ? root : root + "/";
    if (!prefix.empty() && path.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

}  // namespace trelvik
