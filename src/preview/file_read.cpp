// Reading a whole regular file, refusing folders and anything that is not one.
#include "preview/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace trelvik {
namespace {

std::optional<std::string> read_open_file(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<std::string> read_regular_file(const std::string& path) {
  const Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) return std::nullopt;
  return read_open_file(file.fd);
}

std::optional<std::string> read_resolved_file(const std::string& resolved_path) {
  const Fd file{::open(resolved_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
  if (file.fd < 0) return std::nullopt;
  // A folder of the path may have become a link since it was resolved: the
  // kernel's own name for what we opened must still be the checked path.
  char opened[4096];
  const std::string self = "/proc/self/fd/" + std::to_string(file.fd);
  const ssize_t n = ::readlink(self.c_str(), opened, sizeof opened);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof opened) return std::nullopt;
  if (std::string(opened, static_cast<size_t>(n)) != resolved_path) return std::nullopt;
  return read_open_file(file.fd);
}

}  // namespace trelvik
