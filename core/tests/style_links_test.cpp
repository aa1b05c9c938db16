// Where a style-sheet link goes in a page, and which linked style files a page has beside it.
#include "project/style_links.h"

#include <gtest/gtest.h>

#include "files/fs_counts.h"
#include "temp_folder.h"

namespace {

using trelvik_test::put;
using trelvik_test::TempFolder;

// The exact tag `add_link` has to write for more-style.css. Rows put the expected indentation in
// front of it.
const std::string LINK = "<link rel=\"stylesheet\" href=\"more-style.css\">";

TEST(AddLink, PlaceOrAlreadyLinked) {
  const std::string page =
      "<!doctype html>\n<html>\n<head>\n  <title>Hi</title>\n  </head>\n<body>\n</body>\n</html>\n";
  const struct {
    const char* what;
    std::string html;
    std::string css;
    std::optional<size_t> line;  // none: already linked
    // Defaulted so that rows that are already linked can leave it out.
    std::string text = {};
  } cases[] = {
      {"above </head>, one level deeper", page, "more-style.css", 4, "    " + LINK},
      {"linked with ./, another case and a query", "<head><link rel=stylesheet href=' ./More-Style.css?v=2'></head>",
       "more-style.css", std::nullopt},
      {"a fragment is no part of the name", "<link rel=stylesheet href=more-style.css#top>", "more-style.css",
       std::nullopt},
      {"above <body> at its depth", "<body>\n</body>", "more-style.css", 0, LINK},
      {"above an indented <body>", "<html>\n\t<body>", "more-style.css", 1, "\t" + LINK},
      {"below a lone doctype", "<!DOCTYPE html>", "more-style.css", 1, LINK},
      {"below a doctype written over two lines", "<!doctype\nhtml>\n<p>", "more-style.css", 2, LINK},
      {"an empty page", "", "more-style.css", 0, LINK},
      {"a link in a comment does not count", "<!-- <link rel=stylesheet href=more-style.css> --><body>",
       "more-style.css", 0, LINK},
      {"rel in capitals counts", "<link rel=Stylesheet href=more-style.css>", "more-style.css", std::nullopt},
      {"preload does not", "<link rel=preload href=more-style.css>", "more-style.css", 0, LINK},
      {"the name goes in as given", "", "My Style.CSS", 0, "<link rel=\"stylesheet\" href=\"My Style.CSS\">"},
      {"head end tag wins over an earlier body", "<body></body>\n</head>", "a.css", 1,
       "  <link rel=\"stylesheet\" href=\"a.css\">"},
  };
  for (const auto& c : cases) {
    const auto place = trelvik::add_link(c.html, c.css);
    if (!c.line) {
      EXPECT_FALSE(place) << c.what;
      continue;
    }
    // Stops here if no place came back, since the next lines dereference it.
    ASSERT_TRUE(place) << c.what;
    EXPECT_EQ(place->line, *c.line) << c.what;
    EXPECT_EQ(place->text, c.text) << c.what;
  }
}

// A name is returned when it has no folder part, ends in .css and is a file on disk. Names come
// back in page order and without repeats: "./style.css", "style.css" and "STYLE.CSS" give one
// entry.
TEST(LinkedStyleNames, PlainNamesOnDiskOnce) {
  TempFolder dir;
  put(dir / "style.css", "a{}");
  put(dir / "print.css", "a{}");
  ::mkdir((dir / "css").c_str(), 0755);
  // This file exists, so it is the folder in its path that keeps it out of the result.
  put(dir / "css/site.css", "a{}");
  ::mkdir((dir / "folder.css").c_str(), 0755);
  const auto link = [](const std::string& href) { return "<link rel=stylesheet href=\"" + href + "\">"; };
  const std::string page = link("css/site.css") + link("./style.css") + link("style.css") + link("STYLE.CSS") +
                           link("missing.css") + link("folder.css") + link("notes.txt") + link("print.css");
  // Reset after the files are set up and right before the call, so that the count below covers
  // this call alone.
  trelvik::reset_fs_counts();
  // css/site.css and notes.txt are dropped by name before the disk is asked, and repeats of
  // style.css cost no second look-up. folder.css is looked up and then dropped because it is a
  // directory.
  EXPECT_EQ(trelvik::linked_style_names(page, dir.path()), (std::vector<std::string>{"style.css", "print.css"}));
  // One look-up each for style.css, missing.css, folder.css and print.css.
  EXPECT_EQ(trelvik::read_fs_counts().stats, 4u);

  // Seven files are linked and present, and the first five in page order are expected, so the
  // result is capped at five. The files are empty, which does not exclude them.
  std::string seven;
  for (int i = 1; i <= 7; ++i) {
    put(dir / ("s" + std::to_string(i) + ".css"), "");
    seven += link("s" + std::to_string(i) + ".css");
  }
  EXPECT_EQ(trelvik::linked_style_names(seven, dir.path()),
            (std::vector<std::string>{"s1.css", "s2.css", "s3.css", "s4.css", "s5.css"}));
}

}  // namespace
