// Whether a file may be rewritten, whether it is still as recorded, whether two paths are one file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/file_error.h"

namespace trelvik {

// The resolved path to write to (real parent + file name), or "cannot_write"
// (no parent or name, outside every root, not a regular file) or "read_only".
FileResult<std::string> check_write_target(const std::string& path, const std::vector<std::string>& roots);

// The file's bytes when it still has `size` bytes and this content_hash, else
// "changed_on_disk"; "cannot_write" when it cannot be read. Reads at most size + 1 bytes.
FileResult<std::string> check_unchanged(const std::string& path, uint64_t size, const std::string& hash);

// Whether this process may not write the file: its folder refuses new files,
// or the file is there and refuses writing. Asked after a write has failed.
bool refuses_writing(const std::string& path);

// Both exist (links not followed) and are one file.
bool same_file(const std::string& a, const std::string& b);

}  // namespace trelvik
