// The one non-blocking, regular-file-only open every outside file goes through.
#include "files/regular_open.h"

#include <unistd.h>

#include <cerrno>

namespace trelvik {

void UniqueFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

std::optional<RegularFile> open_regular_file(const std::string& path, OpenRule rule) {
  if (path.find('\0') != std::string::npos) {
    errno = EINVAL;
    return std::nullopt;
  }
  int flags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  switch (rule.access) {
    case Access::read: flags |= O_RDONLY; break;
    case Access::append: flags |= O_WRONLY | O_APPEND | O_CREAT; break;
    // O_TRUNC only ever cuts a regular file: a FIFO or a device is left as it is.
    case Access::replace: flags |= O_WRONLY | O_TRUNC | O_CREAT; break;
  }
  if (rule.links == Links::refuse) flags |= O_NOFOLLOW;
  RegularFile file{UniqueFd(::openat(rule.at, path.c_str(), flags, 0666)), {}};
  if (!file.fd) return std::nullopt;
  if (::fstat(file.fd.get(), &file.st) != 0) return std::nullopt;
  if (!S_ISREG(file.st.st_mode)) {
    errno = EINVAL;
    return std::nullopt;
  }
  return file;
}

bool write_all(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace trelvik
