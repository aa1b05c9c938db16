// Cleaning typed names, checking new names, and whether a name is taken.
#include "project/names.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

#include "temp_folder.h"

namespace {

using trelvik_test::put;
using trelvik_test::TempFolder;

std::string repeat(const std::string& s, int n) {
  std::string out;
  while (n-- > 0) out += s;
  return out;
}

TEST(Names, CleanFileName) {
  const struct {
    std::string raw, stem;
  } cases[] = {
      {"  My First Page.HTML  ", "my-first-page"},
      {"\xC3\x84pple & P\xC3\xA4ron", "apple--paron"},  // the dropped & ends the first run of spaces
      {"A\xCC\x88pple", "apple"},                       // decomposed: the mark is dropped
      {"..hidden", "hidden"},
      {"notes.css.html", "notes.css"},  // one extension only
      {"notes.htm", "notes"},
      {"html", "html"},
      {".css", "css"},  // leading dots go first, so no extension is left to remove
      {"tab\there\r\n  too", "tab-here-too"},
      {"\xC3\xA9t\xC3\xA9 \xC3\xA0 \xC3\x9F", "ete--"},  // à and ß are not among the six folded letters
      {"\xE2\x80\x83wide\xE3\x80\x80space\xC2\xA0", "wide-space"},
      {"a\0b"s, "ab"},
      {std::string(70, 'x'), std::string(60, 'x')},
      {std::string(58, 'x') + ".html", std::string(58, 'x')},  // cut after the extension is gone
      {"\xC4\xB0nd\xC4\xB1r", "indr"},  // İ lower-cases to i and a combining dot, which is dropped
  };
  for (const auto& c : cases) EXPECT_EQ(trelvik::clean_file_name(c.raw), c.stem) << c.raw;
}

TEST(Names, CleanProjectName) {
  const struct {
    std::string raw, name;
  } cases[] = {
      {"  my/site: two  ", "my-site- two"},
      {"...notes", "notes"},
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},
      {" . . My Site", "My Site"},
      {"a\0b"s, "ab"},
      {" .. ", ""},
      {std::string(59, 'x') + " y", std::string(59, 'x')},  // cut to 60, then trimmed at the end
      {std::string(61, 'x'), std::string(60, 'x')},
      {repeat("\xC3\xA9", 70), repeat("\xC3\xA9", 60)},  // characters, not bytes
  };
  for (const auto& c : cases) EXPECT_EQ(trelvik::clean_project_name_text(c.raw), c.name) << c.raw;
}

TEST(Names, CheckName) {
  const struct {
    std::string old_name, new_name;
    std::string name;     // when accepted
    std::string problem;  // otherwise
    std::string character = {};
  } cases[] = {
      {"Index.html", "Index.html", "Index.html", ""},
      {"", "My Page.HTML", "my-page.html", ""},
      {"", " .html", "", "empty"},
      {"", "   ", "", "empty"},
      {"", "", "", "empty"},
      {"", "a/b.txt", "", "bad_char", "/"},
      {"", "a\\b", "", "bad_char", "\\"},
      {"", "a\tb.txt", "", "bad_char", "U+0009"},
      {"", "a\0b.txt"s, "", "bad_char", "U+0000"},
      {"", "a\xC2\x85" "b", "", "bad_char", "U+0085"},
      {"", "notes.", "", "dots"},
      {"", " notes.md", "", "space_edge"},
      {"", "notes.md\xC2\xA0", "", "space_edge"},
      {"", "Read Me.md", "Read Me.md", ""},  // other names keep what was typed
      {"", "style.CSS", "style.css", ""},
      {"", "a/b.html", "ab.html", ""},       // the stem of a page is cleaned first
      {"", std::string(251, 'x') + ".txt", std::string(251, 'x') + ".txt", ""},
      {"", std::string(252, 'x') + ".txt", "", "too_long"},
      {"", std::string(70, 'x') + ".html", std::string(60, 'x') + ".html", ""},
  };
  for (const auto& c : cases) {
    const auto check = trelvik::check_name(c.old_name, c.new_name);
    if (c.problem.empty()) {
      EXPECT_EQ(check.name.value_or("(none)"), c.name) << c.new_name;
      EXPECT_FALSE(check.problem) << c.new_name;
    } else {
      EXPECT_FALSE(check.name) << c.new_name;
      ASSERT_TRUE(check.problem) << c.new_name;
      EXPECT_EQ(check.problem->code, c.problem) << c.new_name;
      EXPECT_EQ(check.problem->character, c.character) << c.new_name;
    }
  }
}

TEST(Names, NameFreeAmongTabsAndFolder) {
  TempFolder dir;
  put(dir / "index.html", "x");
  put(dir / "Caf\x65\xCC\x81.css", "x");  // stored decomposed
  ::link((dir / "index.html").c_str(), (dir / "hard.html").c_str());
  ::symlink("nowhere", (dir / "dangling.html").c_str());
  const std::optional<std::string> folder = dir.path();
  const std::optional<std::string> none;
  const struct {
    const char* what;
    std::vector<std::string> tabs;
    std::optional<std::string> folder;
    std::string file;
    std::optional<std::string> except;
    bool free;
  } cases[] = {
      {"tab in another case", {"index.html"}, none, "INDEX.HTML", none, false},
      {"own name in another case", {"index.html"}, none, "INDEX.HTML", "index.html", true},
      {"except of another key", {"index.html"}, none, "INDEX.HTML", "other.html", false},
      {"no folder: tabs only", {}, none, "index.html", none, true},
      {"on disk", {}, folder, "index.html", none, false},
      {"on disk in another case", {}, folder, "Index.HTML", none, false},
      {"own file in another case", {}, folder, "Index.html", "index.html", true},
      {"decomposed entry, composed name", {}, folder, "caf\xC3\xA9.css", none, false},
      {"dangling link counts", {}, folder, "dangling.html", none, false},
      {"new name", {"a.html"}, folder, "b.html", none, true},
      {"unlistable folder", {}, std::string(dir / "missing"), "x.html", none, true},
      {"NUL in the name", {}, folder, "index.html\0x"s, none, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(trelvik::file_name_free(c.tabs, c.folder, c.file, c.except), c.free) << c.what;
}

TEST(Names, OwnNameExceptOnlyForTheSameFile) {
  TempFolder dir;
  put(dir / "a.html", "x");
  put(dir / "A.HTML", "y");  // a second file of the same key: the change of case would merge them
  EXPECT_FALSE(trelvik::file_name_free({}, dir.path(), "A.html", "a.html"));
  TempFolder one;
  put(one / "a.html", "x");
  EXPECT_TRUE(trelvik::file_name_free({}, one.path(), "A.html", "a.html"));
}

}  // namespace
