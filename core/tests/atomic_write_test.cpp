// The atomic writer: new and replaced files, files that must stay new, vanished folders, leftovers.
#include "files/atomic_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "temp_folder.h"

namespace {

using trelvik::FsError;
using trelvik::FsErrorKind;
using trelvik::FsStatus;
using trelvik::MoveOps;
using trelvik::write_file_atomic;
using trelvik_test::get;
using trelvik_test::mode_of;
using trelvik_test::put;
using trelvik_test::TempFolder;

// Exercises the atomic writer on actual folders, checking three things after a write: the returned
// word (nullopt for success), the bytes at the target and, through this helper, that no temporary
// stayed behind. Failures and races are staged by passing MoveOps, whose first function is the
// exclusive rename and whose second is the link tried after it. The helper looks for the suffix
// anywhere in a name, so shortened temporary names are found as well.
bool no_temporary_left(const TempFolder& dir) {
  for (const auto& name : dir.names())
    if (name.find(".trelvik-tmp") != std::string::npos) return false;
  return true;
}

// What an exclusive rename answers in these tests when it isn't supported: with EINVAL the writer
// goes on to the link, unlike the EIO used further down.
const FsStatus unsupported_status = FsError{EINVAL, FsErrorKind::Other};

TEST(AtomicWrite, NewFileGetsTheModeOfTheCreationMask) {
  TempFolder dir;
  // The mask belongs to the whole process, so it is fixed for the two writes and put back before
  // the checks. With 022, a file created as 0666 ends up 0644.
  const mode_t old = ::umask(022);
  EXPECT_EQ(write_file_atomic(dir / "index.html", "<p>hi</p>\n"), std::nullopt);
  // The `true` asks for a file that must not exist yet, which is placed by another route than a
  // plain replace, so its mode is checked separately.
  EXPECT_EQ(write_file_atomic(dir / "new.html", "<p>new</p>\n", true), std::nullopt);
  ::umask(old);
  EXPECT_EQ(get(dir / "index.html"), "<p>hi</p>\n");
  EXPECT_EQ(mode_of(dir / "index.html"), 0644u);
  EXPECT_EQ(get(dir / "new.html"), "<p>new</p>\n");
  EXPECT_EQ(mode_of(dir / "new.html"), 0644u);
  EXPECT_TRUE(no_temporary_left(dir));
}

TEST(AtomicWrite, ReplacingKeepsThePermissionBits) {
  TempFolder dir;
  put(dir / "run.sh", "old");
  ::chmod((dir / "run.sh").c_str(), 0751);
  // 0751 has execute bits that a newly created 0644 file lacks, so finding it afterwards shows the
  // mode was carried over from the old file.
  EXPECT_EQ(write_file_atomic(dir / "run.sh", "echo new\n"), std::nullopt);
  EXPECT_EQ(get(dir / "run.sh"), "echo new\n");
  EXPECT_EQ(mode_of(dir / "run.sh"), 0751u);
}

TEST(AtomicWrite, MustNotExistNeverReplaces) {
  TempFolder dir;
  put(dir / "taken.html", "keep me");
  ::symlink((dir / "nowhere").c_str(), (dir / "dangling.html").c_str());
  EXPECT_EQ(write_file_atomic(dir / "taken.html", "new", true), "file_exists");
  EXPECT_EQ(get(dir / "taken.html"), "keep me");
  // The link's target is missing, so a test that follows links would call the name free. The name
  // is taken all the same, and the next check shows that nothing was written through the link.
  EXPECT_EQ(write_file_atomic(dir / "dangling.html", "new", true), "file_exists");
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
  EXPECT_EQ(write_file_atomic(dir / "fresh.html", "new", true), std::nullopt);
  EXPECT_EQ(get(dir / "fresh.html"), "new");
  EXPECT_TRUE(no_temporary_left(dir));
}

TEST(AtomicWrite, MustNotExistFallsBackToALinkThenToACheckedRename) {
  TempFolder dir;
  // The rename is refused but the link is the genuine one, so success here can only come through
  // the link.
  const MoveOps link_only{[](const std::string&, const std::string&) { return unsupported_status; },
                          trelvik::link_file};
  EXPECT_EQ(write_file_atomic(dir / "a.css", "a", true, link_only), std::nullopt);
  EXPECT_EQ(get(dir / "a.css"), "a");

  // With both refused, the writer is left with its own look at the target followed by a rename.
  const MoveOps neither{[](const std::string&, const std::string&) { return unsupported_status; },
                        [](const std::string&, const std::string&) -> FsStatus { return FsError{EPERM, FsErrorKind::Other}; }};
  EXPECT_EQ(write_file_atomic(dir / "b.css", "b", true, neither), std::nullopt);
  EXPECT_EQ(get(dir / "b.css"), "b");

  // Something appears at the target between the first test and the placing.
  const MoveOps late{[](const std::string&, const std::string&) { return unsupported_status; },
                     [](const std::string&, const std::string& to) -> FsStatus {
                       put(to, "someone else");
                       return FsError{EPERM, FsErrorKind::Other};
                     }};
  // The file appeared during the link attempt, after the first test, so this answer needs a second
  // look at the target just before the rename.
  EXPECT_EQ(write_file_atomic(dir / "c.css", "c", true, late), "file_exists");
  EXPECT_EQ(get(dir / "c.css"), "someone else");
  EXPECT_TRUE(no_temporary_left(dir));
}

TEST(AtomicWrite, FolderGoneBeforeAndDuringTheWrite) {
  TempFolder dir;
  EXPECT_EQ(write_file_atomic(dir / "missing/index.html", "x"), "folder_gone");
  put(dir / "file", "");
  // The parent exists but is a regular file; that is reported the same way as a missing folder.
  EXPECT_EQ(write_file_atomic(dir / "file/index.html", "x"), "folder_gone");

  std::filesystem::create_directory(dir / "project");
  // Runs once the temporary is written: it deletes the folder with the temporary in it, then calls
  // the genuine rename so that the error is the system's own.
  const MoveOps vanish{[&](const std::string& from, const std::string& to) {
                         std::filesystem::remove_all(dir / "project");
                         return trelvik::rename_exclusive(from, to);
                       },
                       trelvik::link_file};
  EXPECT_EQ(write_file_atomic(dir / "project/index.html", "x", true, vanish), "folder_gone");
  EXPECT_TRUE(no_temporary_left(dir));
}

// The folder is renamed, or moved elsewhere, after the temporary file is written
// and before it is placed: the answer is "folder_gone", and the moved folder
// holds nothing of the write.
TEST(AtomicWrite, FolderMovedDuringTheWriteKeepsNoTemporary) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "elsewhere");
  // One round renames the folder beside its old place, the other moves it under a different
  // parent. Each round creates "project" again, since the one before took it away.
  for (const char* moved_to : {"renamed", "elsewhere/moved"}) {
    std::filesystem::create_directory(dir / "project");
    // After the move the temporary's old path leads nowhere, so removing it by that path would
    // miss it.
    const MoveOps move_away{[&](const std::string& from, const std::string& to) {
                              std::filesystem::rename(dir / "project", dir / moved_to);
                              return trelvik::rename_exclusive(from, to);
                            },
                            trelvik::link_file};
    EXPECT_EQ(write_file_atomic(dir / "project/index.html", std::string(100000, 'x'), true, move_away), "folder_gone");
    std::vector<std::string> left;
    // Lists whatever the moved folder holds, so a leftover under an unexpected name or a placed
    // target would fail the test too.
    for (const auto& e : std::filesystem::directory_iterator(dir / moved_to)) left.push_back(e.path().filename());
    EXPECT_TRUE(left.empty()) << moved_to << " holds " << (left.empty() ? "" : left.front());
  }
}

