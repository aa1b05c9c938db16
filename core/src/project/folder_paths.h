// Joining a folder and a name, and the parent of a path as text, for the folder commands' replies.
#pragma once

#include <dirent.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace trelvik {

// folder + "/" + name, without doubling a slash the folder ends with.
std::string join_path(std::string_view folder, std::string_view name);

// The path less its last component: "" for a bare name or the root, "/" for a
// file in the root. Trailing slashes do not make a component.
std::string parent_text(std::string_view path);

// The last component, or "" when there is none (a root, "..", an empty path).
std::string last_name(std::string_view path);

// The real path (absolute, links and "." / ".." resolved); none when it cannot
// be resolved or the path holds a NUL, which would make it another path.
std::optional<std::string> real_path(const std::string& path);

// A folder listing that closes itself.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

}  // namespace trelvik
