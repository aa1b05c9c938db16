// The edit buffers and picture buffers the preview serves before the disk.
#include "preview/preview_store.h"

#include <mutex>
#include <optional>

#include "preview/pictures.h"

namespace trelvik {

// Fills and empties the two buffer tables and hands out single entries. Both writers hold both
// locks for a whole batch, so a reader of one table sees that batch entirely or not at all, and
// taking the locks in the same order keeps two writers from deadlocking. Readers leave with a
// copied text, or with a view whose bytes the picture source owns.
void set_buffers(PreviewStore& store, const std::vector<BufferFile>& files) {
  // Pictures are looked up before any lock: a slow gallery read must not hold
  // up the requests that read the store meanwhile.
  std::vector<std::optional<std::string_view>> pictures(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    if (!files[i].picture) continue;
    const std::string& path = files[i].path;
    // Only the file name counts for the lookup: "img/cat.png" asks for "cat.png".
    const size_t slash = path.rfind('/');
    pictures[i] = picture_bytes(slash == std::string::npos ? std::string_view(path)
                                                           : std::string_view(path).substr(slash + 1));
  }
  std::unique_lock buffers(store.buffersLock);
  std::unique_lock picture_buffers(store.pictureBuffersLock);
  for (size_t i = 0; i < files.size(); ++i) {
    const BufferFile& file = files[i];
    // Only the entry's own table is written, so a path stored first as text and later as a picture
    // is in both until drop_buffers.
    if (!file.picture)
      store.buffers.insert_or_assign(file.path, file.text);
    else if (pictures[i])
      store.picture_buffers.insert_or_assign(file.path, *pictures[i]);
  }
  picture_buffers.unlock();
}

void drop_buffers(PreviewStore& store, const std::vector<std::string>& paths) {
  std::unique_lock buffers(store.buffersLock);
  std::unique_lock picture_buffers(store.pictureBuffersLock);
  for (const auto& path : paths) {
    store.buffers.erase(path);
    store.picture_buffers.erase(path);
  }
  picture_buffers.unlock();
}

std::optional<std::string> buffer_text(const PreviewStore& store, std::string_view path) {
  std::shared_lock lock(store.buffersLock);
  // The tables compare with std::less<>, so a string_view is looked up without building a string.
  const auto it = store.buffers.find(path);
  if (it == store.buffers.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string_view> buffer_picture(const PreviewStore& store, std::string_view path) {
  std::shared_lock lock(store.pictureBuffersLock);
  const auto it = store.picture_buffers.find(path);
  if (it == store.picture_buffers.end()) return std::nullopt;
  return it->second;
}

}  // namespace trelvik
