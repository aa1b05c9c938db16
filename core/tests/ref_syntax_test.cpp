// Which reader a file is scanned with, by its name alone.
#include "refs/ref_syntax.h"

#include <gtest/gtest.h>

namespace {

using trelvik::RefSyntax;

// The ending decides, in any letter case, and several endings share a reader. No reader is chosen
// for a name without a dot, with only a leading dot as in ".js", with nothing after the dot, or
// with an ending outside the known set, such as x.sass beside site.SCSS.
TEST(RefSyntax, ByName) {
  const struct {
    const char* name;
    std::optional<RefSyntax> syntax;
  } cases[] = {
      {"index.html", RefSyntax::Page},   {"page.HTML", RefSyntax::Page},    {"old.htm", RefSyntax::Page},
      {"style.css", RefSyntax::Css},     {"site.SCSS", RefSyntax::Scss},    {"mixins.less", RefSyntax::Less},
      {"app.js", RefSyntax::Script},     {"a.mjs", RefSyntax::Script},      {"b.cts", RefSyntax::Script},
      {"c.tsx", RefSyntax::Script},      {"logo.svg", RefSyntax::Svg},      {"notes.MARKDOWN", RefSyntax::Markdown},
      {"read.md", RefSyntax::Markdown},  {"Makefile", std::nullopt},        {".js", std::nullopt},
      {"notes.txt", std::nullopt},       {"data.json", std::nullopt},       {"x.sass", std::nullopt},
      {"name.", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(trelvik::ref_syntax_for_name(c.name), c.syntax) << c.name;
}

}  // namespace
