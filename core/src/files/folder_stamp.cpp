// The change stamp of a project folder: a bounded walk of metadata look-ups.
#include "files/folder_stamp.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "files/fs_counts.h"

namespace trelvik {
namespace {

bool is_dot_or_dotdot(std::string_view name) { return name == "." || name == ".."; }

// The type from the listing, or from a look-up of the entry itself (links not followed).
EntryType type_of(int dir_fd, const dirent& entry) {
  switch (entry.d_type) {
    case DT_DIR: return EntryType::Folder;
    case DT_UNKNOWN: break;
    default: return EntryType::Other;
  }
  struct stat st{};
  if (::fstatat(dir_fd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryType::Unknown;
  return S_ISDIR(st.st_mode) ? EntryType::Folder : EntryType::Other;
}

// Only a name that a folder type would skip costs a type check.
bool skipped(int dir_fd, const dirent& entry) {
  const std::string_view name = entry.d_name;
  const bool type_matters = name.starts_with('.') || name == "node_modules";
  return is_stamp_skipped(name, type_matters ? type_of(dir_fd, entry) : EntryType::Other);
}

class Walk {
 public:
  explicit Walk(uint64_t start) : stamp_(start) {}

  // The entries of one listed folder; `enter` says whether folders found are listed in turn.
  void list(DIR* dir, bool enter) {
    const int fd = ::dirfd(dir);
    for (;;) {
      const dirent* entry = ::readdir(dir);
      if (!entry) return;
      if (is_dot_or_dotdot(entry->d_name)) continue;
      count_entry_read();
      if (skipped(fd, *entry)) continue;
      if (budget_ == 0) return;
      count_stat();
      --budget_;
      struct stat st{};
      if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      stamp_ = std::max(stamp_, modified_ms(st.st_mtim));
      if (enter && S_ISDIR(st.st_mode)) list_folder(fd, entry->d_name);
    }
  }

  uint64_t stamp() const { return stamp_; }

 private:
  void list_folder(int parent_fd, const char* name) {
    count_read_dir();
    const int fd = ::openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
      ::close(fd);
      return;
    }
    // A subfolder that runs out of budget ends itself; the top level then stops at its next entry.
    list(dir, false);
    ::closedir(dir);
  }

  uint64_t stamp_;
  int budget_ = STAMP_ENTRY_BUDGET;
};

// A NUL would cut the path short at the system call: another file or folder.
bool holds_nul(const std::string& path) { return path.find('\0') != std::string::npos; }

uint64_t files_stamp(const std::vector<std::string>& files) {
  uint64_t stamp = 0;
  for (const std::string& path : files) {
    if (holds_nul(path)) continue;
    count_stat();
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) continue;
    stamp = std::max(stamp, modified_ms(st.st_mtim));
  }
  return stamp;
}

}  // namespace

uint64_t modified_ms(const timespec& when) {
  if (when.tv_sec < 0 || when.tv_nsec < 0 || when.tv_nsec > 999'999'999) return 0;
  return static_cast<uint64_t>(when.tv_sec) * 1000 + static_cast<uint64_t>(when.tv_nsec) / 1'000'000;
}

bool is_stamp_skipped(std::string_view name, EntryType type) {
  if (name == ".DS_Store") return true;
  if (!name.starts_with('.') && name != "node_modules") return false;
  return type == EntryType::Folder;
}

uint64_t folder_stamp(const std::string& folder, const std::vector<std::string>& files) {
  if (!files.empty()) return files_stamp(files);
  if (holds_nul(folder)) return 0;
  count_stat();
  struct stat st{};
  if (::stat(folder.c_str(), &st) != 0) return 0;
  count_read_dir();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  Walk walk(modified_ms(st.st_mtim));
  walk.list(dir, true);
  ::closedir(dir);
  return walk.stamp();
}

}  // namespace trelvik
