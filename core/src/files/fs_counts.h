// Process-wide counters of folder work, so tests can prove big folders are read once and only partly.
#pragma once

#include <atomic>
#include <cstdint>

namespace trelvik {

struct FsCounts {
  std::atomic<uint64_t> readDirs{0};     // folders opened for listing
  std::atomic<uint64_t> entriesRead{0};  // entries read from those listings
  std::atomic<uint64_t> stats{0};        // metadata look-ups of single paths
};

struct FsCountValues {
  uint64_t readDirs = 0;
  uint64_t entriesRead = 0;
  uint64_t stats = 0;
};

FsCounts& fs_counts();

// Bumps need no ordering against other memory: only the totals matter.
inline void count_read_dir() { fs_counts().readDirs.fetch_add(1, std::memory_order_relaxed); }
inline void count_entry_read() { fs_counts().entriesRead.fetch_add(1, std::memory_order_relaxed); }
inline void count_stat() { fs_counts().stats.fetch_add(1, std::memory_order_relaxed); }

FsCountValues read_fs_counts();
// Each counter is exchanged for 0 on its own, so a bump racing a reset lands
// either in the answer or in the next count, never lost.
FsCountValues reset_fs_counts();

}  // namespace trelvik
