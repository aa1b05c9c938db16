// Open plans: which files of a dropped folder open, in which order, and where every other path lands.
#include "project/open_plan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "files/fs_counts.h"
#include "temp_folder.h"

using namespace std::string_literals;

namespace {

using trelvik_test::put;
using trelvik_test::TempFolder;

// Handed to plan_open as its test for pictures. The endings match exactly, so the fixtures use
// ".png" and ".JPG" as spelled here.
bool picture(std::string_view name) { return name.ends_with(".png") || name.ends_with(".JPG"); }

// The plan reports real paths, and a temporary folder may itself lie behind a link, so expected
// paths are built from the resolved one. canonical throws when the path does not exist.
std::string real(const std::string& p) { return std::filesystem::canonical(p).string(); }

std::string joined(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& s : list) out += (out.empty() ? "" : " ") + s;
  return out;
}

// A folder's files by name only, each folder in brackets.
std::string folders(const trelvik::OpenPlan& plan) {
  std::string out;
  for (const auto& f : plan.folders) {
    out += (out.empty() ? "" : " ") + f.folderName + "[";
    for (size_t i = 0; i < f.files.size(); ++i)
      out += (i ? " " : "") + std::filesystem::path(f.files[i]).filename().string();
    out += "]";
  }
  return out;
}

// One call gets every kind of path at once. Each must land in exactly one of four lists: folders
// with files to open, single files, empty folders, or others, which holds bare names.
TEST(OpenPlan, WhatEachFolderOffers) {
  TempFolder dir;
  const std::string d = real(dir.path());
  // Makes a folder under the temporary one, fills it and returns its path. The strings carry their
  // lengths, so contents with zero bytes arrive whole.
  const auto folder = [&](const std::string& name, std::vector<std::pair<std::string, std::string>> files) {
    std::filesystem::create_directory(d + "/" + name);
    for (const auto& [file, bytes] : files) put(d + "/" + name + "/" + file, bytes);
    return d + "/" + name;
  };
  const std::string site = folder("site", {{"b.css", ""}, {"about.html", ""}, {"Index.HTML", ""}, {"notes.txt", ""}});
  std::vector<std::pair<std::string, std::string>> pages;
  // Twenty-five pages, p10 to p34, are more than the plan opens together, so only the first,
  // p10.html, is kept. With index.htm added, that one is kept instead. Two-digit numbers make text
  // order and number order agree.
  for (int i = 10; i < 35; ++i) pages.push_back({"p" + std::to_string(i) + ".html", ""});
  const std::string many = folder("many", pages);
  pages.push_back({"index.htm", ""});
  const std::string many_index = folder("many-index", pages);
  const std::string notes = folder("notes", {{"notes.txt", "x"}, {"README.md", "x"}, {"photo.png", "x"}});
  // Tells text from other bytes. A zero at offset 1 rules out a.bin, yet zero-late.txt passes with
  // its zero at offset 8192. The zeros in utf16.txt are accepted behind its FF FE mark, an empty
  // file counts as text, and the 6 MiB file is left out.
  const std::string binary = folder("binary", {{"a.bin", "a\0b"s}, {"empty.txt", ""}, {"pic.JPG", "x"},
                                                {"utf16.txt", "\xFF\xFE" "a\0b\0"s},
                                                {"utf16be.txt", "\xFE\xFF\0a\0\0"s},
                                                {"big.txt", std::string(6 << 20, 'a')},
                                                {"zero-late.txt", std::string(8192, 'a') + "\0"s}});
  const std::string pictures = folder("pictures", {{"a.png", "x"}});
  const std::string hidden = folder("hidden", {{".secret.html", "x"}, {".notes", "x"}});
  // Names the page could not hold exactly are left out.
  const std::string odd = folder("odd", {{"a\xFF.html", ""}, {"b.html", ""}});
  folder("odd\xFF", {{"c.html", ""}});
  const std::string subfolders = folder("subfolders", {});
  // A folder whose name ends like a page must not be offered as one, so its parent counts as
  // empty.
  std::filesystem::create_directory(subfolders + "/inner.html");
  std::vector<std::pair<std::string, std::string>> texts;
  // Fifteen text files, t10 to t24, of which the plan takes the first ten and stops at t19.txt.
  for (int i = 10; i < 25; ++i) texts.push_back({"t" + std::to_string(i) + ".txt", "x"});
  const std::string many_texts = folder("texts", texts);
  put(d + "/lone.css", "");
  ::symlink((d + "/lone.css").c_str(), (d + "/link.css").c_str());
  ::mkfifo((d + "/pipe").c_str(), 0644);

  // The site folder is given twice and appears twice in the result, while lone.css, given
  // directly, through a link and with "/./", is merged into one. The last path needs the s suffix,
  // or it would end at its zero byte.
  const auto plan = trelvik::plan_open({site, many, many_index, notes, binary, pictures, hidden, odd, d + "/odd\xFF", subfolders,
                                        many_texts, d + "/lone.css", d + "/link.css", d + "/./lone.css",
                                        d + "/missing.html", d + "/pipe", site, "a\0b"s},
                                       picture);
  EXPECT_EQ(folders(plan),
            "site[Index.HTML about.html b.css] many[p10.html] many-index[index.htm] notes[README.md notes.txt] "
            "binary[empty.txt utf16.txt zero-late.txt] odd[b.html] "
            "texts[t10.txt t11.txt t12.txt t13.txt t14.txt t15.txt t16.txt t17.txt t18.txt t19.txt] "
            "site[Index.HTML about.html b.css]");
  EXPECT_EQ(plan.folders[0].files[0], site + "/Index.HTML");
  EXPECT_EQ(joined(plan.files), d + "/lone.css");  // the same file three ways is one entry
  EXPECT_EQ(joined(plan.emptyFolders), "pictures hidden subfolders");
  // The byte FF is not valid UTF-8 and shows up here as U+FFFD, the bytes EF BF BD. A missing
  // path, a pipe and a path with a zero byte end up here too and do not fail the call.
  EXPECT_EQ(joined(plan.others), "odd\xEF\xBF\xBD missing.html pipe a\0b"s);
}

