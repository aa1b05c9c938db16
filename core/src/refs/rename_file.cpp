// Every check comes before the first move; a file is only ever moved within
// one folder, and an existing file at the new name is never replaced.
#include "refs/rename_file.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>

#include "files/name_forms.h"
#include "files/path_parts.h"
#include "project/folder_paths.h"
#include "files/write_checks.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

std::optional<std::string> real_folder(const std::string& path) {
  const auto parts = split_path(path);
  if (!parts) return std::nullopt;
  char* real = ::realpath(parts->folder.c_str(), nullptr);
  if (!real) return std::nullopt;
  std::string out = real;
  ::free(real);
  return out;
}


bool has_nul(const std::string& s) { return s.find('\0') != std::string::npos; }

}  // namespace

FileResult<std::string> rename_file(const std::string& from, const std::string& to, const RootCheck& in_roots,
                                    std::string* stranded_at, const MoveOps& ops) {
  using R = FileResult<std::string>;
  if (has_nul(from) || has_nul(to)) return R::fail(CANNOT_WRITE);
  if (!in_roots(from)) {
    // A file that vanished from a project folder is "not_found", not refused.
    const auto parts = split_path(from);
    if (exists_no_follow(from) || !parts || !in_roots(parts->folder)) return R::fail(CANNOT_WRITE);
  }
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0) return R::fail(errno == ENOENT ? NOT_FOUND : CANNOT_WRITE);
  if (!S_ISREG(st.st_mode)) return R::fail(CANNOT_WRITE);

  const auto old_name = file_name_of(from), new_name = file_name_of(to);
  if (!old_name || !new_name || !is_valid_utf8(*old_name) || !is_valid_utf8(*new_name)) return R::fail(CANNOT_WRITE);
  const auto folder = real_folder(from);
  if (!folder) return R::fail(NOT_FOUND);
  const auto to_folder = real_folder(to);
  if (!to_folder || *to_folder != *folder) return R::fail(CANNOT_WRITE);

  const std::string old_path = join_path(*folder, *old_name), new_path = join_path(*folder, *new_name);
  const std::string answer = to_valid_utf8(new_path);
  if (*old_name == *new_name) return answer;

  if (names_equal_nfc(*old_name, *new_name)) {
    // A file system that ignores case shows the file itself under the new name.
    if (exists_no_follow(new_path) && !same_file(new_path, old_path)) return R::fail(FILE_EXISTS);
    const auto temp = rename_via_temp(*folder, std::string(*old_name), old_path, ops);
    if (!temp) return R::fail(temp.error());
    const auto failed = move_no_replace(*temp, new_path, ops);
    if (!failed) return answer;
    if (!move_no_replace(*temp, old_path, ops)) return R::fail(*failed);
    // Last way back; the check keeps it from replacing a file made meanwhile.
    if (!exists_no_follow(old_path) && ::rename(temp->c_str(), old_path.c_str()) == 0) return R::fail(*failed);
    if (stranded_at) *stranded_at = *temp;
    return R::fail(CANNOT_WRITE);
  }

  if (exists_no_follow(new_path)) return R::fail(FILE_EXISTS);
  if (const auto failed = move_no_replace(old_path, new_path, ops)) return R::fail(*failed);
  return answer;
}

}  // namespace trelvik
