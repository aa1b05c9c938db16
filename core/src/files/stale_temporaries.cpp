// A write killed midway leaves its hidden temporary; the next save of the folder takes it away.
#include "files/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "files/atomic_write.h"

namespace trelvik {
namespace {

// Sweeps one folder in a single bounded pass, deleting an entry only after its name, type and age
// have been tested in turn. The budget counts entries read, matching or not.
constexpr int ENTRY_BUDGET = 2000;

}  // namespace

size_t remove_stale_temporaries(const std::string& folder) {
  if (folder.find('\0') != std::string::npos) return 0;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Look-ups through the open folder stay with it even if its path is renamed meanwhile; closedir
  // closes this descriptor.
  const int fd = ::dirfd(dir);
  size_t removed = 0;
  for (int read = 0; read < ENTRY_BUDGET; ++read) {
    const dirent* entry = ::readdir(dir);
    if (!entry) break;
    if (!is_temporary_name(entry->d_name)) continue;
    struct stat st{};
    if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    // An age of 59 seconds is kept and 60 goes; a time ahead of the clock gives a negative age and
    // is kept.
    if (now.tv_sec - st.st_mtim.tv_sec < STALE_TEMPORARY_SECONDS) continue;
    if (::unlinkat(fd, entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace trelvik
