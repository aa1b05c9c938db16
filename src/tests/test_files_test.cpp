// The temporary-folder guard and the file work of the test-support commands.
#include "main/test_support/test_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using trelvik::test_path_allowed;

// A private stand-in for the system's temporary folder.
class Scratch : public ::testing::Test {
 protected:
  // mkdtemp writes the chosen name over the X's, so pattern has to be a writable array and is
  // copied to temp only afterwards. The tree holds one folder with a scratch name, trelvik-1-a,
  // and one without, plain.
  void SetUp() override {
    char pattern[] = "/tmp/tvguard-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp = pattern;
    fs::create_directories(temp + "/trelvik-1-a/inner");
    fs::create_directories(temp + "/plain");
    std::ofstream(temp + "/trelvik-1-a/file.txt") << "x";
    // The name begins with the whole of temp, as in /tmp/tvguard-abc123 and
    // /tmp/tvguard-abc123-outside, so a bare comparison of string beginnings would wrongly count
    // it as inside.
    outside = temp + "-outside";
    fs::create_directories(outside);
  }
  void TearDown() override {
    // remove_all deletes symbolic links without following them, so links between the two trees do
    // no harm here.
    fs::remove_all(temp);
    fs::remove_all(outside);
  }
  std::string temp, outside;
};

// The guard has to compare whole path components after resolving links. A path with a ".."
// component is refused even where it would land inside again: trelvik-1-a/..hidden/.. leads back
// to trelvik-1-a, which is allowed when named directly.
TEST_F(Scratch, GuardAllowsOnlyPathsStrictlyInside) {
  fs::create_symlink(outside, temp + "/trelvik-1-a/out-link");
  // The target doesn't exist, so a check that took the link for a missing name and judged its
  // parent would allow it, and a later write through the link would land outside.
  fs::create_symlink(outside + "/missing", temp + "/trelvik-1-a/dangling");
  // The fallback is needed because a std::string can't be built from a null pointer. The path made
  // from it is only asked about, never created.
  const std::string home = getenv("HOME") ? getenv("HOME") : "/root";
  const struct {
    std::string path;
    bool allowed;
  } cases[] = {
      {temp + "/trelvik-1-a/file.txt", true},
      {temp + "/trelvik-1-a", true},
      {temp + "/trelvik-1-a/", true},
      {temp + "/not-yet/deeper/file.html", true},  // judged by its nearest existing ancestor
      {temp + "/./plain", true},
      {temp, false},  // the temporary folder itself
      {temp + "/", false},
      {temp + "/x/..", false},
      {temp + "/trelvik-/..", false},
      {temp + "/trelvik-1-a/../../etc", false},
      {temp + "/trelvik-1-a/..hidden/..", false},
      {temp + "x", false},  // a sibling whose name merely begins the same
      {outside + "/file", false},
      {temp + "/trelvik-1-a/out-link", false},
      {temp + "/trelvik-1-a/out-link/new.txt", false},
      {temp + "/trelvik-1-a/dangling", false},
      {home + "/trelvik-guard-never-made/x", false},
      {"/", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(test_path_allowed(c.path, temp), c.allowed) << c.path;
  EXPECT_TRUE(test_path_allowed(temp + "/trelvik-1-a/..hidden", temp)) << "a name that begins with two dots is plain";
}

// Both arguments may be spelled through a link, so both have to be resolved before they are
// compared. The first two checks put the link on one side and then on the other; the last names a
// neighbour of the link, which is not inside the link's target.
TEST_F(Scratch, GuardResolvesTheTemporaryFolderThroughLinks) {
  const std::string linked = outside + "/tmp-link";
  fs::create_symlink(temp, linked);
  EXPECT_TRUE(test_path_allowed(temp + "/plain/new", linked));
  EXPECT_TRUE(test_path_allowed(linked + "/plain/new", temp));
  EXPECT_FALSE(test_path_allowed(outside + "/other", linked));
}

TEST_F(Scratch, ScratchFolderNameMustBeOnePlainComponent) {
  const auto made = trelvik::make_scratch_folder(temp, 42, "selftest");
  ASSERT_TRUE(made.has_value());
  // The expected path starts from the canonical form of temp, since the system's temporary folder
  // may itself be reached through a link, as /tmp is on macOS.
  EXPECT_EQ(*made, fs::canonical(temp).string() + "/trelvik-42-selftest");
  EXPECT_TRUE(fs::is_directory(*made));
  EXPECT_EQ(trelvik::make_scratch_folder(temp, 42, "selftest"), made) << "an existing folder is fine";
  for (const char* bad : {"", ".", "..", "a/b", "../../etc", "/abs"})
    EXPECT_FALSE(trelvik::make_scratch_folder(temp, 42, bad).has_value()) << bad;
  // Had "a/b" been joined to the prefix, trelvik-42-a would have been made as a parent folder, so
  // its absence shows that the name was refused before any folder was created.
  EXPECT_FALSE(fs::exists(temp + "/trelvik-42-a"));
}

TEST_F(Scratch, DeleteTreeRemovesOnlyOwnScratchFolders) {
  fs::create_directories(temp + "/trelvik-2-b/sub/deep");
  std::ofstream(temp + "/trelvik-2-b/sub/deep/f") << "y";
  // Two links to the same folder, because deleting the first uses it up and the spelling with a
  // trailing separator needs one of its own.
  fs::create_symlink(temp + "/plain", temp + "/trelvik-3-link");
  fs::create_symlink(temp + "/plain", temp + "/trelvik-5-link");
  std::ofstream(temp + "/plain/keep") << "z";
  const struct {
    std::string path;
    bool removed;
  } cases[] = {
      {temp + "/plain", false},                 // no "trelvik-" in it
      {temp + "/trelvik-1-a/inner", false},     // its own name is not a scratch name
      {temp + "/trelvik-/..", false},
      {temp + "/trelvik-1-a/file.txt", false},  // a file, not a folder
      {temp + "/trelvik-9-missing", false},
      {temp + "/trelvik-3-link", true},         // the link goes, its target stays
      {temp + "/trelvik-5-link/", true},        // a trailing separator must not follow the link
      {temp + "/trelvik-1-a/inner/.", false},
      {temp + "/trelvik-2-b/", true},
  };
  // The rows run in order on one shared tree, so a row that deletes something changes what later
  // rows find.
  for (const auto& c : cases) EXPECT_EQ(trelvik::delete_test_tree(c.path, temp), c.removed) << c.path;
  EXPECT_TRUE(fs::is_directory(temp + "/plain"));
  EXPECT_TRUE(fs::exists(temp + "/plain/keep"));
  EXPECT_FALSE(fs::exists(temp + "/trelvik-3-link"));
  // symlink_status looks at the link itself, whereas a plain status call would follow it to the
  // target.
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(temp + "/trelvik-5-link")));
  EXPECT_FALSE(fs::exists(temp + "/trelvik-2-b"));
  EXPECT_TRUE(fs::exists(temp + "/trelvik-1-a/inner"));

  // The temporary folder itself, even when its own name would pass.
  const std::string named = temp + "/trelvik-4-base";
  fs::create_directories(named + "/x");
  // The folder serves as both the path and the temporary folder. Its name has the scratch form, so
  // only the rule that a path must lie strictly inside can refuse it.
  EXPECT_FALSE(trelvik::delete_test_tree(named, named));
  EXPECT_TRUE(fs::exists(named + "/x"));
}

