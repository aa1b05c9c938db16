// Saving new projects and copies: what lands on disk, the caps, and nothing left behind after a failure.
#include "project/project_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "files/content_hash.h"
#include "temp_folder.h"

using namespace std::string_literals;

namespace {

namespace fs = std::filesystem;
using trelvik::NamedFile;
using trelvik_test::get;
using trelvik_test::mode_of;
using trelvik_test::put;
using trelvik_test::TempFolder;

// Stands in for the source of picture bytes: it knows one name and gives nothing for others, which
// a save must treat as a failure. The view points into a literal, so it stays valid after the
// return.
std::optional<std::string_view> pictures(std::string_view name) {
  if (name == "sun.png") return std::string_view("\x89PNG sun");
  return std::nullopt;
}

// Saved paths come back resolved, so expected ones must start from the resolved folder as well.
std::string real(const std::string& p) { return fs::canonical(p).string(); }

NamedFile text_file(std::string name, std::string text) { return {std::move(name), std::move(text)}; }

// Every path under a folder, relative, sorted, folders marked with a slash.
std::string tree(const std::string& root) {
  std::vector<std::string> out;
  // The iterator does not walk into linked folders, and a link gets no slash even when it points
  // to a folder. The list is sorted because directory order is unspecified; in byte order capitals
  // come before small letters.
  for (const auto& e : fs::recursive_directory_iterator(root))
    out.push_back(e.path().lexically_relative(root).string() + (e.is_directory() && !e.is_symlink() ? "/" : ""));
  std::sort(out.begin(), out.end());
  std::string joined;
  for (const auto& s : out) joined += (joined.empty() ? "" : " ") + s;
  return joined;
}

// One fingerprint per written path, of the bytes now on disk.
void expect_fingerprints(const trelvik::SavedProject& saved) {
  // Guards the indexing below. A fatal assertion leaves only this helper, so the calling test goes
  // on after it, and it compiles only in a function returning void.
  ASSERT_EQ(saved.on_disk.size(), saved.paths.size());
  for (size_t i = 0; i < saved.paths.size(); ++i) {
    const std::string bytes = get(saved.paths[i]);
    EXPECT_EQ(saved.on_disk[i].size, bytes.size()) << saved.paths[i];
    EXPECT_EQ(saved.on_disk[i].hash, trelvik::content_hash(bytes)) << saved.paths[i];
  }
}

// The parent is reached through a link and the typed name needs cleaning, so the result must show
// the resolved parent with "My- Site". Paths come back in the order the files were given.
TEST(SaveProject, WritesEveryFileIntoANewFolder) {
  TempFolder dir;
  const std::string parent = real(dir.path());
  ::symlink(parent.c_str(), (dir / "via-link").c_str());
  // The text is held with plain line feeds, and the encoding and line ending are applied on
  // writing. "a\nb" becomes the mark FF FE and then a, CR, LF and b, two bytes each with the low
  // byte first.
  NamedFile utf16 = text_file("notes.txt", "a\nb");
  utf16.encoding = "utf16le";
  utf16.eol = "crlf";
  // The true marks a picture: its text stays empty and its bytes come from the callback, looked up
  // by name.
  NamedFile sun{"sun.png", "", true};
  // 250 letters and ".html" make 255 bytes, the longest name common Linux file systems accept, so
  // nothing can be added to it.
  const std::string long_name = std::string(250, 'x') + ".html";  // its temporary name must be shortened
  const auto saved = trelvik::save_project(dir / "via-link", "  My: Site ",
                                           {text_file("index.html", "<p>Hi</p>\n"), utf16, sun,
                                            text_file(long_name, "x")},
                                           pictures);
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(saved->folder, parent + "/My- Site");  // the real path of the cleaned name
  EXPECT_EQ(saved->paths, (std::vector<std::string>{parent + "/My- Site/index.html", parent + "/My- Site/notes.txt",
                                                    parent + "/My- Site/sun.png", parent + "/My- Site/" + long_name}));
  EXPECT_EQ(get(parent + "/My- Site/index.html"), "<p>Hi</p>\n");
  EXPECT_EQ(get(parent + "/My- Site/notes.txt"), "\xFF\xFE" "a\0\r\0\n\0b\0"s);
  EXPECT_EQ(get(parent + "/My- Site/sun.png"), "\x89PNG sun");
  // An exact listing also shows that no temporary file stayed behind.
  EXPECT_EQ(tree(parent + "/My- Site"), "index.html notes.txt sun.png " + long_name);
  expect_fingerprints(*saved);

  // A project without files is still a success and leaves an empty folder.
  const auto empty = trelvik::save_project(parent, "Empty", {}, pictures);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->paths.empty());
  EXPECT_TRUE(fs::is_directory(parent + "/Empty"));
}

