// Writing a file so it is either wholly the old one or wholly the new one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/moves.h"

namespace trelvik {

// Nothing on success, else "cannot_write", "folder_gone" or "file_exists".
// With must_not_exist nothing that exists at the path (a dangling link
// included) is ever replaced, and the new file has no name until it is whole,
// where the file system can make such a file. No failure leaves the temporary
// file behind.
std::optional<std::string> write_file_atomic(const std::string& path, std::string_view bytes,
                                             bool must_not_exist = false);

// The same by the named temporary alone, the road of a file system without
// unnamed files, placing a new file through the given primitives (tests make them fail).
std::optional<std::string> write_file_atomic(const std::string& path, std::string_view bytes, bool must_not_exist,
                                             const MoveOps& ops);

// The hidden temporary file a write of `path` uses, in the same folder:
// "." + name + ".trelvik-tmp", with a long name shortened so it still fits.
std::string temporary_path_for(const std::string& path);

// A name of that form: a dot, something, then ".trelvik-tmp".
bool is_temporary_name(std::string_view name);

}  // namespace trelvik
