// The size test comes before any byte is read, and the read itself is bounded.
#include "files/text_read.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "files/regular_open.h"

namespace trelvik {

FileResult<std::string> read_at_most(int fd, uint64_t size_hint, uint64_t limit) {
  using R = FileResult<std::string>;
  const uint64_t cap = limit == UINT64_MAX ? limit : limit + 1;
  std::string bytes;
  bytes.resize(static_cast<size_t>(std::min<uint64_t>(size_hint + 1, cap)));
  size_t got = 0;
  while (got < cap) {
    if (got == bytes.size()) bytes.resize(static_cast<size_t>(std::min<uint64_t>(cap, bytes.size() * 2 + 4096)));
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return R::fail(CANNOT_READ);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > limit) return R::fail(TOO_BIG);
  bytes.resize(got);
  return bytes;
}

FileResult<std::string> read_regular_file(const std::string& path, uint64_t limit) {
  using R = FileResult<std::string>;
  const auto file = open_regular_file(path);
  if (!file) return R::fail(CANNOT_READ);
  const auto size = static_cast<uint64_t>(file->st.st_size);
  if (size > limit) return R::fail(TOO_BIG);
  // The file may still grow after fstat: the read stops one byte past the limit.
  return read_at_most(file->fd.get(), size, limit);
}

FileResult<DecodedText> read_text_file(const std::string& path) {
  auto bytes = read_regular_file(path, MAX_TEXT_FILE_BYTES);
  if (!bytes) return FileError{bytes.error()};
  return decode_text(bytes.value());
}

}  // namespace trelvik