// Files are numbered from zero with five digits, so three files run from e00000 to e00002 and
// sorting by name keeps number order. Without an extension they get dat, and a count of zero still
// makes the folder.
TEST_F(Scratch, MakeTreeChecksExtensionAndCountFirst) {
  const std::string tree = temp + "/trelvik-1-a/tree";
  ASSERT_TRUE(trelvik::make_test_tree(tree, 3, std::string("html"), temp));
  EXPECT_EQ(trelvik::list_folder(tree), (std::vector<std::string>{"e00000.html", "e00001.html", "e00002.html"}));
  EXPECT_TRUE(trelvik::make_test_tree(temp + "/trelvik-1-a/dat", 1, std::nullopt, temp));
  EXPECT_TRUE(fs::exists(temp + "/trelvik-1-a/dat/e00000.dat"));
  EXPECT_TRUE(trelvik::make_test_tree(temp + "/trelvik-1-a/none", 0, std::nullopt, temp));
  EXPECT_TRUE(fs::is_directory(temp + "/trelvik-1-a/none"));

  // An extension of nine letters is refused here, while the eight of abcdEF12 pass below. With
  // five digits, 100000 files end at e99999, so the count of 100001 would need a sixth.
  const struct {
    uint64_t count;
    std::optional<std::string> ext;
  } refused[] = {{1, "a.b"}, {1, ""}, {1, "abcdefghi"}, {1, "h-t"}, {100001, "dat"}};
  for (const auto& r : refused) {
    EXPECT_FALSE(trelvik::make_test_tree(temp + "/trelvik-1-a/bad", r.count, r.ext, temp)) << *r.ext;
    // A refusal must leave nothing behind, so the checks have to come before the folder is made.
    EXPECT_FALSE(fs::exists(temp + "/trelvik-1-a/bad")) << *r.ext;
  }
  EXPECT_TRUE(trelvik::make_test_tree(temp + "/trelvik-1-a/eight", 1, std::string("abcdEF12"), temp));
  EXPECT_FALSE(trelvik::make_test_tree(outside + "/tree", 1, std::nullopt, temp));
  EXPECT_FALSE(fs::exists(outside + "/tree"));
}

TEST(LogNames, RefusesSeparatorsAndALeadingDot) {
  for (const char* ok : {"report.json", "smoke-01-welcome-screen.png", "", "a..b", "x."})
    EXPECT_TRUE(trelvik::log_name_ok(ok)) << ok;
  using namespace std::string_literals;
  // The s suffix keeps the length, so "errors.log\0x"s has twelve characters. As a C string it
  // would end at the zero byte and look like the acceptable errors.log. Likewise "\0"s is one
  // character long, unlike the empty name accepted above.
  for (const std::string& bad : {"a/b"s, "a\\b"s, ".hidden"s, ".."s, "/abs"s, "."s, "errors.log\0x"s, "\0"s})
    EXPECT_FALSE(trelvik::log_name_ok(bad)) << bad;
}

// The order is by unsigned byte: B is 0x42, a is 0x61, and the two-byte letter starts at 0xC3 and
// comes last. 0xFF can't occur in UTF-8, so it comes back as the replacement character, the bytes
// EF BF BD. A missing folder gives an empty list, just as an empty one would.
TEST_F(Scratch, ListFolderSortsByBytesAndMendsNames) {
  const std::string dir = temp + "/trelvik-1-a/list";
  fs::create_directories(dir);
  for (const char* name : {"b", "B", "a", "\xC3\xA4", "bad\xFF"}) std::ofstream(dir + "/" + name) << "";
  EXPECT_EQ(trelvik::list_folder(dir), (std::vector<std::string>{"B", "a", "b", "bad\xEF\xBF\xBD", "\xC3\xA4"}));
  EXPECT_TRUE(trelvik::list_folder(dir + "/missing").empty());
}

}  // namespace
