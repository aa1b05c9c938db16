// The folder-work counters: a reset answers what was counted and leaves zeros.
#include "files/fs_counts.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using trelvik::FsCountValues;

// Checks the shared counters of folder work: bumps add up, a read leaves them alone, and a reset
// hands back what it cleared. Each test starts with a reset to drop whatever was counted before
// it.
TEST(FsCounts, ResetAnswersTheOldValuesAndLeavesZeros) {
  trelvik::reset_fs_counts();
  trelvik::count_read_dir();
  for (int i = 0; i < 3; ++i) trelvik::count_entry_read();
  trelvik::count_stat();
  trelvik::count_stat();
  const FsCountValues read = trelvik::read_fs_counts();
  EXPECT_EQ(read.readDirs, 1u);
  EXPECT_EQ(read.entriesRead, 3u);
  EXPECT_EQ(read.stats, 2u);
  const FsCountValues again = trelvik::read_fs_counts();
  EXPECT_EQ(again.entriesRead, 3u) << "a read changes nothing";
  const FsCountValues old = trelvik::reset_fs_counts();
  EXPECT_EQ(old.readDirs, 1u);
  EXPECT_EQ(old.entriesRead, 3u);
  EXPECT_EQ(old.stats, 2u);
  const FsCountValues zero = trelvik::read_fs_counts();
  EXPECT_EQ(zero.readDirs + zero.entriesRead + zero.stats, 0u);
}

TEST(FsCounts, BumpsRacingResetsAreNeverLost) {
  trelvik::reset_fs_counts();
  constexpr int kThreads = 4, kBumps = 20000;
  uint64_t seen = 0;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([] {
      for (int i = 0; i < kBumps; ++i) trelvik::count_stat();
    });
  // Resets run while the workers count. A bump falling between a reset's read and its clearing
  // would be missing from the sum.
  for (int i = 0; i < 200; ++i) seen += trelvik::reset_fs_counts().stats;
  for (auto& w : workers) w.join();
  // After the joins nothing counts any more, so this collects the rest: 4 × 20,000 makes 80,000.
  seen += trelvik::reset_fs_counts().stats;
  EXPECT_EQ(seen, static_cast<uint64_t>(kThreads) * kBumps);
}

}  // namespace