TEST(AtomicWrite, StaleTemporaryIsReplaced) {
  TempFolder dir;
  // This must be the very name the writer picks for index.html, or the leftover would not be in
  // its way.
  put(dir / ".index.html.trelvik-tmp", "left from a crash");
  EXPECT_EQ(write_file_atomic(dir / "index.html", "fresh"), std::nullopt);
  EXPECT_EQ(get(dir / "index.html"), "fresh");
  EXPECT_TRUE(no_temporary_left(dir));
}

TEST(AtomicWrite, FailuresLeaveNoTemporaryFile) {
  TempFolder dir;
  // The target is a folder with something in it, which a rename can't replace. The answer depends
  // on the flag: "cannot_write" for a plain write, "file_exists" when the name must be new.
  std::filesystem::create_directories(dir / "folder/inside");
  EXPECT_EQ(write_file_atomic(dir / "folder", "x"), "cannot_write");
  EXPECT_EQ(write_file_atomic(dir / "folder", "x", true), "file_exists");
  // The link function would work if it were tried, so "cannot_write" shows that an input/output
  // error ends the write without falling back.
  const MoveOps broken{[](const std::string&, const std::string&) -> FsStatus { return FsError{EIO, FsErrorKind::Other}; },
                       trelvik::link_file};
  EXPECT_EQ(write_file_atomic(dir / "io.html", "x", true, broken), "cannot_write");
  EXPECT_FALSE(std::filesystem::exists(dir / "io.html"));
  EXPECT_TRUE(no_temporary_left(dir));
}

