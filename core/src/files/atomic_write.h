// Writing a file so it is either wholly the old one or wholly the new one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/moves.h"

namespace trelvik {

// Nothing on success, else "cannot_write", "folder_gone" or "file_exists".
// With must_not_exist nothing that exists at the path (a dangling link
// included) is ever replaced. No failure leaves the temporary file behind.
std::optional<std::string> write_file_atomic(const std::string& path, std::string_view bytes,
                                             bool must_not_exist = false);

// The same, placing a new file through the given primitives (tests make them fail).
std::optional<std::string> write_file_atomic(const std::string& path, std::string_view bytes, bool must_not_exist,
                                             const MoveOps& ops);

// The hidden temporary file a write of `path` uses, in the same folder:
// "." + name + ".trelvik-tmp", with a long name shortened so it still fits.
std::string temporary_path_for(const std::string& path);

}  // namespace trelvik
