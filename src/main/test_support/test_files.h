// File work of the test-support commands, fenced into the system's temporary folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/regular_open.h"

namespace trelvik {

// The temporary folder as the platform reports it ($TMPDIR, else /tmp), not canonicalised.
std::string system_temp_dir();

// True when `path` lies strictly inside the canonical form of `temp_dir`. A path
// that does not exist yet is judged by its nearest existing ancestor; a ".."
// component, or a dangling link at the path, is refused outright.
bool test_path_allowed(const std::string& path, const std::string& temp_dir);

// The log folder, created with its parents; nothing when it cannot be had.
std::optional<std::string> ensure_log_dir();

// Log and snapshot names: no "/", "\" or NUL, no leading ".".
bool log_name_ok(std::string_view name);

// Creates temp_dir/"trelvik-<pid>-<name>" with its parents; its canonical path.
// The name must be one plain component.
std::optional<std::string> make_scratch_folder(const std::string& temp_dir, long pid, const std::string& name);

// Folder with `count` empty files e00000.<ext> onward; ext defaults to "dat".
bool make_test_tree(const std::string& path, uint64_t count, const std::optional<std::string>& ext,
                    const std::string& temp_dir);

// Removes a guarded folder whose own name begins "trelvik-"; a link there is removed, not followed.
bool delete_test_tree(const std::string& path, const std::string& temp_dir);

// Unguarded helpers; the commands check the path first. None waits on a pipe
// or a device, and each writes or reads only a regular file.
bool write_whole_file(const std::string& path, std::string_view bytes, Links links);  // create or truncate
bool write_repeated(const std::string& path, char byte, uint64_t size);
std::optional<std::string> read_whole_file(const std::string& path);
bool move_path(const std::string& from, const std::string& to);
// Entry names sorted by their bytes, then made valid UTF-8.
std::vector<std::string> list_folder(const std::string& path);

}  // namespace trelvik
