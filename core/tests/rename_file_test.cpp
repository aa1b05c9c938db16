// Renaming within one folder: never replacing, never moving elsewhere, and case-only renames through a hidden name.
#include "refs/rename_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "temp_folder.h"

namespace {

using trelvik_test::get;
using trelvik_test::put;
using trelvik_test::TempFolder;

// Inside when the path lies under the test folder, as the preview roots would say.
trelvik::RootCheck inside(const TempFolder& t) {
  return [root = t.path()](const std::string& p) {
    std::error_code ec;
    const auto real = std::filesystem::canonical(p, ec);
    return !ec && real.string().starts_with(root);
  };
}

std::vector<std::string> sorted_names(const TempFolder& t) {
  auto names = t.names();
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RenameFile, Answers) {
  const struct {
    const char* from;
    const char* to;
    const char* answer;  // a path under the folder, or the error code
  } cases[] = {
      {"a.html", "b.html", "/b.html"},
      {"a.html", "a.html", "/a.html"},
      {"a.html", "A.html", "/A.html"},
      {"a.html", "taken.html", "file_exists"},
      {"a.html", "sub/b.html", "cannot_write"},
      {"a.html", "nofolder/b.html", "cannot_write"},
      {"gone.html", "b.html", "not_found"},
      {"sub", "sub2", "cannot_write"},
      {"link.html", "b.html", "cannot_write"},
      {"a.html", "sub/..", "cannot_write"},
  };
  for (const auto& c : cases) {
    TempFolder t;
    put(t / "a.html", "A");
    put(t / "taken.html", "T");
    std::filesystem::create_directory(t / "sub");
    std::filesystem::create_symlink(t / "a.html", t / "link.html");
    const auto got = trelvik::rename_file(t / c.from, t / c.to, inside(t));
    const std::string answer = got ? got->substr(t.path().size()) : got.error();
    EXPECT_EQ(answer, c.answer) << c.from << " -> " << c.to;
    EXPECT_EQ(get(t / "taken.html"), "T");
    if (!got) {
      EXPECT_TRUE(std::filesystem::exists(t / "a.html")) << c.from << " -> " << c.to;
    }
  }
}

TEST(RenameFile, CaseOnlyRenamesAndTheirRefusals) {
  TempFolder t;
  put(t / "index.html", "I");
  const auto got = trelvik::rename_file(t / "index.html", t / "Index.html", inside(t));
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, t / "Index.html");
  EXPECT_EQ(sorted_names(t), (std::vector<std::string>{"Index.html"}));
  EXPECT_EQ(get(t / "Index.html"), "I");

  // On a file system that keeps case apart the other name can be another file.
  put(t / "index.html", "other");
  EXPECT_EQ(trelvik::rename_file(t / "Index.html", t / "INDEX.html", inside(t)).ok(), true);
  EXPECT_EQ(trelvik::rename_file(t / "INDEX.html", t / "index.html", inside(t)).error(), "file_exists");

  // A decomposed accent renamed to the precomposed letter takes the same road.
  put(t / "cafe\xCC\x81.html", "C");
  ASSERT_TRUE(trelvik::rename_file(t / "cafe\xCC\x81.html", t / "caf\xC3\xA9.html", inside(t)));
  EXPECT_EQ(get(t / "caf\xC3\xA9.html"), "C");
}

TEST(RenameFile, OutsideTheRootsAndThroughLinkedFolders) {
  TempFolder t, elsewhere;
  put(elsewhere / "a.html", "A");
  EXPECT_EQ(trelvik::rename_file(elsewhere / "a.html", elsewhere / "b.html", inside(t)).error(), "cannot_write");
  EXPECT_TRUE(std::filesystem::exists(elsewhere / "a.html"));

  std::filesystem::create_directory(t / "real");
  put(t / "real/a.html", "A");
  std::filesystem::create_directory_symlink(t / "real", t / "linked");
  EXPECT_EQ(*trelvik::rename_file(t / "linked/a.html", t / "linked/b.html", inside(t)), t / "real/b.html");
}

// Scripted primitives: each call answers the next status in the list, after doing the real move.
struct ScriptedOps {
  std::vector<trelvik::FsStatus> renames;
  size_t calls = 0;
  std::function<void()> before_third;
  trelvik::MoveOps ops() {
    return {[this](const std::string& from, const std::string& to) -> trelvik::FsStatus {
              const size_t n = calls++;
              if (n == 2 && before_third) before_third();
              if (n < renames.size() && renames[n]) return renames[n];
              return trelvik::rename_exclusive(from, to);
            },
            trelvik::link_file};
  }
};

TEST(RenameFile, WhenTheSecondMoveAndTheWayBackFail) {
  const trelvik::FsError other{EIO, trelvik::FsErrorKind::Other};
  {
    // The plain rename brings the file back to its old name.
    TempFolder t;
    put(t / "index.html", "I");
    ScriptedOps script{{std::nullopt, other, other}};
    std::string stranded;
    const auto got = trelvik::rename_file(t / "index.html", t / "Index.html", inside(t), &stranded, script.ops());
    EXPECT_EQ(got.error(), "cannot_write");
    EXPECT_TRUE(stranded.empty());
    EXPECT_EQ(sorted_names(t), (std::vector<std::string>{"index.html"}));
  }
  {
    // Something took the old name meanwhile: the file stays hidden and the caller learns where.
    TempFolder t;
    put(t / "index.html", "I");
    ScriptedOps script{{std::nullopt, other, other}};
    script.before_third = [&] { put(t / "index.html", "someone else"); };
    std::string stranded;
    const auto got = trelvik::rename_file(t / "index.html", t / "Index.html", inside(t), &stranded, script.ops());
    EXPECT_EQ(got.error(), "cannot_write");
    ASSERT_FALSE(stranded.empty());
    EXPECT_EQ(get(stranded), "I");
    EXPECT_EQ(get(t / "index.html"), "someone else");
  }
  {
    // Only the second move fails: back under the old name, with that move's code.
    TempFolder t;
    put(t / "index.html", "I");
    ScriptedOps script{{std::nullopt, trelvik::FsError{EEXIST, trelvik::FsErrorKind::AlreadyExists}}};
    const auto got = trelvik::rename_file(t / "index.html", t / "Index.html", inside(t), nullptr, script.ops());
    EXPECT_EQ(got.error(), "file_exists");
    EXPECT_EQ(sorted_names(t), (std::vector<std::string>{"index.html"}));
  }
}

}  // namespace
