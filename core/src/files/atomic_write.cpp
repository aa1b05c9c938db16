// Hidden temporary file beside the target, flushed, then renamed (or linked) into place.
#include "files/atomic_write.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace trelvik {
namespace {

struct SplitPath {
  std::string folder;
  std::string name;
};

std::optional<SplitPath> split(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  if (slash == 0) folder = "/";
  if (folder.empty()) folder = ".";
  return SplitPath{folder, name};
}

bool is_folder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists_no_follow(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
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

bool flush(int fd) {
  int r;
  do r = ::fsync(fd);
  while (r != 0 && errno == EINTR);
  return r == 0;
}

// A rename is durable only once its folder is flushed too.
void flush_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  flush(fd);
  ::close(fd);
}

// Moves tmp to target only if nothing is there: renameat2 where the file system
// has it, else a hard link, else a check right before a plain rename.
std::optional<std::string> place_new(const std::string& tmp, const std::string& target) {
  if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return std::nullopt;
  if (errno == EEXIST) return "file_exists";
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return "cannot_write";
  if (::link(tmp.c_str(), target.c_str()) == 0) {
    ::unlink(tmp.c_str());
    return std::nullopt;
  }
  if (errno == EEXIST) return "file_exists";
  if (exists_no_follow(target)) return "file_exists";
  if (::rename(tmp.c_str(), target.c_str()) != 0) return "cannot_write";
  return std::nullopt;
}

}  // namespace

std::string temporary_path_for(const std::string& path) {
  const auto parts = split(path);
  if (!parts) return {};
  return (parts->folder == "." && path.find('/') == std::string::npos ? "" : parts->folder + (parts->folder == "/" ? "" : "/")) +
         "." + parts->name + ".trelvik-tmp";
}

std::optional<std::string> write_file_atomic(const std::string& path, std::string_view bytes, bool must_not_exist) {
  const auto parts = split(path);
  if (!parts) return "cannot_write";
  if (!is_folder(parts->folder)) return "folder_gone";
  if (must_not_exist && exists_no_follow(path)) return "file_exists";

  const std::string tmp = temporary_path_for(path);
  ::unlink(tmp.c_str());  // a leftover of an interrupted earlier write

  std::optional<std::string> error;
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    error = "cannot_write";
  } else {
    const bool written = write_all(fd, bytes) && flush(fd);
    if (::close(fd) != 0 || !written) error = "cannot_write";
  }
  if (!error) {
    if (must_not_exist) {
      error = place_new(tmp, path);
    } else {
      struct stat st;
      if (::stat(path.c_str(), &st) == 0) ::chmod(tmp.c_str(), st.st_mode & 07777);
      if (::rename(tmp.c_str(), path.c_str()) != 0) error = "cannot_write";
    }
  }
  if (error) {
    ::unlink(tmp.c_str());
    if (*error == "cannot_write" && !is_folder(parts->folder)) error = "folder_gone";
    return error;
  }
  flush_folder(parts->folder);
  return std::nullopt;
}

}  // namespace trelvik
