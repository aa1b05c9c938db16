// Moves that never replace a file, and the hidden names of case-only renames.
#include "files/moves.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "temp_folder.h"

namespace {

using trelvik::FsError;
using trelvik::FsErrorKind;
using trelvik::FsStatus;
using trelvik::MoveOps;
using trelvik::move_no_replace;
using trelvik_test::get;
using trelvik_test::put;
using trelvik_test::TempFolder;

// Checks moves that must not overwrite their target. move_no_replace answers nullopt on success
// and an error code otherwise; rename_via_temp answers the hidden path it moved the file to, or a
// code. Some tests work on real files, others pass MoveOps, a pair of functions for the exclusive
// rename and the hard link, to play failures that a real folder would not give on demand. The
// rename comes first, the link is tried when the rename is unsupported, and a move must still
// succeed when linking fails too.
TEST(Moves, MoveNeverReplaces) {
  TempFolder dir;
  put(dir / "a.html", "a");
  put(dir / "b.html", "b");
  EXPECT_EQ(move_no_replace(dir / "a.html", dir / "b.html"), "file_exists");
  EXPECT_EQ(get(dir / "a.html"), "a");
  EXPECT_EQ(get(dir / "b.html"), "b");
  EXPECT_EQ(move_no_replace(dir / "gone.html", dir / "c.html"), "not_found");
  EXPECT_EQ(move_no_replace(dir / "a.html", dir / "c.html"), std::nullopt);
  EXPECT_EQ(get(dir / "c.html"), "a");
  EXPECT_FALSE(std::filesystem::exists(dir / "a.html"));
}

TEST(Moves, FallbacksWhenTheExclusiveRenameIsUnsupported) {
  TempFolder dir;
  const auto unsupported = [](const std::string&, const std::string&) -> FsStatus {
    return FsError{ENOSYS, FsErrorKind::Unsupported};
  };
  put(dir / "a", "a");
  // The real link function gives the file its second name. The old name must then go, as a link by
  // itself leaves both.
  EXPECT_EQ(move_no_replace(dir / "a", dir / "b", MoveOps{unsupported, trelvik::link_file}), std::nullopt);
  EXPECT_EQ(get(dir / "b"), "a");
  EXPECT_FALSE(std::filesystem::exists(dir / "a"));

  // Linux answers EPERM for a link where the file system has no hard links. With neither way open
  // the move must still work, and still refuse the existing d below.
  const MoveOps no_links{unsupported, [](const std::string&, const std::string&) -> FsStatus {
                           return FsError{EPERM, FsErrorKind::Other};
                         }};
  EXPECT_EQ(move_no_replace(dir / "b", dir / "c", no_links), std::nullopt);
  EXPECT_EQ(get(dir / "c"), "a");
  put(dir / "d", "d");
  EXPECT_EQ(move_no_replace(dir / "c", dir / "d", no_links), "file_exists");
  EXPECT_EQ(get(dir / "d"), "d");

  // Any other failure of the exclusive rename is final: no link is tried.
  bool linked = false;
  // The link function here would report success, so only the flag and the returned code show
  // whether it was called.
  const MoveOps final_failure{[](const std::string&, const std::string&) -> FsStatus {
                                return FsError{EACCES, FsErrorKind::Other};
                              },
                              [&](const std::string&, const std::string&) -> FsStatus {
                                linked = true;
                                return std::nullopt;
                              }};
  EXPECT_EQ(move_no_replace(dir / "c", dir / "e", final_failure), "cannot_write");
  EXPECT_FALSE(linked);
}

TEST(Moves, ErrorCodes) {
  EXPECT_EQ(trelvik::move_error_code(trelvik::fs_error(EEXIST)), "file_exists");
  EXPECT_EQ(trelvik::move_error_code(trelvik::fs_error(ENOENT)), "not_found");
  EXPECT_EQ(trelvik::move_error_code(trelvik::fs_error(EACCES)), "cannot_write");
}

TEST(Moves, RenameViaTempTriesThreeNames) {
  // The name is a dot, the file's own name, a process id, a dash and a counter, then the fixed
  // ending.
  EXPECT_EQ(trelvik::rename_temp_name("Index.html", 512, 0), ".Index.html.512-0.trelvik-rename");

  std::vector<std::string> tried;
  // Reports the first name as taken and accepts the second. It only notes the names, so no folder
  // /site is needed.
  const MoveOps first_taken{[&](const std::string&, const std::string& to) -> FsStatus {
                              tried.push_back(to);
                              if (tried.size() == 1) return FsError{EEXIST, FsErrorKind::AlreadyExists};
                              return std::nullopt;
                            },
                            trelvik::link_file};
  const auto moved = trelvik::rename_via_temp("/site", "Index.html", "/site/Index.html", first_taken);
  ASSERT_TRUE(moved.ok());
  ASSERT_EQ(tried.size(), 2u);
  EXPECT_EQ(*moved, tried[1]);
  const auto counter_of = [](const std::string& path) {
    // The search for the dash runs backwards from the ending's dot, so the dash within the ending
    // is not found: ".Index.html.512-0.trelvik-rename" gives 0.
    const size_t dot = path.rfind(".trelvik-rename"), dash = path.rfind('-', dot);
    return std::stoull(path.substr(dash + 1, dot - dash - 1));
  };
  // The two counters are compared with each other, so the test does not depend on where counting
  // starts.
  EXPECT_EQ(counter_of(tried[1]), counter_of(tried[0]) + 1);
  EXPECT_TRUE(tried[0].starts_with("/site/.Index.html." + std::to_string(::getpid()) + "-"));

  // With each name taken the call must give up instead of trying on without end. The code is
  // cannot_write, not file_exists, which would wrongly speak of the name the caller asked for.
  const MoveOps all_taken{[](const std::string&, const std::string&) -> FsStatus {
                            return FsError{EEXIST, FsErrorKind::AlreadyExists};
                          },
                          trelvik::link_file};
  const auto none = trelvik::rename_via_temp("/site", "Index.html", "/site/Index.html", all_taken);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error(), "cannot_write");

  const MoveOps missing{[](const std::string&, const std::string&) -> FsStatus {
                          return FsError{ENOENT, FsErrorKind::NotFound};
                        },
                        trelvik::link_file};
  // A missing source is told apart from a taken name and keeps its own code.
  EXPECT_EQ(trelvik::rename_via_temp("/site", "a", "/site/a", missing).error(), "not_found");
}

}  // namespace
