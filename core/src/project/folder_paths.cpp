// Text-level path pieces; the names come from path_parts so every command splits paths alike.
#include "project/folder_paths.h"

#include <stdlib.h>

#include "files/path_parts.h"

namespace trelvik {

std::string join_path(std::string_view folder, std::string_view name) {
  std::string out(folder);
  // An empty folder gives "/name", an absolute path, which is why the copy walk tests for an empty
  // relative path before joining.
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

std::string parent_text(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || path == "/") return "";
  if (slash == 0) return "/";
  // Doubled slashes go too: for "/a//b" the cut leaves "/a/", which becomes "/a". The size test
  // keeps a lone "/" whole.
  std::string_view parent = path.substr(0, slash);
  while (parent.size() > 1 && parent.back() == '/') parent.remove_suffix(1);
  return std::string(parent);
}

std::string last_name(std::string_view path) { return std::string(file_name_of(path).value_or("")); }

std::optional<std::string> real_path(const std::string& path) {
  if (path.find('\0') != std::string::npos) return std::nullopt;
  // Given a null buffer, realpath allocates the result, so it is copied and then freed.
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return std::nullopt;
  std::string out = real;
  ::free(real);
  return out;
}

}  // namespace trelvik
