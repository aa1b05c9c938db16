// The exclusive rename comes first; the hard link is taken only where the file
// system cannot rename exclusively, and a plain rename only after a check.
#include "files/moves.h"
#include "files/path_parts.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace trelvik {
namespace {

// Moves files by trying one primitive after another until one settles the matter. move_no_replace
// takes its first two steps from the MoveOps it is given, and rename_via_temp runs that same
// sequence towards a generated name, picking a new one when the name is taken. Failures travel as
// FsError and are cut down to a file error code just before they are returned. This counter is
// state shared by all calls, atomic so that concurrent ones in a process draw different numbers.
std::atomic<uint64_t> g_rename_counter{0};

// EINVAL counts because renameat2 reports it when the file system does not know the flag. fs_error
// files that number under Other, so the kind alone would miss it.
bool unsupported(const FsError& e) {
  return e.number == EINVAL || e.number == ENOTSUP || e.number == ENOSYS || e.number == EOPNOTSUPP ||
         e.kind == FsErrorKind::Unsupported;
}

bool has_nul(const std::string& s) { return s.find('\0') != std::string::npos; }

}  // namespace

FsError fs_error(int error_number) {
  switch (error_number) {
    case ENOENT: return {error_number, FsErrorKind::NotFound};
    case EEXIST: return {error_number, FsErrorKind::AlreadyExists};
    case ENOSYS:
    case ENOTSUP: return {error_number, FsErrorKind::Unsupported};
    default: return {error_number, FsErrorKind::Other};
  }
}

FsStatus rename_exclusive(const std::string& from, const std::string& to) {
  if (has_nul(from) || has_nul(to)) return FsError{EINVAL, FsErrorKind::Other};
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return std::nullopt;
  return fs_error(errno);
}

FsStatus link_file(const std::string& from, const std::string& to) {
  if (has_nul(from) || has_nul(to)) return FsError{EINVAL, FsErrorKind::Other};
  if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0) return std::nullopt;
  return fs_error(errno);
}

const MoveOps& system_move_ops() {
  static const MoveOps ops{rename_exclusive, link_file};
  return ops;
}

FileErrorCode move_error_code(const FsError& error) {
  switch (error.kind) {
    case FsErrorKind::AlreadyExists: return FILE_EXISTS;
    case FsErrorKind::NotFound: return NOT_FOUND;
    default: return CANNOT_WRITE;
  }
}

std::optional<std::string> move_no_replace(const std::string& from, const std::string& to, const MoveOps& ops) {
  const FsStatus renamed = ops.rename_excl(from, to);
  if (!renamed) return std::nullopt;
  // Only a missing ability leads on to the next primitive; EEXIST or ENOENT, for instance, is a
  // final answer.
  if (!unsupported(*renamed)) return std::string(move_error_code(*renamed));

  const FsStatus linked = ops.hard_link(from, to);
  if (!linked) {
    if (::unlink(from.c_str()) == 0) return std::nullopt;
    ::unlink(to.c_str());  // two names for one file would be a half-done move
    return std::string(CANNOT_WRITE);
  }
  // Other link failures, such as EPERM where hard links do not exist, fall through to the plain
  // rename.
  if (linked->kind == FsErrorKind::NotFound || linked->kind == FsErrorKind::AlreadyExists)
    return std::string(move_error_code(*linked));
  if (exists_no_follow(to)) return std::string(FILE_EXISTS);
  if (::rename(from.c_str(), to.c_str()) != 0) return std::string(move_error_code(fs_error(errno)));
  return std::nullopt;
}

// The process id separates processes and the counter separates calls: "Foo.txt", 12 and 3 give
// ".Foo.txt.12-3.trelvik-rename".
std::string rename_temp_name(const std::string& old_name, long pid, uint64_t counter) {
  return "." + old_name + "." + std::to_string(pid) + "-" + std::to_string(counter) + ".trelvik-rename";
}

FileResult<std::string> rename_via_temp(const std::string& folder, const std::string& old_name,
                                        const std::string& from, const MoveOps& ops) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const uint64_t n = g_rename_counter.fetch_add(1);
    // An empty folder adds no slash, which would turn a relative path into one at the root.
    const std::string temp = (folder.empty() || folder.back() == '/' ? folder : folder + "/") +
                             rename_temp_name(old_name, static_cast<long>(::getpid()), n);
    const auto failed = move_no_replace(from, temp, ops);
    if (!failed) return temp;
    // Only a taken name is worth another number; any other failure would meet the next name too.
    if (*failed != FILE_EXISTS) return FileResult<std::string>::fail(*failed);
  }
  return FileResult<std::string>::fail(CANNOT_WRITE);
}

}  // namespace trelvik
