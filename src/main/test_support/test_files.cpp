// CI runs as root, so the guard is strict: no "..", nothing at or above the
// temporary folder itself, and deletions only of our own scratch folders.
#include "main/test_support/test_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "files/text_read.h"
#include "main/shell/app_folders.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

namespace fs = std::filesystem;

// Creates, fills, reads and deletes files for the test commands. Paths for make_test_tree and
// delete_test_tree go through test_path_allowed, which resolves links and compares the result with
// the temporary folder component by component. Scratch folders get this prefix when they are made,
// and delete_test_tree removes nothing whose own name lacks it, so the two must keep sharing the
// constant. The reading, writing, moving and listing helpers at the end do no such check and rely
// on their caller for it.
constexpr std::string_view SCRATCH_PREFIX = "trelvik-";

// Compares whole components, so "a/../b" is caught and "a..b" is not. The loop also runs with
// start equal to the size, which ends a path with a trailing slash on an empty component.
bool has_dot_dot(const std::string& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return true;
    start = end + 1;
  }
  return false;
}

// Works on components, not characters: for the base /tmp, /tmp/a is inside, while /tmpx differs at
// its second component.
bool strictly_inside(const fs::path& target, const fs::path& base) {
  auto t = target.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++t) {
    if (b->empty()) continue;  // a trailing separator of the base
    if (t == target.end() || *t != *b) return false;
  }
  // Something must be left over after the base; the base itself, with or without a trailing
  // separator, is not inside.
  for (; t != target.end(); ++t)
    if (!t->empty()) return true;
  return false;
}

bool is_link(const std::string& path) {
  struct stat st;
  // lstat looks at the link itself, so a dangling link is recognised too; a missing path is simply
  // no link.
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// make_folders answers with a value on failure, hence the negation.
bool folders_made(const std::string& path) { return !make_folders(path).has_value(); }

// The path without a trailing separator or "." component: with one, a link
// there would be followed instead of judged and removed as a link.
fs::path without_trailing(const std::string& path) {
  // "/tmp/a/." becomes "/tmp/a/" here, and the next line takes off the empty last component to
  // give "/tmp/a". A bare root has no relative part and stays as it is.
  fs::path p = fs::path(path).lexically_normal();
  if (p.filename().empty() && p.has_relative_path()) p = p.parent_path();
  return p;
}

}  // namespace

std::string system_temp_dir() {
  std::error_code ec;
  fs::path dir = fs::temp_directory_path(ec);
  return ec ? std::string("/tmp") : dir.string();
}

bool test_path_allowed(const std::string& path, const std::string& temp_dir) {
  if (path.empty() || has_dot_dot(path)) return false;
  std::error_code ec;
  // The candidate is compared in canonical form, so the base needs the same form; a temporary
  // folder reached through a link would otherwise never match.
  fs::path base = fs::canonical(temp_dir, ec);
  if (ec) base = fs::path(temp_dir);

  fs::path candidate = fs::path(path);
  if (candidate.is_relative()) {
    const fs::path cwd = fs::current_path(ec);
    if (ec) return false;
    candidate = cwd / candidate;
  }
  // With only /tmp existing, /tmp/x/y collects "y" and then "x" while resolved ends as /tmp; the
  // reverse loop below puts them back as /tmp/x/y.
  std::vector<fs::path> missing;  // the components below the nearest existing ancestor
  fs::path resolved;
  for (;;) {
    resolved = fs::canonical(candidate, ec);
    if (!ec) break;
    // A dangling link would lead the write wherever it points.
    if (is_link(candidate.string())) return false;
    if (!candidate.has_relative_path()) return false;
    missing.push_back(candidate.filename());
    candidate = candidate.parent_path();
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) resolved /= *it;
  return strictly_inside(resolved.lexically_normal(), base.lexically_normal());
}

std::optional<std::string> ensure_log_dir() {
  const auto dir = log_dir();
  if (!dir || !folders_made(*dir)) return std::nullopt;
  return dir;
}