// Two errors are told apart: folder_exists when something already has the name, even a link to
// nowhere, and cannot_write for everything else. Each row has its own project name, so leftovers
// of one row cannot change the result of another.
TEST(SaveProject, FailuresLeaveNothingBehind) {
  TempFolder dir;
  const std::string parent = real(dir.path());
  put(parent + "/a-file", "x");
  fs::create_directory(parent + "/Taken");
  put(parent + "/Taken/keep.html", "mine");
  ::symlink("nowhere", (parent + "/Dangling").c_str());
  const auto good = [] { return std::vector<NamedFile>{text_file("a.html", "a"), text_file("b.css", "b")}; };
  // Puts the faulty file after two good ones, so a save that wrote files as it went would have
  // something to clean up.
  const auto with = [&](NamedFile last) {
    auto files = good();
    files.push_back(std::move(last));
    return files;
  };
  NamedFile bad_encoding = text_file("c.txt", "c");
  bad_encoding.encoding = "latin9";
  NamedFile bad_eol = text_file("c.txt", "c");
  bad_eol.eol = "lfcr";
  const struct {
    const char* what;
    std::string parent, name;
    std::vector<NamedFile> files;
    const char* error;
  } cases[] = {
      {"the folder exists", parent, "Taken", good(), "folder_exists"},
      {"a dangling link has the name", parent, "Dangling", good(), "folder_exists"},
      {"only spaces and dots", parent, " . . ", good(), "cannot_write"},
      {"a slash in a file name after two good files", parent, "P1", with(text_file("x/y.html", "")), "cannot_write"},
      {"a file named ..", parent, "P2", with(text_file("..", "")), "cannot_write"},
      {"an empty file name", parent, "P3", with(text_file("", "")), "cannot_write"},
      {"NUL in a file name", parent, "P4", with(text_file("a\0b.html"s, "")), "cannot_write"},
      {"no picture of that name", parent, "P5", with(NamedFile{"moon.png", "", true}), "cannot_write"},
      {"an unknown encoding", parent, "P6", with(bad_encoding), "cannot_write"},
      {"an unknown line ending", parent, "P7", with(bad_eol), "cannot_write"},
      {"the same name twice", parent, "P8", with(text_file("a.html", "again")), "cannot_write"},
      {"the parent is a file", parent + "/a-file", "P9", good(), "cannot_write"},
      {"the parent is missing", parent + "/missing", "P10", good(), "cannot_write"},
      {"NUL in the parent", parent + "\0/x"s, "P11", good(), "cannot_write"},
      // No place chosen is no place: never the root, nor wherever the process runs.
      {"an empty parent", "", "trelvik-test-no-parent", good(), "cannot_write"},
      {"a relative parent", ".", "trelvik-test-relative-parent", good(), "cannot_write"},
  };
  for (const auto& c : cases) {
    const auto saved = trelvik::save_project(c.parent, c.name, c.files, pictures);
    ASSERT_FALSE(saved) << c.what;
    EXPECT_EQ(saved.error(), c.error) << c.what;
  }
  // Only what the setup made may remain: none of P1 to P11 may appear, not even as an empty
  // folder.
  EXPECT_EQ(tree(parent), "Dangling Taken/ Taken/keep.html a-file");
  EXPECT_EQ(get(parent + "/Taken/keep.html"), "mine");
  // An empty parent joined to "/" and a name would point at the root, and "." at the working
  // folder. Both lie outside the temporary folder, so the listing above cannot see them.
  EXPECT_FALSE(fs::exists("/trelvik-test-no-parent"));
  EXPECT_FALSE(fs::exists("trelvik-test-relative-parent"));
}

