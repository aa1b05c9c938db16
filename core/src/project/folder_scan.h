// One cheap look at the folder of a picked file: a small project to open whole, the style files a page links, or neither.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace trelvik {

inline constexpr size_t SCAN_ENTRY_BUDGET = 2000;  // folder entries a scan reads at most
inline constexpr size_t MAX_PROJECT_FILES = 20;    // openable files of a folder that opens whole

struct ScanEntry {
  std::string path;
  std::string name;
  std::string kind;  // the FileKind id
  bool picked = false;
};

struct FolderScan {
  std::string folder;
  std::string folderName;
  bool isProject = false;
  bool refused = false;
  bool tooBig = false;
  bool stoppedEarly = false;
  std::vector<ScanEntry> files;      // in display order, when isProject
  std::vector<ScanEntry> linkedCss;  // when not a project and the picked file is a page
};

// Never fails: every problem is a flag. Reads at most SCAN_ENTRY_BUDGET
// entries and keeps at most MAX_PROJECT_FILES + 1 records.
FolderScan scan_folder(const std::string& picked);

// Display order: the picked file, pages, kind order, then names lower-cased, then as they are.
bool shows_before(const ScanEntry& a, const ScanEntry& b);

}  // namespace trelvik
