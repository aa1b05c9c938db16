// Opening a file whose path was resolved and checked, so that what is read is what was checked.
#pragma once

#include <optional>
#include <string>

#include "files/regular_open.h"

namespace trelvik {

// The regular file at an already resolved path, opened for reading, or none
// when it cannot be opened or when, once opened, it is no longer that path (a
// link swapped in on the way).
std::optional<RegularFile> open_resolved_file(const std::string& resolved_path);

}  // namespace trelvik
