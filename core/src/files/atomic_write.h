// Writing a file so it is either wholly the old one or wholly the new one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trelvik {

// Nothing on success, else "cannot_write", "folder_gone" or "file_exists".
// With must_not_exist nothing that exists at the path (a dangling link
// included) is ever replaced.
std::optional<std::string> write_file_atomic(const std::string& path, std::string_view bytes,
                                             bool must_not_exist = false);

// The hidden temporary file a write of `path` uses, in the same folder.
std::string temporary_path_for(const std::string& path);

}  // namespace trelvik
