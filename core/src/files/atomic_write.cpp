// Hidden temporary file beside the target, flushed, then renamed (or placed
// without replacing) into place, and the folder flushed after it. A new file
// is written with no name at all and linked in whole where the system can.
#include "files/atomic_write.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/content_hash.h"
#include "files/path_parts.h"
#include "files/regular_open.h"

namespace trelvik {
namespace {

constexpr size_t NAME_MAX_BYTES = 255;
constexpr std::string_view TEMP_SUFFIX = ".trelvik-tmp";

bool flush(int fd) {
  int r;
  do r = ::fsync(fd);
  while (r != 0 && errno == EINTR);
  return r == 0;
}

// A rename is durable only once its folder is flushed too.
void flush_folder(int folder) {
  const UniqueFd fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) flush(fd.get());
}

// A name cut to at most `max` bytes, never inside a UTF-8 character.
std::string_view cut_at_character(std::string_view name, size_t max) {
  if (name.size() <= max) return name;
  size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

std::string temporary_name(const std::string& name) {
  if (1 + name.size() + TEMP_SUFFIX.size() <= NAME_MAX_BYTES) return "." + name + std::string(TEMP_SUFFIX);
  // Too long to fit: a prefix and a hash of the whole name keep it one name per target.
  const std::string tag = "-" + content_hash(name).substr(0, 8);
  const size_t room = NAME_MAX_BYTES - 1 - tag.size() - TEMP_SUFFIX.size();
  return "." + std::string(cut_at_character(name, room)) + tag + std::string(TEMP_SUFFIX);
}

std::string join(const PathParts& parts, const std::string& name, const std::string& path) {
  if (parts.folder == "." && path.find('/') == std::string::npos) return name;
  return parts.folder + (parts.folder.back() == '/' ? "" : "/") + name;
}

// Puts tmp at target only if nothing is there. The hard link is the road where
// the exclusive rename is unsupported; a check right before a plain rename the last.
std::optional<std::string> place_new(int folder, const std::string& tmp_name, const std::string& tmp,
                                     const std::string& target, const MoveOps& ops) {
  const FsStatus renamed = ops.rename_excl(tmp, target);
  if (!renamed) return std::nullopt;
  if (renamed->kind == FsErrorKind::AlreadyExists) return std::string(FILE_EXISTS);
  const bool unsupported = renamed->number == EINVAL || renamed->number == ENOSYS || renamed->number == ENOTSUP ||
                           renamed->kind == FsErrorKind::Unsupported;
  if (!unsupported) return std::string(CANNOT_WRITE);
  const FsStatus linked = ops.hard_link(tmp, target);
  if (!linked) {
    ::unlinkat(folder, tmp_name.c_str(), 0);
    return std::nullopt;
  }
  if (linked->kind == FsErrorKind::AlreadyExists || exists_no_follow(target)) return std::string(FILE_EXISTS);
  if (::renameat(folder, tmp_name.c_str(), AT_FDCWD, target.c_str()) != 0) return std::string(CANNOT_WRITE);
  return std::nullopt;
}

enum class Unnamed { placed, exists, failed, unsupported };

// A link to the open file itself, 0 or the error number: through /proc, which
// needs no privilege, or by the descriptor where /proc is not mounted.
int link_open_file(int fd, const std::string& target) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  const int error = errno;
  if (error != ENOENT || ::access("/proc/self/fd", F_OK) == 0) return error;
  if (::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) return 0;
  // Only a privileged process links by descriptor: the named road is left.
  return errno == EEXIST ? EEXIST : ENOTSUP;
}

// A new file written without a name until it is whole, then linked to the
// target, which fails when anything is there: a write cut short leaves
// nothing behind. "unsupported" where the folder's file system makes no
// unnamed files or cannot link one in; the named temporary is the road there.
Unnamed write_unnamed(int folder, const std::string& path, std::string_view bytes) {
  const UniqueFd fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (!fd) return Unnamed::unsupported;
  if (!write_all(fd.get(), bytes) || !flush(fd.get())) return Unnamed::failed;
  // The link names the target by its path, as the rename does, so a folder
  // moved meanwhile gets nothing of the write.
  switch (link_open_file(fd.get(), path)) {
    case 0: return Unnamed::placed;
    case EEXIST: return Unnamed::exists;
    case ENOENT:
    case ENOTDIR: return Unnamed::failed;
    default: return Unnamed::unsupported;  // a file system without hard links, say
  }
}

std::optional<std::string> write_atomic(const std::string& path, std::string_view bytes, bool must_not_exist,
                                        const MoveOps& ops, bool unnamed_first) {
  // A NUL would cut the path short at the system call: another file.
  if (path.find('\0') != std::string::npos) return std::string(CANNOT_WRITE);
  const auto parts = split_path(path);
  if (!parts) return std::string(CANNOT_WRITE);
  // The temporary file is made and removed through this descriptor, so it is
  // found again wherever the folder has been renamed or moved meanwhile.
  const UniqueFd folder(::open(parts->folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return std::string(FOLDER_GONE);
  if (must_not_exist && exists_no_follow(path)) return std::string(FILE_EXISTS);
  const auto gone_or = [&](FileErrorCode code) {
    return std::string(code == CANNOT_WRITE && !is_folder(parts->folder) ? FOLDER_GONE : code);
  };

  if (must_not_exist && unnamed_first) {
    switch (write_unnamed(folder.get(), path, bytes)) {
      case Unnamed::placed: flush_folder(folder.get()); return std::nullopt;
      case Unnamed::exists: return std::string(FILE_EXISTS);
      case Unnamed::failed: return gone_or(CANNOT_WRITE);
      case Unnamed::unsupported: break;
    }
  }

  const std::string tmp_name = temporary_name(parts->name);
  const std::string tmp = join(*parts, tmp_name, path);
  ::unlinkat(folder.get(), tmp_name.c_str(), 0);  // a leftover of an interrupted earlier write

  std::optional<std::string> error;
  const int fd = ::openat(folder.get(), tmp_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    error = CANNOT_WRITE;
  } else {
    struct stat target;
    // Only the permission bits carry over; owner and group stay ours.
    if (!must_not_exist && ::stat(path.c_str(), &target) == 0) ::fchmod(fd, target.st_mode & 07777);
    const bool written = write_all(fd, bytes) && flush(fd);
    if (::close(fd) != 0 || !written) error = CANNOT_WRITE;
  }
  if (!error) {
    if (must_not_exist)
      error = place_new(folder.get(), tmp_name, tmp, path, ops);
    else if (::renameat(folder.get(), tmp_name.c_str(), AT_FDCWD, path.c_str()) != 0)
      error = CANNOT_WRITE;
  }
  if (error) {
    ::unlinkat(folder.get(), tmp_name.c_str(), 0);
    return gone_or(*error);
  }
  flush_folder(folder.get());
  return std::nullopt;
}

}  // namespace

bool is_temporary_name(std::string_view name) {
  return name.size() > 1 + TEMP_SUFFIX.size() && name.starts_with('.') && name.ends_with(TEMP_SUFFIX);
}

std::string temporary_path_for(const std::string& path) {
  const auto parts = split_path(path);
  if (!parts) return {};
  return join(*parts, temporary_name(parts->name), path);
}

std::optional<std::string> write_file_atomic(const std::string& path, std::string_view bytes, bool must_not_exist) {
  return write_atomic(path, bytes, must_not_exist, system_move_ops(), true);
}

std::optional<std::string> write_file_atomic(const std::string& path, std::string_view bytes, bool must_not_exist,
                                             const MoveOps& ops) {
  return write_atomic(path, bytes, must_not_exist, ops, false);
}

}  // namespace trelvik
