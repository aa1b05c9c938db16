// The folder change stamp: what it sees, what it skips, and its look-up budget.
#include "files/folder_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "files/fs_counts.h"
#include "temp_folder.h"

namespace {

using trelvik::folder_stamp;
using trelvik_test::put;
using trelvik_test::TempFolder;

// Sets exact modification times on small folders and checks that folder_stamp answers the newest
// one it looked at, in milliseconds since 1970, or 0 when it has nothing to date. With an empty
// file list the stamp walks the folder; with a list it looks at those files instead. date writes a
// time as an offset from BASE and ms gives the stamp for the same offset, so both must build on
// it. Creating something in a folder changes that folder's own time, so times are set after
// everything is in place.
constexpr time_t BASE = 1'700'000'000;

// Sets a path's modification time (its own, for a link) to BASE + seconds.
void date(const std::string& path, time_t seconds, long nanos = 0) {
  // The first slot, the access time, is left as it is. A failed ASSERT returns from date only; the
  // test that called it goes on.
  const timespec times[2] = {{0, UTIME_OMIT}, {BASE + seconds, nanos}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Widened before the multiplication, so the result is 64 bits wide whatever time_t is: ms(5) is
// 1,700,000,005,000.
uint64_t ms(time_t seconds) { return static_cast<uint64_t>(BASE + seconds) * 1000; }

uint64_t stamp(const TempFolder& dir) { return folder_stamp(dir.path(), {}); }

// A project folder whose every path is dated BASE, subfolders last.
struct Project {
  TempFolder dir;
  Project() {
    put(dir / "index.html", "<p>");
    put(dir / ".editorconfig", "x");
    put(dir / ".DS_Store", "x");
    std::filesystem::create_directories(dir / "pics/deep");
    put(dir / "pics/deep/far.txt", "far");
    std::filesystem::create_directories(dir / ".git");
    put(dir / ".git/HEAD", "ref");
    std::filesystem::create_directories(dir / "node_modules");
    // Runs once everything exists, since each creation moves the time of the folder it happens in.
    // The empty name is the project folder itself.
    for (const char* p : {"index.html", ".editorconfig", ".DS_Store", "pics/deep/far.txt", "pics/deep", "pics",
                          ".git/HEAD", ".git", "node_modules", ""})
      date(dir / p, 0);
  }
};

TEST(FolderStamp, IsTheNewestTimeOfWhatItWalks) {
  Project p;
  EXPECT_EQ(stamp(p.dir), ms(0));
  struct Case {
    const char* path;
    bool seen;
  } cases[] = {
      {"index.html", true},        {".editorconfig", true}, {".DS_Store", false},       {"pics", true},
      {"pics/deep", true},         {".git/HEAD", false},    {".git", false},            {"node_modules", false},
      {"pics/deep/far.txt", false},
  };
  // Each case gets a time of its own, 10 to 90 seconds after BASE, newer than all other paths. The
  // stamp can match it only if that very path was looked at; the path is then set back for the
  // next case.
  int step = 1;
  for (const Case& c : cases) {
    date(p.dir / c.path, step * 10);
    EXPECT_EQ(stamp(p.dir) == ms(step * 10), c.seen) << c.path;
    date(p.dir / c.path, 0);
    ++step;
  }
}

TEST(FolderStamp, AFileAddedThreeLevelsDownShowsThroughItsFolder) {
  Project p;
  // The new file is not looked at itself. Creating it moves the time of pics/deep to the present,
  // which is later than BASE.
  put(p.dir / "pics/deep/new.txt", "new");
  EXPECT_GT(stamp(p.dir), ms(0));
}

TEST(FolderStamp, AMissingOrUnlistableFolderGivesZero) {
  TempFolder dir;
  EXPECT_EQ(folder_stamp(dir / "gone", {}), 0u);
  put(dir / "file.txt", "a file is no folder");
  EXPECT_EQ(folder_stamp(dir / "file.txt", {}), 0u);
  // Stands after the first two checks because the skip leaves the test at once; root still runs
  // those.
  if (::geteuid() == 0) GTEST_SKIP() << "root lists every folder";
  std::filesystem::create_directories(dir / "shut");
  ::chmod((dir / "shut").c_str(), 0);
  // The folder can still be looked up through its parent, but not listed, and then its own time
  // must not be given either.
  EXPECT_EQ(folder_stamp(dir / "shut", {}), 0u);
}

TEST(FolderStamp, FilesModeTakesTheNewestFileThatExists) {
  TempFolder dir;
  put(dir / "a.html", "a");
  put(dir / "b.css", "b");
  date(dir / "a.html", 5);
  date(dir / "b.css", 9);
  // The folder is now the newest at 50 seconds, yet with files named it does not count: the answer
  // is 9, from b.css, and the missing gone.css is passed over.
  date(dir.path(), 50);
  EXPECT_EQ(folder_stamp(dir.path(), {dir / "a.html", dir / "gone.css", dir / "b.css"}), ms(9));
  EXPECT_EQ(folder_stamp(dir.path(), {dir / "gone.css"}), 0u);
}

// A NUL would cut the path short at the system call and stamp another folder or file.
TEST(FolderStamp, APathHoldingNulIsRefused) {
  TempFolder dir;
  put(dir / "a.html", "a");
  put(dir / "b.css", "b");
  date(dir / "a.html", 5);
  date(dir / "b.css", 9);
  date(dir.path(), 50);
  // Cut at the NUL, this path would name the folder itself and give ms(50).
  EXPECT_EQ(folder_stamp(dir.path() + std::string(1, '\0') + "/elsewhere", {}), 0u);
  // Cut at the NUL, the second path would name b.css and give ms(9). It is dropped alone, so
  // a.html still counts with its 5 seconds.
  EXPECT_EQ(folder_stamp(dir.path(), {dir / "a.html", dir / "b.css" + std::string(1, '\0') + "x"}), ms(5));
  EXPECT_EQ(folder_stamp(dir.path(), {dir / "b.css" + std::string(1, '\0')}), 0u);
}

TEST(FolderStamp, TimesBefore1970AndBadNanosecondsCountAsZero) {
  EXPECT_EQ(trelvik::modified_ms({-5, 0}), 0u);
  EXPECT_EQ(trelvik::modified_ms({10, 1'000'000'000}), 0u);
  // The last valid nanosecond: 10 × 1000 plus 999, with the rest of the fraction dropped, not
  // rounded up.
  EXPECT_EQ(trelvik::modified_ms({10, 999'999'999}), 10'999u);
  TempFolder dir;
  put(dir / "old.html", "old");
  // An absolute time, 100 seconds before 1970, which date cannot be used for directly as it adds
  // BASE.
  const timespec times[2] = {{0, UTIME_OMIT}, {-100, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "old.html").c_str(), times, 0), 0);
  EXPECT_EQ(folder_stamp(dir.path(), {dir / "old.html"}), 0u);
}

TEST(FolderStamp, ALinkGivesItsOwnTimeAndIsNotEntered) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "real");
  put(dir / "real/inner.txt", "x");
  std::filesystem::create_directories(dir / "top");
  std::filesystem::create_directory_symlink(dir / "real", dir / "top/link");
  for (const char* p : {"real/inner.txt", "real", "top/link", "top", ""}) date(dir / p, 0);
  // The newest time of all, but from top it can be reached only through the link. Entering the
  // link would give ms(40).
  date(dir / "real/inner.txt", 40);
  EXPECT_EQ(folder_stamp(dir / "top", {}), ms(0));
}

TEST(FolderStamp, LooksUpAtMost2000PathsAndCountsItsWork) {
  TempFolder dir;
  for (int i = 0; i < 3000; ++i) put(dir / ("f" + std::to_string(i) + ".txt"), "");
  trelvik::reset_fs_counts();
  folder_stamp(dir.path(), {});
  const auto counts = trelvik::read_fs_counts();
  // The folder itself takes the first look-up, which leaves 1,999 for its entries. The 2,000th
  // entry is still read, finds the budget spent and ends the walk.
  EXPECT_EQ(counts.stats, 2000u);
  EXPECT_EQ(counts.readDirs, 1u);
  EXPECT_EQ(counts.entriesRead, 2000u) << "the walk ends at the entry after the budget";
}

TEST(FolderStamp, SkippedEntriesCostNoLookUp) {
  Project p;
  trelvik::reset_fs_counts();
  stamp(p.dir);
  const auto counts = trelvik::read_fs_counts();
  // The folder, index.html, .editorconfig, pics, pics/deep: .DS_Store, .git and node_modules are skipped.
  EXPECT_EQ(counts.stats, 5u);
  // The project folder with six entries and pics with one make the 7 entries read; skipped entries
  // are read but not looked up.
  EXPECT_EQ(counts.readDirs, 2u);
  EXPECT_EQ(counts.entriesRead, 7u);
}

// The name .DS_Store is skipped as a file and as a folder, while node_modules is skipped as a
// folder but not as a plain file. An entry of unknown type is not taken for a folder here, and
// upper and lower case matter.
TEST(FolderStamp, TheSkipRule) {
  using trelvik::EntryType;
  using trelvik::is_stamp_skipped;
  EXPECT_TRUE(is_stamp_skipped(".DS_Store", EntryType::Other));
  EXPECT_TRUE(is_stamp_skipped(".DS_Store", EntryType::Folder));
  EXPECT_TRUE(is_stamp_skipped(".git", EntryType::Folder));
  EXPECT_TRUE(is_stamp_skipped("node_modules", EntryType::Folder));
  EXPECT_FALSE(is_stamp_skipped(".env", EntryType::Other));
  EXPECT_FALSE(is_stamp_skipped("node_modules", EntryType::Other));
  EXPECT_FALSE(is_stamp_skipped(".cache", EntryType::Unknown));
  EXPECT_FALSE(is_stamp_skipped(".ds_store", EntryType::Other));
}

}  // namespace