TEST(AtomicWrite, PathsWithoutAFileNameOrWithANulAreRefused) {
  TempFolder dir;
  // The NUL is added as a one-character string because a literal would end there. Passed on as a C
  // string, that path would be cut to "a.html", and the empty folder checked below rules out a
  // file made under the cut name.
  for (const std::string& path : {std::string(), std::string("/"), dir / "sub/..", dir / "a.html" + std::string(1, '\0') + "b"})
    EXPECT_EQ(write_file_atomic(path, "x"), "cannot_write") << path;
  EXPECT_TRUE(dir.names().empty());
}

TEST(AtomicWrite, LongNameStillSaves) {
  TempFolder dir;
  std::string name;
  while (name.size() + 2 <= 250) name += "\xC3\xA9";  // é, two bytes each
  // The loop stops at 250 bytes, so the name has 254. A dot in front and the 12 bytes of
  // ".trelvik-tmp" would make 267, over the usual limit of 255, so the temporary's name has to be
  // shortened.
  name += ".css";
  ASSERT_LE(name.size(), 255u);
  const std::string tmp = trelvik::temporary_path_for(dir / name);
  const std::string tmp_name = std::filesystem::path(tmp).filename().string();
  EXPECT_LE(tmp_name.size(), 255u);
  EXPECT_EQ(tmp_name.front(), '.');
  EXPECT_TRUE(tmp_name.ends_with(".trelvik-tmp"));
  // Names alike up to far past the cut still get temporaries of their own.
  const std::string other = trelvik::temporary_path_for(dir / (name + "x"));
  // The two paths agree well into the file name, so the difference checked next comes from beyond
  // the shared start; without it two long names would share one temporary.
  EXPECT_EQ(other.substr(0, dir.path().size() + 200), tmp.substr(0, dir.path().size() + 200));
  EXPECT_NE(other, tmp);
  EXPECT_EQ(write_file_atomic(dir / name, "a { }"), std::nullopt);
  EXPECT_EQ(get(dir / name), "a { }");
  EXPECT_TRUE(no_temporary_left(dir));
}

TEST(AtomicWrite, TemporaryNameSitsBesideTheTarget) {
  // The three cases are a folder, no folder and the root: a bare name gains no "./", and the root
  // keeps its single slash. Being in the target's own folder keeps the final rename within one
  // file system.
  EXPECT_EQ(trelvik::temporary_path_for("/site/index.html"), "/site/.index.html.trelvik-tmp");
  EXPECT_EQ(trelvik::temporary_path_for("index.html"), ".index.html.trelvik-tmp");
  EXPECT_EQ(trelvik::temporary_path_for("/index.html"), "/.index.html.trelvik-tmp");
}

}  // namespace
