// Reading a file whose path was resolved and checked, so that what is read is what was checked.
#pragma once

#include <optional>
#include <string>

namespace trelvik {

// The bytes of the regular file at an already resolved path, or none when it
// cannot be read or when, once opened, it is no longer that path (a link
// swapped in on the way).
std::optional<std::string> read_resolved_file(const std::string& resolved_path);

}  // namespace trelvik
