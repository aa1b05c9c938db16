// Saving a new project as a folder, and saving a copy of a saved project: all or nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_error.h"
#include "project/project_rollback.h"

namespace trelvik {

struct NamedFile {
  std::string name;  // inside the project folder
  std::string text;
  bool picture = false;  // bytes by name from the built-in and gallery pictures; text unused
  bool bom = false;
  std::string encoding;
  std::string eol;
};

// A written file's size and content_hash: the page hands it back with the
// file's next write, so a change made by another program meanwhile is noticed.
struct DiskFingerprint {
  uint64_t size = 0;
  std::string hash;
};

struct SavedProject {
  std::string folder;
  std::vector<std::string> paths;        // of the given files, in their order
  std::vector<DiskFingerprint> on_disk;  // of the bytes written, one per path
};

using PictureLookup = std::optional<std::string_view> (*)(std::string_view name);

// Writes each file into `folder` atomically, in order, recording it in the
// rollback and its path and fingerprint in `written`; false at the first file
// that cannot be written.
bool write_project_files(const std::string& folder, const std::vector<NamedFile>& files, bool must_not_exist,
                         PictureLookup pictures, ProjectRollback& rollback, SavedProject& written);

// "folder_exists" when something is at `path`, else "cannot_write".
FileErrorCode folder_error_code(const std::string& path, int error_number);

// A new folder `name` (cleaned) in `parent` holding the files; "cannot_write"
// or "folder_exists", with nothing left behind.
FileResult<SavedProject> save_project(const std::string& parent, std::string_view name,
                                      const std::vector<NamedFile>& files, PictureLookup pictures);

// A copy of the project `folder` as `name` (cleaned) in `parent`, with the
// open files written over their copies; also "too_big" past 500 files or 500 MiB.
FileResult<SavedProject> save_copy(const std::string& folder, const std::string& parent, std::string_view name,
                                   const std::vector<NamedFile>& files, PictureLookup pictures);

}  // namespace trelvik
