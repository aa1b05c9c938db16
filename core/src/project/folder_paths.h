// Joining a folder and a name, and the parent of a path as text, for the folder commands' replies.
#pragma once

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

}  // namespace trelvik
