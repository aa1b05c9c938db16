// Reference plans over small project folders: what is read, in which order, and what is never touched.
#include "refs/reference_plan.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/content_hash.h"
#include "files/text_read.h"
#include "temp_folder.h"

namespace {

using trelvik::OpenText;
using trelvik::ReferencePlan;
using trelvik_test::put;

// Accepts whatever root it is asked about, so these tests exercise the plan itself; one test below
// passes a check that refuses.
const trelvik::RootCheck ANY_ROOT = [](const std::string&) { return true; };

// Creates the parent folders first, so a test can name a nested file in one call; folders that
// already exist are no error.
void make(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  put(path, bytes);
}

std::vector<std::string> paths(const ReferencePlan& plan, const std::string& root = "") {
  std::vector<std::string> out;
  // Cuts the root off by length, so expected lists need not know the temporary folder's name. Each
  // path must begin with `root`; the empty default leaves paths whole.
  for (const auto& f : plan.files) out.push_back(f.path.substr(root.size()));
  return out;
}

// The new name is fixed because these tests look at which files and places are found, not at what
// gets written there.
ReferencePlan walk(const std::string& root, const std::string& target, const std::vector<OpenText>& open = {}) {
  return trelvik::find_references_in(root, target, "new.png", open, true, ANY_ROOT);
}

TEST(ReferencePlan, WalkOrderIsBreadthFirstByName) {
  trelvik_test::TempFolder t;
  // The files are made in a mixed order, so the expected order cannot come from the order of
  // creation.
  make(t / "css/deep/x.scss", "a { b: url(../../pic.png) }");
  make(t / "img/logo.svg", "<svg><image href=\"../pic.png\"/></svg>");
  make(t / "css/site.css", "a { b: url(../pic.png) }");
  make(t / "b.css", "a { b: url(pic.png) }");
  make(t / "a.html", "<img src=pic.png>");
  make(t / "c.html", "<img src=other.png>");
  const auto plan = walk(t.path(), t / "pic.png");
  // Level by level: the root's files, then those in css and img, then css/deep, with names in
  // order inside a level. c.html has a reference, but to another file, so it gets no entry.
  EXPECT_EQ(paths(plan, t.path()),
            (std::vector<std::string>{"/a.html", "/b.css", "/css/site.css", "/img/logo.svg", "/css/deep/x.scss"}));
  EXPECT_FALSE(plan.capped);
  const auto& first = plan.files[0];
  EXPECT_FALSE(first.open);
  // Size and hash describe the bytes that were read: "<img src=pic.png>" is 17 bytes. The rewrite
  // step compares both with the disk later to notice a change.
  EXPECT_EQ(first.size, 17u);
  EXPECT_EQ(first.hash, trelvik::content_hash("<img src=pic.png>"));
  // A root sent with a trailing slash gets no second one.
  EXPECT_EQ(walk(t.path() + "/", t / "pic.png").files[0].path, t.path() + "/a.html");
}

TEST(ReferencePlan, WhatTheWalkNeverReads) {
  trelvik_test::TempFolder t;
  // The leading slash makes the reference mean the root's pic.png from any depth, so a page
  // missing from the plan was skipped and not merely unmatched.
  const std::string page = "<img src=\"/pic.png\">";
  for (const char* p : {".git/a.html", "node_modules/b.html", ".hidden/c.html", "1/2/3/4/5/6/7/deep.html",
                        "notes.txt"})
    make(t / p, page);
  // Six folders down is the deepest level still read; the page under a seventh folder, made above,
  // is not.
  make(t / "1/2/3/4/5/6/six.html", page);
  // Padded with blanks to one byte over the limit. The next file is exactly at the limit and must
  // still be read, so the bound is inclusive.
  make(t / "big.html", page + std::string(trelvik::MAX_TEXT_FILE_BYTES + 1 - page.size(), ' '));
  make(t / "fits.html", page + std::string(trelvik::MAX_TEXT_FILE_BYTES - page.size(), ' '));
  // The link leads to a page with a hit, so following it would show up as an extra entry.
  std::filesystem::create_symlink(t / "fits.html", t / "link.html");
  // The single byte E9 at the end is not valid UTF-8, so this page cannot be read as text although
  // its reference is plain ASCII.
  make(t / "latin1.html", page + "caf\xE9");
  const auto plan = walk(t.path(), t / "pic.png");
  EXPECT_EQ(paths(plan, t.path()), (std::vector<std::string>{"/fits.html", "/1/2/3/4/5/6/six.html"}));
  // Files the walk would have read but could not are answered, so the learner hears of them.
  EXPECT_EQ(plan.unread, (std::vector<std::string>{t / "big.html", t / "latin1.html"}));
}

// cat.png beside Cat.png (and a folder Images beside images): a different file's references stay.
TEST(ReferencePlan, CaseTwinsOnDiskKeepTheirReferences) {
  // Needs a file system that keeps letter case apart; elsewhere the second put would write over
  // the first file.
  trelvik_test::TempFolder t;
  put(t / "cat.png", "a");
  put(t / "Cat.png", "b");
  put(t / "dog.png", "c");
  make(t / "images/x.png", "d");
  make(t / "Images/x.png", "e");
  put(t / "a.html", "<img src=cat.png><img src=Cat.png><img src=DOG.png>\n<img src=images/x.png><img src=Images/x.png>");
  // Lists each hit as "path:old text". b.html exists as an open text alone, a.html on disk alone,
  // so the prefix tells which source a hit came from.
  const auto spans = [&](const std::string& target, bool walk_disk) {
    const std::vector<OpenText> open = {{t / "b.html", "<img src=cat.png><img src=Cat.png><img src=Images/x.png>"}};
    std::vector<std::string> out;
    for (const auto& f : trelvik::find_references_in(t.path(), target, "new.png", open, walk_disk, ANY_ROOT).files)
      for (const auto& s : f.spans) out.push_back(f.path.substr(t.path().size()) + ":" + s.oldText);
    return out;
  };
  using Found = std::vector<std::string>;
  // Open texts come before files from the walk, which is why b.html stands ahead of a.html.
  EXPECT_EQ(spans(t / "cat.png", true), (Found{"/b.html:cat.png", "/a.html:cat.png"}));
  EXPECT_EQ(spans(t / "Cat.png", true), (Found{"/b.html:Cat.png", "/a.html:Cat.png"}));
  EXPECT_EQ(spans(t / "dog.png", true), (Found{"/a.html:DOG.png"}));  // no twin: letter case does not matter
  // Both files are called x.png, so here the folder's letter case decides.
  EXPECT_EQ(spans(t / "Images/x.png", true), (Found{"/b.html:x.png", "/a.html:x.png"}));
  // The plan of saved texts reads no file but knows the twins all the same.
  EXPECT_EQ(spans(t / "cat.png", false), (Found{"/b.html:cat.png"}));
}

TEST(ReferencePlan, ReadCapCountsOnlyReadFiles) {
  // Exactly at the cap nothing was left out, so capped stays false; one page more sets it.
  for (const size_t pages : {trelvik::REFERENCE_FILE_CAP, trelvik::REFERENCE_FILE_CAP + 1}) {
    trelvik_test::TempFolder t;
    // x.css is never created: the plan goes by the target's path and does not need the file.
    for (size_t i = 0; i < pages; ++i) put(t / ("p" + std::to_string(10000 + i) + ".html"), "<a href=x.css>");
    put(t / "notes.txt", "x.css");  // no syntax: not a read
    const auto plan = walk(t.path(), t / "x.css");
    EXPECT_EQ(plan.capped, pages > trelvik::REFERENCE_FILE_CAP) << pages;
    // Both rounds end with the same number of files, so the capped flag is what tells a full list
    // from a cut one.
    EXPECT_EQ(plan.files.size(), trelvik::REFERENCE_FILE_CAP) << pages;
  }
}

TEST(ReferencePlan, OpenTextsWinOverTheDisk) {
  trelvik_test::TempFolder t;
  put(t / "a.html", "<img src=pic.png>");
  put(t / "b.html", "<img src=pic.png>");
  const std::string emoji_page = "\xF0\x9F\x98\x80<img src=pic.png>";
  // Four open texts, one entry. b.html replaces its disk version, and B.HTML, which differs by
  // letter case alone and has no file of its own, adds no second entry. a.html's open text hides
  // the reference still on disk, and the page outside the root is dropped.
  const auto plan = walk(t.path(), t / "pic.png",
                         {{t / "b.html", emoji_page}, {t / "B.HTML", "<img src=pic.png><img src=pic.png>"},
                          {t / "a.html", "no reference now"}, {"/elsewhere/c.html", "<img src=pic.png>"}});
  ASSERT_EQ(plan.files.size(), 1u);
  EXPECT_EQ(plan.files[0].path, t / "b.html");
  EXPECT_TRUE(plan.files[0].open);
  // The size counts UTF-8 bytes even for an open text, while span positions count UTF-16 units.
  EXPECT_EQ(plan.files[0].size, emoji_page.size());
  ASSERT_EQ(plan.files[0].spans.size(), 1u);
  // Two units for the emoji and nine for "<img src=" make 11; counted in bytes it would be 13.
  EXPECT_EQ(plan.files[0].spans[0].from, 11u);  // the emoji counts 2 units, not 4 bytes
}

TEST(ReferencePlan, WithoutWalkNothingOnDiskIsRead) {
  trelvik_test::TempFolder t;
  put(t / "disk.html", "<img src=pic.png>");
  const std::vector<OpenText> open = {{t / "open.html", "<img src=pic.png>"},
                                      {"/other/x.html", "<img src=pic.png>"},
                                      {t / "sub/../up.html", "<img src=pic.png>"},
                                      {t.path() + "//sub/./deep.html", "<img src=../pic.png>"}};
  const auto plan = trelvik::find_references_in(t.path(), t / "pic.png", "new.png", open, false, ANY_ROOT);
  // disk.html is missing because nothing was walked, and up.html because a path with ".." is
  // refused. Doubled slashes and "." are accepted, and the path is answered exactly as it was
  // sent, so the caller can match it to its tab.
  EXPECT_EQ(paths(plan), (std::vector<std::string>{t / "open.html", t.path() + "//sub/./deep.html"}));
  EXPECT_TRUE(trelvik::find_references_in(t.path() + "/", t / "pic.png", "new.png", open, false, ANY_ROOT)
                  .files.empty());
  // A project without a folder: its paths are made up, never looked up.
  const auto unsaved = trelvik::find_references_in("__new/7", "__new/7/style.css", "site.css",
                                                   {{"__new/7/index.html", "<link href=style.css>"}}, false, ANY_ROOT);
  EXPECT_EQ(paths(unsaved), (std::vector<std::string>{"__new/7/index.html"}));
}

TEST(ReferencePlan, RootsAndTargetsThatGiveNothing) {
  trelvik_test::TempFolder t;
  put(t / "a.html", "<img src=pic.png>");
  // A refused root gives an empty plan even for texts the caller already sent.
  const auto refused = [](const std::string&) { return false; };
  const std::vector<OpenText> open = {{t / "a.html", "<img src=pic.png>"}};
  EXPECT_TRUE(trelvik::find_references_in(t.path(), t / "pic.png", "n.png", open, true, refused).files.empty());
  // The root itself is no file in the project, so there is no name to look for.
  EXPECT_TRUE(walk(t.path(), t.path()).files.empty());
  EXPECT_TRUE(walk(t.path(), "/somewhere/else/pic.png").files.empty());
}

TEST(ReferencePlan, RelativeSegments) {
  trelvik_test::TempFolder t;
  std::filesystem::create_directories(t / "real/sub");
  std::filesystem::create_symlink(t / "real", t / "link");
  const std::string real = t / "real";
  using Names = std::optional<std::vector<std::string>>;
  // Takes the root as given, the resolved root and a path. The path may begin with either spelling
  // of the root, and the answer is its parts below it.
  EXPECT_EQ(trelvik::split_relative_segments(t / "link", real, t / "link/sub/a.css"), (Names{{"sub", "a.css"}}));
  EXPECT_EQ(trelvik::split_relative_segments(t / "link", real, real + "//sub/./a.css"), (Names{{"sub", "a.css"}}));
  // ".." is refused and not worked out from the text, since behind a linked folder the parent in
  // the text need not be the real one.
  EXPECT_EQ(trelvik::split_relative_segments(t / "link", real, t / "link/sub/../a.css"), std::nullopt);
  // The path begins with neither root as text, so its folder has to be resolved through the link.
  // a.css does not exist, so this cannot depend on the file being there.
  EXPECT_EQ(trelvik::split_relative_segments(t / "other", real, t / "link/sub/a.css"), (Names{{"sub", "a.css"}}));
  // The root itself gives an empty list, which is different from no answer.
  EXPECT_EQ(trelvik::split_relative_segments(real, real, real), (Names{std::vector<std::string>{}}));
}

TEST(ReferencePlan, JsonKeysInOrder) {
  ReferencePlan plan;
  // Filled by position, so the fields' order in the struct matters here as well as the order of
  // the keys.
  plan.files.push_back({"/p/a.html", true, 3, "abc", {{1, 2, 3, "a", "b", "l", 0, 1}}});
  EXPECT_EQ(trelvik::reference_plan_json(plan).dump(),
            R"({"files":[{"path":"/p/a.html","open":true,"size":3,"hash":"abc","spans":[{"line":1,"from":2,"to":3,)"
            R"("oldText":"a","newText":"b","lineText":"l","lineFrom":0,"lineTo":1}]}],"capped":false,"unread":[]})");
  // An open text arrives as a pair, path first.
  EXPECT_EQ(trelvik::open_text_from_json(nlohmann::json::parse(R"(["p","t"])")).text, "t");
}

}  // namespace
