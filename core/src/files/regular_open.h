// Opening a file the learner or another program could replace: never waits on a pipe or a device, and only ever a regular file.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trelvik {

// A descriptor that closes itself.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

enum class Links { follow, refuse };  // refuse: a link as the last component is not opened
// append: writes go to the end; replace: what was there goes first. Both make the file when missing.
enum class Access { read, append, replace };

struct OpenRule {
  Access access = Access::read;
  Links links = Links::follow;
  int at = AT_FDCWD;  // a folder descriptor a relative path is taken from
};

struct RegularFile {
  UniqueFd fd;
  struct stat st;  // as fstat saw the opened file
};

// Opens without blocking (a FIFO or device swapped in cannot hold the caller),
// then requires fstat to report a regular file. None when that fails, with
// errno from the open, ELOOP for a refused link, EINVAL for something that is
// not a regular file or a path holding NUL. O_NONBLOCK stays set, which does
// nothing to a regular file.
std::optional<RegularFile> open_regular_file(const std::string& path, OpenRule rule = {});

// Writes every byte, going on after a short write or an interrupted one.
bool write_all(int fd, std::string_view bytes);

}  // namespace trelvik
