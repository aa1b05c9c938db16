// Reading a file whose path was resolved and checked, so that what is read is what was checked.
#include "preview/file_read.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

#include "files/text_read.h"

namespace trelvik {

std::optional<std::string> read_resolved_file(const std::string& resolved_path) {
  // O_PATH opens without reading or blocking; the descriptor pins the file.
  const int fd = ::open(resolved_path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // A folder of the path may have become a link since it was resolved: the
  // kernel's own name for what we opened must still be the checked path.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  char opened[4096];
  const ssize_t n = ::readlink(self.c_str(), opened, sizeof opened);
  std::optional<std::string> bytes;
  if (n > 0 && static_cast<size_t>(n) < sizeof opened && std::string(opened, static_cast<size_t>(n)) == resolved_path) {
    if (auto read = read_regular_file(self, UINT64_MAX)) bytes = std::move(read).value();
  }
  ::close(fd);
  return bytes;
}

}  // namespace trelvik
