// Opening a file whose path was resolved and checked, so that what is read is what was checked.
#include "preview/file_read.h"

#include <fcntl.h>
#include <unistd.h>

namespace trelvik {

std::optional<RegularFile> open_resolved_file(const std::string& resolved_path) {
  // O_PATH opens without reading or blocking; the descriptor pins the file.
  const UniqueFd pinned(::open(resolved_path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!pinned) return std::nullopt;
  // A folder of the path may have become a link since it was resolved: the
  // kernel's own name for what we opened must still be the checked path.
  const std::string self = "/proc/self/fd/" + std::to_string(pinned.get());
  char opened[4096];
  const ssize_t n = ::readlink(self.c_str(), opened, sizeof opened);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof opened || std::string(opened, static_cast<size_t>(n)) != resolved_path)
    return std::nullopt;
  return open_regular_file(self);
}

}  // namespace trelvik
