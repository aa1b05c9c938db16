// Sorting dropped, desktop-opened or remembered paths into projects to open, files, empty folders and the rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trelvik {

inline constexpr size_t MAX_PROJECT_OPEN_FILES = 20;  // a folder with more opens only its first
inline constexpr size_t MAX_TEXT_OFFERS = 10;          // other text files offered by a folder without pages
inline constexpr size_t TEXT_CANDIDATE_BUDGET = 2000;  // names tried for them at most
inline constexpr size_t TEXT_PROBE_BYTES = 8192;       // bytes read to tell text from binary

struct PlanFolder {
  std::string folderName;
  std::vector<std::string> files;  // full paths in opening order; never empty
};

struct OpenPlan {
  std::vector<PlanFolder> folders;
  std::vector<std::string> files;         // resolved paths, each once
  std::vector<std::string> emptyFolders;  // names
  std::vector<std::string> others;        // names
};

using PictureNameTest = bool (*)(std::string_view name);

// Never fails: every path lands in one of the four lists. Folders without a
// page or style file offer up to ten text files that are not pictures.
OpenPlan plan_open(const std::vector<std::string>& paths, PictureNameTest is_picture_name);

// 0 for index.html / index.htm in any case, 1 for another page, 2 for the rest.
int open_rank(std::string_view name);

// Read-me files first, then lower-cased names, then the names' own bytes.
bool compare_readme_first(std::string_view a, std::string_view b);

// Empty, UTF-16 with a byte-order mark and no zero unit, or no zero byte at all.
bool looks_like_text(std::string_view head);

}  // namespace trelvik
