// The one set of folder-work counters of the process.
#include "files/fs_counts.h"

namespace trelvik {

FsCounts& fs_counts() {
  static FsCounts counts;
  return counts;
}

FsCountValues read_fs_counts() {
  FsCounts& c = fs_counts();
  return {c.readDirs.load(), c.entriesRead.load(), c.stats.load()};
}

FsCountValues reset_fs_counts() {
  FsCounts& c = fs_counts();
  FsCountValues old;
  old.readDirs = c.readDirs.exchange(0);
  old.entriesRead = c.entriesRead.exchange(0);
  old.stats = c.stats.exchange(0);
  return old;
}

}  // namespace trelvik