// Gives each test a fresh source project and a separate place for copies. The source mixes
// ordinary files with things a copy must skip: hidden entries, links to a file and to a folder,
// and a pipe, which could block a reader forever.
class SaveCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    src = real(dir.path()) + "/site";
    place = real(dir.path()) + "/place";
    fs::create_directories(src + "/css/deep");
    fs::create_directories(src + "/.git");
    fs::create_directory(place);
    put(src + "/index.html", "old page");
    put(src + "/run.sh", "#!/bin/sh\n");
    ::chmod((src + "/run.sh").c_str(), 0750);
    put(src + "/css/site.css", "a{}");
    put(src + "/css/deep/x.css", "b{}");
    put(src + "/.hidden", "no");
    put(src + "/.git/config", "no");
    ::symlink("index.html", (src + "/link.html").c_str());
    ::symlink("/etc", (src + "/etc").c_str());
    ::mkfifo((src + "/pipe").c_str(), 0644);
  }
  TempFolder dir;
  std::string src, place;
};

// The copy is made from the disk first, then the open files go over it: index.html gets the new
// text and new.css is added. The slash in the typed name becomes a dash.
TEST_F(SaveCopy, CopiesTheProjectAndWritesTheOpenFilesOverIt) {
  const auto saved =
      trelvik::save_copy(src, place, "Copy/1", {text_file("index.html", "new page"), text_file("new.css", "")},
                         pictures);
  ASSERT_TRUE(saved) << saved.error();
  const std::string copy = place + "/Copy-1";
  EXPECT_EQ(saved->folder, copy);
  // Only the open files are reported, in the order given; files merely copied from disk, such as
  // run.sh, are not in the list.
  EXPECT_EQ(saved->paths, (std::vector<std::string>{copy + "/index.html", copy + "/new.css"}));
  // No hidden files or folders, no links, no pipe.
  EXPECT_EQ(tree(copy), "css/ css/deep/ css/deep/x.css css/site.css index.html new.css run.sh");
  EXPECT_EQ(get(copy + "/index.html"), "new page");
  EXPECT_EQ(get(copy + "/css/deep/x.css"), "b{}");
  EXPECT_EQ(mode_of(copy + "/run.sh"), 0750u);
  // The unsaved text goes into the copy alone, and the original page keeps its old bytes.
  EXPECT_EQ(get(src + "/index.html"), "old page");
  expect_fingerprints(*saved);
}

