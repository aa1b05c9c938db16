// Checks run right before a rewrite; they resolve nothing the caller did not ask for.
#include "files/write_checks.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/content_hash.h"
#include "files/path_parts.h"
#include "files/text_read.h"

namespace trelvik {
namespace {

// A root /a/b covers /a/b and /a/b/c, never /a/bc.
bool under(const std::string& path, const std::string& root) {
  if (root.empty()) return false;
  if (root == "/") return path.starts_with("/");
  const std::string_view r = root.back() == '/' ? std::string_view(root).substr(0, root.size() - 1) : root;
  return path.starts_with(r) && (path.size() == r.size() || path[r.size()] == '/');
}

}  // namespace

FileResult<std::string> check_write_target(const std::string& path, const std::vector<std::string>& roots) {
  using R = FileResult<std::string>;
  if (path.find('\0') != std::string::npos) return R::fail(CANNOT_WRITE);
  const size_t slash = path.rfind('/');
  const auto parts = split_path(path);
  // A bare file name has no parent to resolve.
  if (!parts || slash == std::string::npos) return R::fail(CANNOT_WRITE);
  char* real = ::realpath(parts->folder.c_str(), nullptr);
  if (!real) return R::fail(CANNOT_WRITE);
  std::string target = real;
  ::free(real);
  target += (target.back() == '/' ? "" : "/") + parts->name;

  bool inside = false;
  for (const auto& root : roots) inside = inside || under(target, root);
  if (!inside) return R::fail(CANNOT_WRITE);

  struct stat st;
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return R::fail(CANNOT_WRITE);
  if ((st.st_mode & 0222) == 0) return R::fail(READ_ONLY);
  if (::access(target.c_str(), W_OK) != 0) return R::fail(READ_ONLY);
  return target;
}

FileResult<std::string> check_unchanged(const std::string& path, uint64_t size, const std::string& hash) {
  using R = FileResult<std::string>;
  auto bytes = read_regular_file(path, size);
  if (!bytes) return R::fail(bytes.error() == TOO_BIG ? CHANGED_ON_DISK : CANNOT_WRITE);
  if (bytes->size() != size || content_hash(*bytes) != hash) return R::fail(CHANGED_ON_DISK);
  return bytes;
}

bool refuses_writing(const std::string& path) {
  if (path.find('\0') != std::string::npos) return false;
  const auto parts = split_path(path);
  if (!parts) return false;
  // A new file is made in the folder and renamed over the old one, so the folder decides first.
  if (::access(parts->folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) return true;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (a.find('\0') != std::string::npos || b.find('\0') != std::string::npos) return false;
  if (::lstat(a.c_str(), &sa) != 0 || ::lstat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace trelvik
