// The new folder is made without replacing anything; every later step records
// what it made, so a failure plays the record back and leaves no half project.
#include "project/project_save.h"

#include <sys/stat.h>

#include <cerrno>

#include "files/atomic_write.h"
#include "files/content_hash.h"
#include "files/path_parts.h"
#include "files/text_encode.h"
#include "project/folder_copy.h"
#include "project/folder_paths.h"
#include "project/names.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

bool is_plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// `inner` is `outer` or lies inside it, component by component.
bool is_within(const std::string& inner, const std::string& outer) {
  if (inner == outer || outer == "/") return true;
  return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '/';
}

SavedProject saved(const std::string& folder, SavedProject written) {
  written.folder = to_valid_utf8(folder);
  for (auto& path : written.paths) path = to_valid_utf8(path);
  return written;
}

}  // namespace

bool write_project_files(const std::string& folder, const std::vector<NamedFile>& files, bool must_not_exist,
                         PictureLookup pictures, ProjectRollback& rollback, SavedProject& written) {
  for (const auto& file : files) {
    if (!is_plain_file_name(file.name)) return false;
    std::string bytes;
    if (file.picture) {
      const auto picture = pictures(file.name);
      if (!picture) return false;
      bytes = *picture;
    } else {
      auto encoded = encode_text(file.text, file.bom, file.encoding, file.eol);
      if (!encoded) return false;
      bytes = std::move(encoded.value());
    }
    const std::string path = join_path(folder, file.name);
    if (write_file_atomic(path, bytes, must_not_exist)) return false;
    written.paths.push_back(path);
    written.on_disk.push_back({bytes.size(), content_hash(bytes)});
    rollback.files.push_back(path);
  }
  return true;
}

FileErrorCode folder_error_code(const std::string& path, int error_number) {
  return error_number == EEXIST || exists_no_follow(path) ? FOLDER_EXISTS : CANNOT_WRITE;
}

FileResult<SavedProject> save_project(const std::string& parent, std::string_view name,
                                      const std::vector<NamedFile>& files, PictureLookup pictures) {
  const std::string cleaned = clean_project_name_text(name);
  // A parent that is not a whole absolute path names no place the learner chose:
  // an empty one would make the project in the root, a relative one wherever we run.
  const bool placed = parent.starts_with('/') && parent.find('\0') == std::string::npos;
  if (cleaned.empty() || !placed) return FileResult<SavedProject>::fail(CANNOT_WRITE);
  const std::string target = join_path(parent, cleaned);
  if (::mkdir(target.c_str(), 0777) != 0) return FileResult<SavedProject>::fail(folder_error_code(target, errno));
  const std::string folder = real_path(target).value_or(target);
  ProjectRollback rollback{{folder}, {}};
  SavedProject written;
  // Must-not-exist: a file another program makes there meanwhile is never replaced.
  if (!write_project_files(folder, files, true, pictures, rollback, written)) {
    rollback_project(rollback);
    return FileResult<SavedProject>::fail(CANNOT_WRITE);
  }
  return saved(folder, std::move(written));
}

FileResult<SavedProject> save_copy(const std::string& folder, const std::string& parent, std::string_view name,
                                   const std::vector<NamedFile>& files, PictureLookup pictures) {
  const std::string cleaned = clean_project_name_text(name);
  if (cleaned.empty()) return FileResult<SavedProject>::fail(CANNOT_WRITE);
  const auto source = real_path(folder);
  const auto place = real_path(parent);
  if (!source || !place) return FileResult<SavedProject>::fail(CANNOT_WRITE);
  const std::string target = join_path(*place, cleaned);
  if (exists_no_follow(target)) return FileResult<SavedProject>::fail(FOLDER_EXISTS);
  // A project copied into itself would copy its own copy.
  if (is_within(*place, *source)) return FileResult<SavedProject>::fail(CANNOT_WRITE);

  auto list = list_folder_copy(*source);
  if (!list) return FileResult<SavedProject>::fail(list.error());
  if (::mkdir(target.c_str(), 0777) != 0) return FileResult<SavedProject>::fail(folder_error_code(target, errno));
  ProjectRollback rollback{{target}, {}};
  SavedProject written;
  if (!copy_folder_files(*source, target, *list, rollback) ||
      !write_project_files(target, files, false, pictures, rollback, written)) {
    rollback_project(rollback);
    return FileResult<SavedProject>::fail(CANNOT_WRITE);
  }
  return saved(target, std::move(written));
}

}  // namespace trelvik