// The counters are shared by the whole process, so each part resets them just before its call;
// otherwise the setup or an earlier plan could be counted. The hidden file is among the four
// entries read but costs no stat.
TEST(OpenPlan, CountsItsWork) {
  TempFolder dir;
  const std::string d = real(dir.path());
  put(d + "/index.html", "");
  put(d + "/style.css", "");
  put(d + "/notes.txt", "");
  put(d + "/.hidden.html", "");
  trelvik::reset_fs_counts();
  trelvik::plan_open({d, d + "/index.html"}, picture);
  auto counts = trelvik::read_fs_counts();
  EXPECT_EQ(counts.readDirs, 1u);
  EXPECT_EQ(counts.entriesRead, 4u);
  EXPECT_EQ(counts.stats, 2u);  // the page and the style file; given paths are not counted

  TempFolder texts;
  for (int i = 0; i < 12; ++i) put(texts / ("t" + std::to_string(i) + ".txt"), "x");
  put(texts / "pic.png", "x");
  trelvik::reset_fs_counts();
  trelvik::plan_open({texts.path()}, picture);
  counts = trelvik::read_fs_counts();
  // Twelve texts and one picture make 13 entries: the folder is listed to its end even though the
  // search for texts stops early.
  EXPECT_EQ(counts.entriesRead, 13u);
  EXPECT_EQ(counts.stats, 10u);  // the search stops at the tenth text file
}

// Rank 0 is an index page, 1 another page and 2 the rest, whatever the letter case. The whole
// ending decides, so index.html.bak is no page.
TEST(OpenPlan, Orders) {
  EXPECT_EQ(trelvik::open_rank("INDEX.html"), 0);
  EXPECT_EQ(trelvik::open_rank("index.htm"), 0);
  EXPECT_EQ(trelvik::open_rank("index.html.bak"), 2);
  EXPECT_EQ(trelvik::open_rank("home.HTM"), 1);
  EXPECT_EQ(trelvik::open_rank("style.css"), 2);
  const struct {
    const char *a, *b;
  } before[] = {{"ReadMe.txt", "a.txt"}, {"readme", "README.md"}, {"README.md", "readme.md"}, {"B.txt", "c.txt"}};
  // Each pair is asked both ways round, because a comparison for sorting must never say yes to
  // both. README.md and readme.md differ only in case and still need a fixed order, or the plan
  // could vary between runs.
  for (const auto& c : before) {
    EXPECT_TRUE(trelvik::compare_readme_first(c.a, c.b)) << c.a << " " << c.b;
    EXPECT_FALSE(trelvik::compare_readme_first(c.b, c.a)) << c.a << " " << c.b;
  }
}

}  // namespace
