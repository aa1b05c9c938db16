// Reading a whole regular file, refusing folders and anything that is not one.
#pragma once

#include <optional>
#include <string>

namespace trelvik {

// The file's bytes, or none when it cannot be opened or read, or is no regular file.
std::optional<std::string> read_regular_file(const std::string& path);

// As read_regular_file, but only when the path is already resolved and still names
// that same file once opened: a link swapped in on the way is refused.
std::optional<std::string> read_resolved_file(const std::string& resolved_path);

}  // namespace trelvik
