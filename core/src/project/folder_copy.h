// Copying a saved project's folder: the walk that lists it within the caps, then the copy itself.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "project/project_rollback.h"

namespace trelvik {

inline constexpr size_t MAX_COPY_FILES = 500;
inline constexpr uint64_t MAX_COPY_BYTES = 524'288'000;  // 500 MiB

struct CopyFile {
  std::string relative;
  dev_t device;  // as the walk saw the file, so a file swapped in afterwards is not copied
  ino_t inode;
};

struct CopyList {
  std::vector<std::string> folders;  // relative, each before the folders inside it
  std::vector<CopyFile> files;
};

// Everything under `source` but hidden entries and anything that is neither a
// folder nor a regular file (links are never followed): "too_big" past 500
// files or 500 MiB, "cannot_write" when a folder or an entry cannot be read.
FileResult<CopyList> list_folder_copy(const std::string& source);

// Makes the folders and copies the files into `target`, adding each to the
// rollback; false at the first failure.
bool copy_folder_files(const std::string& source, const std::string& target, const CopyList& list,
                       ProjectRollback& rollback);

// The bytes and permission bits of an open regular file into a new empty one:
// a copy-on-write clone where the file system has it, else copy_file_range,
// else plain reads and writes.
bool copy_file_contents(int from_fd, int to_fd);

}  // namespace trelvik
