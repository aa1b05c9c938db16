// The folder scan of a picked file: projects, linked style files, refusals and the entry budget.
#include "project/folder_scan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

using namespace std::string_literals;

#include "files/folder_stamp.h"
#include "files/fs_counts.h"
#include "temp_folder.h"

namespace {

using trelvik::scan_folder;
using trelvik_test::put;
using trelvik_test::TempFolder;

// Builds small folders in a temporary directory, runs scan_folder on one picked path and compares
// the result as text. names turns a list of entries into one string and flags does the same for
// the four booleans, so a single comparison covers order, kind and picked mark. Folder paths pass
// through real first, because the scan reports a resolved folder and the temporary directory may
// itself lie behind a link. The budget tests also read the shared folder-work counters, which must
// be reset just before the scan they measure.
std::string real(const std::string& p) { return std::filesystem::canonical(p).string(); }

// Entries as "name:kind", with "*" after the picked one.
std::string names(const std::vector<trelvik::ScanEntry>& entries) {
  std::string out;
  // The space goes before an entry once out holds something, so an empty list gives an empty
  // string and two entries read like "a.html:html* style.css:css".
  for (const auto& e : entries) out += (out.empty() ? "" : " ") + e.name + ":" + e.kind + (e.picked ? "*" : "");
  return out;
}

// Each flag word brings its own trailing space, so a lone project reads "project " and a scan with
// no flag set reads as the empty string.
std::string flags(const trelvik::FolderScan& s) {
  std::string out;
  if (s.isProject) out += "project ";
  if (s.refused) out += "refused ";
  if (s.tooBig) out += "tooBig ";
  if (s.stoppedEarly) out += "stoppedEarly ";
  return out;
}

// No test creates gone.css, so a page with these links also shows that a linked style file which
// does not exist is left out.
const std::string LINKS_STYLE = "<link rel=stylesheet href=style.css><link rel=stylesheet href=gone.css>";

TEST(FolderScan, SmallProjectInDisplayOrder) {
  TempFolder dir;
  const std::string d = real(dir.path());
  put(d + "/style.css", "");
  put(d + "/b.html", "");
  put(d + "/Index.html", "");
  put(d + "/index.html", LINKS_STYLE);
  // Neither this file, the hidden page nor the folder named like a page below may be listed.
  put(d + "/notes.txt", "");
  put(d + "/.hidden.html", "");
  std::filesystem::create_directory(d + "/folder.html");
  const auto scan = scan_folder(d + "/b.html");
  EXPECT_EQ(flags(scan), "project ");
  EXPECT_EQ(scan.folder, d);
  EXPECT_EQ(scan.folderName, std::filesystem::path(d).filename().string());
  // Equal when lower-cased, the capital comes first by its bytes.
  EXPECT_EQ(names(scan.files), "b.html:html* Index.html:html index.html:html style.css:css");
  EXPECT_EQ(scan.files[0].path, d + "/b.html");
  EXPECT_TRUE(scan.linkedCss.empty());  // the style file is among the files
}

// One table over several small folders; each row names the picked path and what the scan must
// answer for it.
TEST(FolderScan, Cases) {
  TempFolder dir;
  const std::string d = real(dir.path());
  const auto folder = [&](const std::string& name) {
    std::filesystem::create_directory(d + "/" + name);
    return d + "/" + name;
  };
  const std::string many = folder("many");
  // With a.html and style.css this makes 24 openable files. The 21st ends the listing, so no files
  // are reported, only the style file that the picked page links.
  for (int i = 0; i < 22; ++i) put(many + "/p" + std::to_string(i) + ".html", "");
  put(many + "/style.css", "");
  put(many + "/gone.txt", "");
  put(many + "/a.html", LINKS_STYLE);
  const std::string one = folder("one");
  put(one + "/a.html", LINKS_STYLE);
  put(one + "/style.css", "");
  put(one + "/other.css", "");
  // A picked hidden file makes no project, although two openable files lie beside it; its linked
  // style file is still found.
  const std::string hidden = folder("hidden");
  put(hidden + "/.draft.html", LINKS_STYLE);
  put(hidden + "/style.css", "");
  put(hidden + "/b.html", "");
  const std::string style = folder("style");
  put(style + "/style.css", "");
  const std::string lone = folder("lone");
  // The linked style.css does not exist in this folder, and one openable file alone is no project,
  // so both lists stay empty.
  put(lone + "/a.html", LINKS_STYLE);
  put(lone + "/st\xFFyle.css", "");  // a name the page could not hold is left out
  put(lone + "/notes.txt", "");
  const std::string linked = folder("linked");
  put(linked + "/target.html", "");
  put(linked + "/other.css", "");
  // Picking the link scans the folder of its target: the result names linked and target.html, not
  // links and link.html.
  const std::string links = folder("links");
  ::symlink((linked + "/target.html").c_str(), (links + "/link.html").c_str());
  // A second name for the picked file is picked too.
  const std::string hard = folder("hard");
  put(hard + "/a.html", "");
  ::link((hard + "/a.html").c_str(), (hard + "/b.html").c_str());
  put(hard + "/c.html", "");
  put(d + "/plain.txt", "");

  // On a refusal, folder is the text before the last slash of the picked path: "x.html" gives an
  // empty string, and picking the folder one gives d. A plain text file is not refused, it just
  // yields nothing. In the last row the s suffix keeps the NUL inside the string, where a plain
  // literal would end at it.
  const struct {
    std::string picked;
    std::string flags, folder, files, linkedCss;
  } cases[] = {
      {many + "/a.html", "stoppedEarly ", many, "", "style.css:css"},
      {one + "/style.css", "project ", one, "style.css:css* a.html:html other.css:css", ""},
      {hidden + "/.draft.html", "", hidden, "", "style.css:css"},
      {style + "/style.css", "", style, "", ""},  // alone, and a style file links nothing
      {lone + "/a.html", "", lone, "", ""},
      {links + "/link.html", "project ", linked, "target.html:html* other.css:css", ""},
      {hard + "/a.html", "project ", hard, "a.html:html* b.html:html* c.html:html", ""},
      {d + "/missing/x.html", "refused ", d + "/missing", "", ""},
      {"x.html", "refused ", "", "", ""},
      {one, "refused ", d, "", ""},
      {d + "/plain.txt", "", d, "", ""},
      {one + "/a.html\0/x"s, "refused ", one + "/a.html\0"s, "", ""},
  };
  for (const auto& c : cases) {
    const auto scan = scan_folder(c.picked);
    EXPECT_EQ(flags(scan), c.flags) << c.picked;
    EXPECT_EQ(scan.folder, c.folder) << c.picked;
    EXPECT_EQ(names(scan.files), c.files) << c.picked;
    EXPECT_EQ(names(scan.linkedCss), c.linkedCss) << c.picked;
  }
}

TEST(FolderScan, EntryBudget) {
  // The two sides of the limit: 2,000 entries are still a project, one more is too big.
  for (const int entries : {2000, 2001}) {
    TempFolder dir;
    const std::string d = real(dir.path());
    put(d + "/index.html", "");
    put(d + "/about.html", "");
    // Hidden files and folders use up the budget too.
    for (int i = 0; i < entries - 2; ++i) {
      // Odd numbers become hidden files and even ones folders, about half of each.
      if (i % 2)
        put(d + "/.h" + std::to_string(i), "");
      else
        ::mkdir((d + "/f" + std::to_string(i)).c_str(), 0755);
    }
    trelvik::reset_fs_counts();
    const auto scan = scan_folder(d + "/index.html");
    const auto counts = trelvik::read_fs_counts();
    EXPECT_EQ(counts.readDirs, 1u);
    // The count is the same for both sizes: the entry past the budget is noticed but not counted.
    EXPECT_EQ(counts.entriesRead, 2000u) << entries;
    if (entries == 2000) {
      EXPECT_EQ(flags(scan), "project ");
      // The picked page leads the list, although about.html sorts before it.
      EXPECT_EQ(names(scan.files), "index.html:html* about.html:html");
      EXPECT_EQ(counts.stats, 3u);  // the picked file and the two pages
    } else {
      // Over the budget not even the picked file is listed.
      EXPECT_EQ(flags(scan), "tooBig ");
      EXPECT_TRUE(scan.files.empty());
    }
  }
}

TEST(FolderScan, HugeFolderCostsOneListingAndTheBudget) {
  TempFolder dir;
  const std::string d = real(dir.path());
  put(d + "/index.html", "<link rel=stylesheet href=site.css>");
  // Text files are not openable, so the scan passes over them without a look-up. That keeps its
  // stats at 2 or 3, while the stamp further down spends its full 2,000 on the same folder.
  for (int i = 0; i < 20'000; ++i) put(d + "/n" + std::to_string(i) + ".txt", "");
  trelvik::reset_fs_counts();
  const auto scan = scan_folder(d + "/index.html");
  const auto counts = trelvik::read_fs_counts();
  EXPECT_EQ(flags(scan), "tooBig ");
  EXPECT_EQ(counts.readDirs, 1u);
  EXPECT_EQ(counts.entriesRead, 2000u);
  // The picked file, itself again if it was among the first 2,000, and site.css.
  EXPECT_GE(counts.stats, 2u);
  // The order of a listing is up to the file system, so whether index.html is among the entries
  // read is not known beforehand.
  EXPECT_LE(counts.stats, 3u);

  // The change stamp of the same folder stays within its budget too.
  trelvik::reset_fs_counts();
  trelvik::folder_stamp(d, {});
  const auto stamp_counts = trelvik::read_fs_counts();
  EXPECT_EQ(stamp_counts.readDirs, 1u);
  EXPECT_EQ(stamp_counts.entriesRead, 2000u);
  EXPECT_EQ(stamp_counts.stats, 2000u);

  // Pages only: the 21st openable file ends the listing.
  TempFolder pages;
  for (int i = 0; i < 20'000; ++i) put(pages / ("p" + std::to_string(i) + ".html"), "");
  trelvik::reset_fs_counts();
  EXPECT_EQ(flags(scan_folder(pages / "p7.html")), "stoppedEarly ");
  const auto page_counts = trelvik::read_fs_counts();
  EXPECT_EQ(page_counts.readDirs, 1u);
  EXPECT_EQ(page_counts.entriesRead, 21u);
  // One for the picked file and one for each of the 21 pages read, wherever p7.html falls in the
  // listing.
  EXPECT_EQ(page_counts.stats, 22u);
}

}  // namespace
