// Paths are split by their components, so "a/b/" and "a/b/." both name b in a.
#include "files/path_parts.h"

#include <sys/stat.h>

namespace trelvik {
namespace {

// Finds the last real component of a path by scanning backwards over the text, without asking the
// file system. file_name_of and split_path both cut their answers from the Span that
// last_component gives, and both refuse "..", whose real name the text does not tell. The two
// look-ups at the end do go to the file system and share nothing with the splitting.
struct Span {
  size_t start = 0, end = 0;
  bool found = false;
};

// Where the last component that is not "." lies in the path.
Span last_component(std::string_view path) {
  Span span;
  size_t end = path.size();
  while (end > 0) {
    while (end > 0 && path[end - 1] == '/') --end;
    size_t start = end;
    while (start > 0 && path[start - 1] != '/') --start;
    if (start == end) break;
    if (path.substr(start, end - start) != ".") return {start, end, true};
    // Goes on before the "." just seen: "a/b/./" first yields 4 to 5, then "b" at 2 to 3.
    end = start;
  }
  return span;
}

}  // namespace

// The view points into the caller's path and is valid only as long as that text is.
std::optional<std::string_view> file_name_of(std::string_view path) {
  const Span span = last_component(path);
  if (!span.found) return std::nullopt;
  const std::string_view name = path.substr(span.start, span.end - span.start);
  if (name == "..") return std::nullopt;
  return name;
}

std::optional<PathParts> split_path(std::string_view path) {
  const Span span = last_component(path);
  if (!span.found) return std::nullopt;
  const std::string_view name = path.substr(span.start, span.end - span.start);
  if (name == "..") return std::nullopt;
  std::string_view folder = path.substr(0, span.start);
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  if (folder.empty()) folder = ".";
  return PathParts{std::string(folder), std::string(name)};
}

bool is_folder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// False on every lstat failure, not only for a missing path.
bool exists_no_follow(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace trelvik
