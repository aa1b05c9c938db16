// Bounded: 500 folder entries looked at, 50 pages read, none over 5 MiB.
#include "refs/pages_using.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "files/name_forms.h"
#include "files/path_parts.h"
#include "project/folder_paths.h"
#include "files/regular_open.h"
#include "files/text_decode.h"
#include "files/text_read.h"
#include "kinds/kinds.h"
#include "refs/scan_references.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace trelvik {
namespace {


// Finds the pages in a file's own folder that hold a reference to it. pages_using turns away paths
// that cannot qualify, takes the page names from list_folder_pages, sorts them with
// page_order_key, cuts the list, then reads, decodes and scans the pages one by one. A page that
// cannot be opened, read or decoded is skipped and the rest still count.
bool is_page_name(const std::string& name) {
  const FileKind* kind = kind_for_path(name);
  return kind && kind->isPage;
}

}  // namespace

// False sorts before true, so the negated test puts index.html first. The name as it stands comes
// last to settle A.html and a.html, whose lower-cased forms are equal.
std::tuple<bool, std::string, std::string> page_order_key(std::string_view name) {
  return {!ascii_equal_fold(name, "index.html"), full_lower_case(name), std::string(name)};
}

std::vector<std::string> list_folder_pages(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  size_t seen = 0;
  while (seen < PAGES_SCAN_ENTRIES) {
    const dirent* e = ::readdir(dir);
    if (!e) break;
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // Entries of every kind count here, not just pages, so a page that readdir returns after 500
    // others is not listed.
    ++seen;
    if (!is_valid_utf8(name) || !is_page_name(name)) continue;
    // A symbolic link does not count, whatever it points to.
    struct stat st;
    if (::lstat(join_path(folder, name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

std::vector<std::string> pages_using(const std::string& path) {
  std::vector<std::string> found;
  const auto parts = split_path(path);
  if (!parts || !is_valid_utf8(parts->name) || path.find('/') == std::string::npos) return found;
  if (kind_for_path(parts->name)) return found;  // pages and style sheets have rules of their own
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return found;

  auto names = list_folder_pages(parts->folder);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return page_order_key(a) < page_order_key(b); });
  // Cut after the sort, so an index.html that was listed is kept.
  if (names.size() > PAGES_READ_MAX) names.resize(PAGES_READ_MAX);

  // Nothing is renamed, so the new name is the old one. The empty folder list lets match_reference
  // accept only references that resolve to no folder below the starting point.
  const ReferenceTarget target{{}, folded_name(parts->name), parts->name, true};
  for (const auto& name : names) {
    const std::string page = join_path(parts->folder, name);
    auto file = open_regular_file(page);
    if (!file || static_cast<uint64_t>(file->st.st_size) > PAGE_READ_LIMIT) continue;
    const auto bytes = read_at_most(file->fd.get(), static_cast<uint64_t>(file->st.st_size), PAGE_READ_LIMIT);
    if (!bytes) continue;
    const auto decoded = decode_text(*bytes);
    if (!decoded) continue;
    if (!scan_references(decoded->text, RefSyntax::Page, {}, target, false).empty())
      found.push_back(to_valid_utf8(page));
  }
  return found;
}

}  // namespace trelvik
