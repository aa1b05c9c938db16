// The size test comes before any byte is read, and the read itself is bounded.
#include "files/text_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace trelvik {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

FileResult<std::string> read_regular_file(const std::string& path, uint64_t limit) {
  using R = FileResult<std::string>;
  if (path.find('\0') != std::string::npos) return R::fail(CANNOT_READ);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return R::fail(CANNOT_READ);
  if (static_cast<uint64_t>(st.st_size) > limit) return R::fail(TOO_BIG);

  // Non-blocking, so a FIFO swapped in after the test above cannot hold the
  // open; the descriptor is then tested again for what it really is.
  const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) return R::fail(CANNOT_READ);
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return R::fail(CANNOT_READ);
  if (static_cast<uint64_t>(st.st_size) > limit) return R::fail(TOO_BIG);

  const uint64_t cap = limit == UINT64_MAX ? limit : limit + 1;
  std::string bytes;
  bytes.resize(static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size) + 1, cap)));
  size_t got = 0;
  while (got < cap) {
    if (got == bytes.size()) bytes.resize(static_cast<size_t>(std::min<uint64_t>(cap, bytes.size() * 2 + 4096)));
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return R::fail(CANNOT_READ);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > limit) return R::fail(TOO_BIG);
  bytes.resize(got);
  return bytes;
}

FileResult<DecodedText> read_text_file(const std::string& path) {
  auto bytes = read_regular_file(path, MAX_TEXT_FILE_BYTES);
  if (!bytes) return FileError{bytes.error()};
  return decode_text(bytes.value());
}

}  // namespace trelvik
