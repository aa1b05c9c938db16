// Unsaved texts and pictures handed to the preview, and the folders it may serve.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace trelvik {

// Each table has its own lock. When both buffer tables are locked together the
// buffer lock is taken first and released last; readers take one at a time.
struct PreviewStore {
  mutable std::shared_mutex buffersLock;
  std::map<std::string, std::string, std::less<>> buffers;  // tab path -> editor text

  mutable std::shared_mutex pictureBuffersLock;
  // tab path -> picture bytes owned by the picture source for the whole run
  std::map<std::string, std::string_view, std::less<>> picture_buffers;

  mutable std::shared_mutex rootsLock;
  std::set<std::string> roots;  // folders, canonical where they could be resolved
};

// An unsaved text, or a picture named by the path's file name, for the preview.
struct BufferFile {
  std::string path;
  std::string text;
  bool picture = false;
};

// Stores texts and pictures in the given order; never removes an entry. A
// picture whose name no picture source knows is skipped.
void set_buffers(PreviewStore& store, const std::vector<BufferFile>& files);
// Forgets each path's text and picture.
void drop_buffers(PreviewStore& store, const std::vector<std::string>& paths);

// Copies of one entry, taken under that table's read lock.
std::optional<std::string> buffer_text(const PreviewStore& store, std::string_view path);
std::optional<std::string_view> buffer_picture(const PreviewStore& store, std::string_view path);

}  // namespace trelvik