// An empty name passes, so a caller that needs a real one has to check for that itself. The
// explicit length 3 keeps the NUL in the set of refused characters.
bool log_name_ok(std::string_view name) {
  if (!name.empty() && name.front() == '.') return false;
  // A NUL would end the name early at the system call: "errors.log\0x" is errors.log.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::string> make_scratch_folder(const std::string& temp_dir, long pid, const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return std::nullopt;
  // For /tmp, process 42 and the name "a" this gives /tmp/trelvik-42-a.
  const fs::path folder = fs::path(temp_dir) / (std::string(SCRATCH_PREFIX) + std::to_string(pid) + "-" + name);
  if (!folders_made(folder.string())) return std::nullopt;
  std::error_code ec;
  // Canonical form needs an existing path, so this can only follow the creation.
  const fs::path canonical = fs::canonical(folder, ec);
  if (ec) return std::nullopt;
  return canonical.string();
}

bool make_test_tree(const std::string& path, uint64_t count, const std::optional<std::string>& ext,
                    const std::string& temp_dir) {
  const std::string extension = ext.value_or("dat");
  if (extension.empty() || extension.size() > 8) return false;
  for (const char c : extension)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  // The last index is then at most 99999, which fits the five digits of the name, so the files
  // sort by name in the order of their numbers.
  if (count > 100000) return false;
  if (!test_path_allowed(path, temp_dir)) return false;
  if (!folders_made(path)) return false;
  char name[32];
  for (uint64_t i = 0; i < count; ++i) {
    // Index 7 gives "e00007.", to which the extension is added.
    std::snprintf(name, sizeof name, "e%05llu.", static_cast<unsigned long long>(i));
    const std::string file = path + "/" + name + extension;
    // A file already there under this name is emptied. If an open fails, the files made before it
    // stay.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    ::close(fd);
  }
  return true;
}

bool delete_test_tree(const std::string& path, const std::string& temp_dir) {
  // A cheap first refusal that accepts the prefix anywhere in the path; the test on the last
  // component below is the strict one.
  if (path.find(SCRATCH_PREFIX) == std::string::npos) return false;
  // This follows links, so a link in the temporary folder that points outside it is refused, even
  // though only the link would be removed.
  if (!test_path_allowed(path, temp_dir)) return false;
  const fs::path target = without_trailing(path);
  if (target.filename().string().rfind(SCRATCH_PREFIX, 0) != 0) return false;
  std::error_code ec;
  // Judges the entry itself rather than what a link points at. Plain files and missing paths are
  // refused.
  const fs::file_status st = fs::symlink_status(target, ec);
  if (ec || !(fs::is_directory(st) || fs::is_symlink(st))) return false;
  fs::remove_all(target, ec);
  return !ec;
}

bool write_whole_file(const std::string& path, std::string_view bytes, Links links) {
  const auto file = open_regular_file(path, {Access::replace, links});
  return file && write_all(file->fd.get(), bytes);
}

bool write_repeated(const std::string& path, char byte, uint64_t size) {
  const auto file = open_regular_file(path, {Access::replace, Links::follow});
  if (!file) return false;
  const std::string chunk(1 << 16, byte);
  for (uint64_t left = size; left > 0;) {
    // The minimum is taken in 64 bits before narrowing. A size of 150000 is written as 65536,
    // 65536 and 18928 bytes; a size of 0 leaves an empty file.
    const size_t want = static_cast<size_t>(std::min<uint64_t>(left, chunk.size()));
    if (!write_all(file->fd.get(), std::string_view(chunk).substr(0, want))) return false;
    left -= want;
  }
  return true;
}

std::optional<std::string> read_whole_file(const std::string& path) {
  // The largest possible limit means that files of any size are read whole into memory.
  auto bytes = read_regular_file(path, UINT64_MAX);
  if (!bytes) return std::nullopt;
  return std::move(bytes).value();
}

// rename replaces an existing file at the target and fails between two file systems.
bool move_path(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

// A folder that cannot be opened gives an empty list, and an error on the way gives the names
// found so far, so the caller cannot tell either from a normal end.
std::vector<std::string> list_folder(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(path, ec), end;
  if (ec) return names;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  for (auto& name : names) name = to_valid_utf8(name);
  return names;
}

}  // namespace trelvik
