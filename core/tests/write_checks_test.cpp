// Write targets, unchanged files and one-file tests.
#include "files/write_checks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "files/content_hash.h"
#include "temp_folder.h"

namespace {

using trelvik_test::put;
using trelvik_test::TempFolder;

std::string real(const std::string& p) { return std::filesystem::canonical(p).string(); }

TEST(CheckWriteTarget, Cases) {
  TempFolder dir;
  const std::string root = real(dir / "") + "/site";
  std::filesystem::create_directories(root + "/css");
  std::filesystem::create_directories(real(dir.path()) + "/sitex");
  put(root + "/index.html", "x");
  put(root + "/css/a.css", "x");
  put(real(dir.path()) + "/sitex/b.html", "x");
  put(root + "/locked.html", "x");
  ::chmod((root + "/locked.html").c_str(), 0444);
  ::symlink((root + "/index.html").c_str(), (root + "/link.html").c_str());
  ::symlink((root + "/css").c_str(), (root + "/styles").c_str());

  const std::vector<std::string> roots = {root};
  const struct {
    std::string path;
    const char* error;  // nullptr: allowed, and the answer is `resolved`
    std::string resolved = {};
  } cases[] = {
      {root + "/index.html", nullptr, root + "/index.html"},
      {root + "/styles/a.css", nullptr, root + "/css/a.css"},
      {root + "/css/../index.html", nullptr, root + "/index.html"},
      {root + "/link.html", "cannot_write"},
      {root + "/css", "cannot_write"},
      {root + "/missing.html", "cannot_write"},
      {root + "/gone/index.html", "cannot_write"},
      {real(dir.path()) + "/sitex/b.html", "cannot_write"},
      {"index.html", "cannot_write"},
      {"/", "cannot_write"},
      {root + "/locked.html", "read_only"},
  };
  for (const auto& c : cases) {
    const auto r = trelvik::check_write_target(c.path, roots);
    if (c.error) {
      ASSERT_FALSE(r.ok()) << c.path;
      EXPECT_EQ(r.error(), c.error) << c.path;
    } else {
      ASSERT_TRUE(r.ok()) << c.path << ": " << r.error();
      EXPECT_EQ(*r, c.resolved);
    }
  }
}

TEST(CheckUnchanged, SizeAndHash) {
  TempFolder dir;
  put(dir / "a.html", "<p>one</p>");
  const std::string hash = trelvik::content_hash("<p>one</p>");
  EXPECT_EQ(trelvik::check_unchanged(dir / "a.html", 10, hash).value(), "<p>one</p>");
  EXPECT_EQ(trelvik::check_unchanged(dir / "a.html", 9, hash).error(), "changed_on_disk");
  EXPECT_EQ(trelvik::check_unchanged(dir / "a.html", 11, hash).error(), "changed_on_disk");
  put(dir / "a.html", "<p>two</p>");
  EXPECT_EQ(trelvik::check_unchanged(dir / "a.html", 10, hash).error(), "changed_on_disk");
  EXPECT_EQ(trelvik::check_unchanged(dir / "missing.html", 10, hash).error(), "cannot_write");
}

TEST(SameFile, LinksAndPaths) {
  TempFolder dir;
  put(dir / "a", "x");
  put(dir / "b", "x");
  ::link((dir / "a").c_str(), (dir / "hard").c_str());
  ::symlink((dir / "a").c_str(), (dir / "soft").c_str());
  EXPECT_TRUE(trelvik::same_file(dir / "a", dir / "a"));
  EXPECT_TRUE(trelvik::same_file(dir / "a", dir / "./a"));
  EXPECT_TRUE(trelvik::same_file(dir / "a", dir / "hard"));
  EXPECT_FALSE(trelvik::same_file(dir / "a", dir / "soft"));  // the link itself is another file
  EXPECT_FALSE(trelvik::same_file(dir / "a", dir / "b"));
  EXPECT_FALSE(trelvik::same_file(dir / "a", dir / "missing"));
}

}  // namespace
