// New-file titles and texts: the title rule in any process locale, the link line and escaping.
#include "content/new_file.h"

#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <clocale>

namespace {

using trelvik::new_file_text;
using trelvik::Starters;

// Hyphens become spaces, underscores stay, and the start of the title is upper-cased. The sharp s
// row gives "SS", so one character may grow into two. In "-x" the hyphen turns into a leading
// space, and the x after it stays small.
TEST(NewFileTitle, Rule) {
  const struct {
    const char* stem;
    const char* title;
  } cases[] = {
      {"my-first-page", "My first page"}, {"top-10", "Top 10"},   {"about", "About"},
      {"my_page", "My_page"},             {"\xc3\x9f", "SS"},     {"\xc3\xa4pfel", "\xc3\x84pfel"},
      {"-x", " x"},                       {"10-things", "10 things"}, {"istanbul", "Istanbul"},
      {"\xef\xac\x81sh", "FIsh"},  // the fi ligature becomes two letters
      {"\xc3\x89t\xc3\xa9", "\xc3\x89t\xc3\xa9"},
  };
  // A Turkish default locale would make "i" a dotted capital; the title rule ignores it.
  std::setlocale(LC_ALL, "tr_TR.UTF-8");
  UErrorCode status = U_ZERO_ERROR;
  // ICU keeps a default locale of its own beside the C one, so both are switched. Both are
  // process-wide and would reach later tests in this program, which is why they are set again
  // after the loop. The loop uses EXPECT, so a failed row still gets there.
  uloc_setDefault("tr_TR", &status);
  for (const auto& c : cases) EXPECT_EQ(trelvik::title_from_stem(c.stem), c.title) << c.stem;
  uloc_setDefault("en_US", &status);
  std::setlocale(LC_ALL, "C");
}

Starters starters() {
  Starters s;
  s.kinds["html"] = {"<title>{{title}}</title>\n{{link}}<h1>{{title}}</h1>\n", "  <link href=\"{{css}}\">\n"};
  // This text holds {{link}} although its kind has no link line, so the placeholder must vanish.
  // That leaves the two spaces before the closing mark in "More style  ".
  s.kinds["css"] = {"h1 { color: teal; } /* {{title}} {{link}} */\n", std::nullopt};
  s.kinds["js"] = {"// {{title}}\n", std::nullopt};
  return s;
}

TEST(NewFileText, KindsLinksAndEscapes) {
  const struct {
    const char* kind;
    const char* stem;
    std::optional<std::string> css;
    const char* file;  // nullptr: no file
    const char* text;
  } cases[] = {
      {"html", "about", "style.css", "about.html", "<title>About</title>\n  <link href=\"style.css\">\n<h1>About</h1>\n"},
      {"html", "about", std::nullopt, "about.html", "<title>About</title>\n<h1>About</h1>\n"},
      {"html", "about", "", "about.html", "<title>About</title>\n<h1>About</h1>\n"},
      {"html", "a\"<b>&c", "x\".css", "a\"<b>&c.html",
       "<title>A\"&lt;b&gt;&amp;c</title>\n  <link href=\"x&quot;.css\">\n<h1>A\"&lt;b&gt;&amp;c</h1>\n"},
      {"css", "more-style", "style.css", "more-style.css", "h1 { color: teal; } /* More style  */\n"},
      {"css", "a<b", std::nullopt, "a<b.css", "h1 { color: teal; } /* A<b  */\n"},
      {"html", "", "style.css", nullptr, ""},
      {"js", "game", std::nullopt, nullptr, ""},
      {"code", "notes", std::nullopt, nullptr, ""},
      {"HTML", "about", std::nullopt, nullptr, ""},
  };
  const Starters s = starters();
  for (const auto& c : cases) {
    const auto made = new_file_text(s, c.kind, c.stem, c.css);
    if (!c.file) {
      EXPECT_FALSE(made) << c.kind << " " << c.stem;
      continue;
    }
    ASSERT_TRUE(made) << c.kind << " " << c.stem;
    EXPECT_EQ(made->file, c.file);
    EXPECT_EQ(made->text, c.text) << c.kind << " " << c.stem;
  }
  // An accepted kind still needs its starter: with the css entry gone, the same call that worked
  // above yields no file.
  Starters without_css = s;
  without_css.kinds.erase("css");
  EXPECT_FALSE(new_file_text(without_css, "css", "x", std::nullopt));
}

}  // namespace
