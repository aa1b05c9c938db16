// The last component of a path and the folder before it, as a path library sees them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trelvik {

struct PathParts {
  std::string folder;  // "." for a bare name
  std::string name;
};

// The last component: trailing slashes and "." components do not count; none
// for an empty path, a root, or a path ending in "..".
std::optional<std::string_view> file_name_of(std::string_view path);

// The folder and the file name of a path that has a file name.
std::optional<PathParts> split_path(std::string_view path);

// A folder there, symbolic links followed.
bool is_folder(const std::string& path);

// Anything there, a dangling symbolic link included.
bool exists_no_follow(const std::string& path);

}  // namespace trelvik