// Copying a folder into itself or below itself would make the copy part of its own source, so both
// are refused. The Half row fails only on its second open file, when a folder and good files may
// already exist, and these must be gone too.
TEST_F(SaveCopy, RefusalsMakeNothing) {
  fs::create_directory(place + "/Taken");
  ::symlink("nowhere", (place + "/Dangling").c_str());
  NamedFile bad = text_file("index.html", "x");
  bad.encoding = "latin9";
  const struct {
    const char* what;
    std::string folder, parent, name;
    std::vector<NamedFile> files;
    const char* error;
  } cases[] = {
      {"the name is taken", src, place, "Taken", {}, "folder_exists"},
      {"a dangling link has the name", src, place, "Dangling", {}, "folder_exists"},
      {"into itself", src, src, "Again", {}, "cannot_write"},
      {"into its own subfolder", src, src + "/css/deep", "Again", {}, "cannot_write"},
      {"no name left", src, place, "...", {}, "cannot_write"},
      {"no source", src + "-gone", place, "X", {}, "cannot_write"},
      {"no place", src, place + "/gone", "X", {}, "cannot_write"},
      {"an open file fails after the copy", src, place, "Half", {text_file("a.txt", ""), bad}, "cannot_write"},
  };
  for (const auto& c : cases) {
    const auto saved = trelvik::save_copy(c.folder, c.parent, c.name, c.files, pictures);
    ASSERT_FALSE(saved) << c.what;
    EXPECT_EQ(saved.error(), c.error) << c.what;
  }
  // Both trees are compared whole: the place holds just the two entries made above, and the source
  // is as SetUp left it, with no "Again" at either level.
  EXPECT_EQ(tree(place), "Dangling Taken/");
  EXPECT_EQ(tree(src), ".git/ .git/config .hidden css/ css/deep/ css/deep/x.css css/site.css etc index.html "
                       "link.html pipe run.sh");
}

// The path of "site-two" starts with the path of "site", so a plain comparison of beginnings would
// wrongly take it for a subfolder. The check has to respect the slash between names.
TEST_F(SaveCopy, SiblingWithASharedPrefixIsNotInside) {
  fs::create_directory(src + "-two");
  ASSERT_TRUE(trelvik::save_copy(src, src + "-two", "Copy", {}, pictures));
}

// Both caps are inclusive: 500 files pass and 501 do not. A refusal for size has its own error,
// too_big, and leaves no folder.
TEST(SaveCopyCaps, FilesAndBytes) {
  TempFolder dir;
  const std::string root = real(dir.path());
  for (const int count : {500, 501}) {
    const std::string src = root + "/src" + std::to_string(count);
    fs::create_directories(src + "/sub");
    // Odd numbers go into sub and even ones stay at the top, about 250 in each, so the cap is only
    // reached if files are counted over the whole tree.
    for (int i = 0; i < count; ++i) put(src + (i % 2 ? "/sub/f" : "/f") + std::to_string(i) + ".txt", "x");
    const auto saved = trelvik::save_copy(src, root, "copy" + std::to_string(count), {}, pictures);
    if (count == 500) {
      ASSERT_TRUE(saved) << saved.error();
      EXPECT_EQ(fs::directory_entry(root + "/copy500/sub").exists(), true);
    } else {
      ASSERT_FALSE(saved);
      EXPECT_EQ(saved.error(), "too_big");
      EXPECT_FALSE(fs::exists(root + "/copy501"));
    }
  }
  // Sizes count as the metadata gives them: a sparse file is enough to pass the cap.
  const std::string big = root + "/big";
  fs::create_directory(big);
  put(big + "/a.bin", "");
  put(big + "/b.bin", "");
  // The byte cap is 524,288,000, which is 500 MiB. One file is 10 bytes short of it and the other
  // has 11, so neither passes it alone and the sum does by one byte.
  fs::resize_file(big + "/a.bin", 524'288'000 - 10);
  fs::resize_file(big + "/b.bin", 11);
  const auto saved = trelvik::save_copy(big, root, "bigcopy", {}, pictures);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "too_big");
  EXPECT_FALSE(fs::exists(root + "/bigcopy"));
}

TEST(SaveCopyUnreadable, AFileThatCannotBeReadLeavesNoFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their mode bits say";
  TempFolder dir;
  const std::string root = real(dir.path());
  fs::create_directory(root + "/src");
  put(root + "/src/a.txt", "a");
  put(root + "/src/b.txt", "b");
  ::chmod((root + "/src/b.txt").c_str(), 0);
  const auto saved = trelvik::save_copy(root + "/src", root, "copy", {}, pictures);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "cannot_write");
  EXPECT_FALSE(fs::exists(root + "/copy"));
}

}  // namespace
