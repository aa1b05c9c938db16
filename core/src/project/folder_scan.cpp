// Counts every folder open, entry and look-up in FsCounts so tests can prove
// the scan of a huge folder stays within its budget.
#include "project/folder_scan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "files/fs_counts.h"
#include "files/name_forms.h"
#include "files/text_read.h"
#include "kinds/kinds.h"
#include "project/folder_paths.h"
#include "project/style_links.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

FolderScan plain_reply(const std::string& folder) {
  FolderScan scan;
  scan.folder = folder;
  scan.folderName = last_name(folder);
  return scan;
}

FolderScan refused_reply(const std::string& folder) {
  FolderScan scan = plain_reply(folder);
  scan.refused = true;
  return scan;
}

// The kind's place in KINDS: 0 for pages, 1 for style files, 2 for anything else.
size_t kind_position(std::string_view id) {
  for (size_t i = 0; i < KINDS.size(); ++i)
    if (KINDS[i].id == id) return i;
  // An unknown id gets the position after the last row, so it sorts behind the known kinds.
  // Callers must compare it with KINDS.size() before indexing.
  return KINDS.size();
}

bool is_page_id(std::string_view id) {
  const size_t at = kind_position(id);
  return at < KINDS.size() && KINDS[at].isPage;
}

void add_linked_css(FolderScan& scan, const std::string& page, const std::string& folder) {
  auto text = read_text_file(page);
  // A page that cannot be read, is too big or is not text simply adds no links; the scan itself
  // still succeeds.
  if (!text) return;
  for (auto& name : linked_style_names(text->text, folder)) {
    const FileKind* kind = kind_for_path(name);
    if (!kind) continue;
    scan.linkedCss.push_back({join_path(folder, name), name, std::string(kind->id), false});
  }
}

}  // namespace

// The first difference decides: picked, page, place in KINDS, lower-case name, exact bytes. With
// "b.css" picked, the order is "b.css", "z.html", "a.css". The last test separates names that
// differ only in case, such as "A.css" and "a.css".
bool shows_before(const ScanEntry& a, const ScanEntry& b) {
  if (a.picked != b.picked) return a.picked;
  const bool page_a = is_page_id(a.kind), page_b = is_page_id(b.kind);
  if (page_a != page_b) return page_a;
  const size_t kind_a = kind_position(a.kind), kind_b = kind_position(b.kind);
  if (kind_a != kind_b) return kind_a < kind_b;
  const std::string lower_a = full_lower_case(a.name), lower_b = full_lower_case(b.name);
  if (lower_a != lower_b) return lower_a < lower_b;
  return a.name < b.name;
}

FolderScan scan_folder(const std::string& picked) {
  // Taken from the path as given, since a path that does not resolve has no real folder to report.
  const std::string unresolved_parent = parent_text(picked);
  const auto resolved = real_path(picked);
  if (!resolved) return refused_reply(unresolved_parent);
  const std::string& real = *resolved;

  count_stat();
  const std::string folder = parent_text(real);
  struct stat picked_stat;
  if (::stat(real.c_str(), &picked_stat) != 0 || real == "/") return refused_reply(unresolved_parent);
  if (!S_ISREG(picked_stat.st_mode)) return refused_reply(to_valid_utf8(folder));
  // The page could not name such a path back to us exactly: leave it out.
  if (!is_valid_utf8(real)) return refused_reply(to_valid_utf8(folder));

  const std::string name = last_name(real);
  const FileKind* kind = kind_for_path(name);
  // A regular file of another kind is not refused: the reply names its folder and lists nothing.
  if (!kind) return plain_reply(folder);

  FolderScan scan = plain_reply(folder);
  std::vector<ScanEntry> found;
  bool ended = false;
  // The loop below skips hidden names, so a hidden picked file would not be found under its own
  // name. The listing is left out and ended stays false.
  if (name.front() != '.') {
    count_read_dir();
    DirHandle dir(::opendir(folder.c_str()));
    if (!dir) return refused_reply(folder);
    size_t taken = 0;
    while (true) {
      errno = 0;
      const dirent* entry = ::readdir(dir.get());
      if (!entry) {
        // A read error refuses the folder instead of treating the entries seen so far as complete.
        if (errno != 0) return refused_reply(folder);
        ended = true;
        break;
      }
      const std::string_view entry_name = entry->d_name;
      if (entry_name == "." || entry_name == "..") continue;
      // Tested before the entry is counted, so a folder with exactly the budget still reaches its
      // end. Only one more entry sets tooBig.
      if (taken == SCAN_ENTRY_BUDGET) {
        scan.tooBig = true;
        break;
      }
      ++taken;
      count_entry_read();
      // Names that need no look-up are dropped before fstatat, but they have already used up
      // budget.
      if (entry_name.front() == '.' || !is_valid_utf8(entry_name)) continue;
      const FileKind* entry_kind = kind_for_path(entry_name);
      if (!entry_kind) continue;
      count_stat();
      struct stat st;
      // Flags of 0 follow links, so a link to a regular file is listed, while a broken link or a
      // folder named like a page is not.
      if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
      // Comparing device and inode also marks a link to the picked file, so more than one entry
      // can be picked.
      const bool is_picked =
          entry_name == name || (st.st_dev == picked_stat.st_dev && st.st_ino == picked_stat.st_ino);
      found.push_back({join_path(folder, entry_name), std::string(entry_name), std::string(entry_kind->id), is_picked});
      // The list may hold exactly MAX_PROJECT_FILES; one more ends the scan with ended still
      // false, so the folder is no project.
      if (found.size() > MAX_PROJECT_FILES) {
        scan.stoppedEarly = true;
        break;
      }
    }
  }
  const bool has_picked = std::any_of(found.begin(), found.end(), [](const ScanEntry& e) { return e.picked; });
  // A project needs a complete listing, at least two files and the picked one among them, which
  // may have gone since it was resolved. Otherwise the found entries are dropped, and a page
  // brings only the styles it links.
  if (ended && found.size() >= 2 && has_picked) {
    std::stable_sort(found.begin(), found.end(), shows_before);
    scan.isProject = true;
    scan.files = std::move(found);
    return scan;
  }
  if (kind->isPage) add_linked_css(scan, real, folder);
  return scan;
}

}  // namespace trelvik
