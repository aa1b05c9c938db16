// Lists every entry of a dropped folder but looks up only names of a known
// kind; the text-file search reads at most 8 KiB of each of 2,000 candidates.
#include "project/open_plan.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/fs_counts.h"
#include "files/name_forms.h"
#include "files/regular_open.h"
#include "files/text_read.h"
#include "kinds/kinds.h"
#include "project/folder_paths.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

// Sorts given paths into folders with files to open, single files, empty folders and the rest.
// plan_open resolves each path and hands directories to plan_folder, which lists the names once
// and then works relative to the open directory. Pages, styles and other known kinds are tried
// first; only if none is found are the remaining names probed as text. Both searches sort these
// records, which carry the lower-cased name so that it is computed once per name and not in each
// comparison.
struct Named {
  std::string name;
  std::string lower;  // full lower-casing, the sort key
};

Named named(std::string name) {
  // Must come before the return, which moves the name away.
  std::string lower = full_lower_case(name);
  return {std::move(name), std::move(lower)};
}

bool is_regular_at(int dir_fd, const std::string& name, struct stat& st) {
  count_stat();
  // Flag 0 follows symbolic links, so a link to a regular file counts as one. On success `st` is
  // left filled for the caller, and text_files takes the size from it.
  return ::fstatat(dir_fd, name.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode);
}

