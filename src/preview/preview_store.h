// Unsaved texts and pictures handed to the preview, and the folders it may serve.
#pragma once

#include <map>
#include <set>
#include <shared_mutex>
#include <string>

namespace trelvik {

// When both are needed, the buffer lock is taken before the picture lock.
struct PreviewStore {
  mutable std::shared_mutex buffersLock;
  std::map<std::string, std::string> buffers;  // path -> text

  mutable std::shared_mutex picturesLock;
  std::map<std::string, std::string> pictures;  // path -> picture bytes

  mutable std::shared_mutex rootsLock;
  std::set<std::string> roots;  // folders
};

}  // namespace trelvik