// Up to `limit` bytes from the start of a file, opened without blocking.
std::optional<std::string> read_head(int dir_fd, const std::string& name, size_t limit) {
  auto file = open_regular_file(name, OpenRule{Access::read, Links::follow, dir_fd});
  if (!file) return std::nullopt;
  std::string head(limit, '\0');
  size_t got = 0;
  // A read may deliver less than asked, so it repeats until the limit or the end of the file. An
  // interrupted read is retried; another error discards what was read so far.
  while (got < limit) {
    const ssize_t n = ::read(file->fd.get(), head.data() + got, limit - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  head.resize(got);
  return head;
}

std::vector<std::string> openable_files(int dir_fd, const std::vector<std::string>& names) {
  std::vector<Named> found;
  for (const auto& name : names) {
    // The name test comes first, so files of unknown kinds cost no stat.
    if (!kind_for_path(name)) continue;
    struct stat st;
    if (is_regular_at(dir_fd, name, st)) found.push_back(named(name));
  }
  // Names equal in rank and lower case, such as "A.css" and "a.css", keep the order in which the
  // directory listed them.
  std::stable_sort(found.begin(), found.end(), [](const Named& a, const Named& b) {
    const int rank_a = open_rank(a.name), rank_b = open_rank(b.name);
    return rank_a != rank_b ? rank_a < rank_b : a.lower < b.lower;
  });
  // Twenty files all open; with twenty-one only the best-ranked one does.
  if (found.size() > MAX_PROJECT_OPEN_FILES) found.resize(1);
  std::vector<std::string> out;
  for (auto& entry : found) out.push_back(std::move(entry.name));
  return out;
}

// Read-me order on precomputed lower-cased names: the same test as compare_readme_first.
bool readme_before(const Named& a, const Named& b) {
  const bool readme_a = a.lower.starts_with("readme"), readme_b = b.lower.starts_with("readme");
  if (readme_a != readme_b) return readme_a;
  if (a.lower != b.lower) return a.lower < b.lower;
  // The names' own bytes break the last tie, so the order of different names never depends on the
  // directory listing.
  return a.name < b.name;
}

std::vector<std::string> text_files(int dir_fd, const std::vector<std::string>& all, PictureNameTest is_picture_name) {
  std::vector<Named> names;
  for (const auto& name : all)
    if (!is_picture_name(name)) names.push_back(named(name));
  // Sorting before the cut lets read-me files survive the budget in a very large folder.
  std::sort(names.begin(), names.end(), readme_before);
  if (names.size() > TEXT_CANDIDATE_BUDGET) names.resize(TEXT_CANDIDATE_BUDGET);
  std::vector<std::string> out;
  for (const auto& entry : names) {
    struct stat st;
    // The size test spares opening files that are too big to be offered.
    if (!is_regular_at(dir_fd, entry.name, st) || static_cast<uint64_t>(st.st_size) > MAX_TEXT_FILE_BYTES) continue;
    const auto head = read_head(dir_fd, entry.name, TEXT_PROBE_BYTES);
    if (!head || !looks_like_text(*head)) continue;
    out.push_back(entry.name);
    if (out.size() == MAX_TEXT_OFFERS) break;
  }
  return out;
}

void plan_folder(OpenPlan& plan, const std::string& folder, PictureNameTest is_picture_name) {
  count_read_dir();
  DirHandle dir(::opendir(folder.c_str()));
  if (!dir) {
    // A folder that cannot be opened is reported in the same list as an empty one.
    plan.emptyFolders.push_back(last_name(folder));
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    count_entry_read();
    // A name the page could not hold exactly would fail later with a misleading message.
    if (name.front() == '.' || !is_valid_utf8(name)) continue;
    names.emplace_back(name);
  }
  // The descriptor belongs to `dir`, so both searches must finish before that handle goes out of
  // scope.
  const int dir_fd = ::dirfd(dir.get());
  std::vector<std::string> chosen = openable_files(dir_fd, names);
  if (chosen.empty()) chosen = text_files(dir_fd, names, is_picture_name);
  if (chosen.empty()) {
    plan.emptyFolders.push_back(last_name(folder));
    return;
  }
  PlanFolder planned{last_name(folder), {}};
  for (const auto& name : chosen) planned.files.push_back(join_path(folder, name));
  plan.folders.push_back(std::move(planned));
}

}  // namespace

int open_rank(std::string_view name) {
  const std::string lower = full_lower_case(name);
  if (lower == "index.html" || lower == "index.htm") return 0;
  const FileKind* kind = kind_for_path(name);
  return kind && kind->isPage ? 1 : 2;
}

bool compare_readme_first(std::string_view a, std::string_view b) {
  return readme_before(named(std::string(a)), named(std::string(b)));
}

bool looks_like_text(std::string_view head) {
  if (head.empty()) return true;
  const bool utf16_bom = head.size() >= 2 && ((head[0] == '\xFF' && head[1] == '\xFE') ||
                                              (head[0] == '\xFE' && head[1] == '\xFF'));
  // UTF-16 stores plain letters with a zero byte ("A" is 41 00 in little-endian), so the zero-byte
  // test applies only without a mark.
  if (!utf16_bom) return head.find('\0') == std::string_view::npos;
  // Starts behind the mark and looks at whole units; an odd last byte is ignored. A UTF-32
  // little-endian mark, FF FE 00 00, fails here on its first unit.
  for (size_t i = 2; i + 1 < head.size(); i += 2)
    if (head[i] == '\0' && head[i + 1] == '\0') return false;
  return true;
}

OpenPlan plan_open(const std::vector<std::string>& paths, PictureNameTest is_picture_name) {
  OpenPlan plan;
  for (const auto& given : paths) {
    const auto resolved = real_path(given);
    if (!resolved) {
      plan.others.push_back(last_name(given));
      continue;
    }
    const std::string& real = *resolved;
    struct stat st;
    // A path the page could not hold exactly is left out, by its name.
    if (::stat(real.c_str(), &st) != 0 || !is_valid_utf8(real)) {
      plan.others.push_back(to_valid_utf8(last_name(real)));
      continue;
    }
    if (S_ISREG(st.st_mode)) {
      // Paths are compared after resolving, so a file given directly and again through a link is
      // listed once, at its first place.
      if (std::find(plan.files.begin(), plan.files.end(), real) == plan.files.end()) plan.files.push_back(real);
    } else if (S_ISDIR(st.st_mode)) {
      plan_folder(plan, real, is_picture_name);
    } else {
      plan.others.push_back(last_name(real));
    }
  }
  return plan;
}

}  // namespace trelvik
