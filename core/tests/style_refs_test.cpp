// The style reader: url( ) and import at-rules, with comments of each syntax ignored.
#include "refs/style_refs.h"

#include <gtest/gtest.h>

#include "refs_test_support.h"

namespace {

using trelvik::RefSyntax;
using trelvik_test::Texts;

// `extra`: the quote of the style attribute that holds the text, if any.
trelvik::RawReferences scan(std::string_view text, RefSyntax syntax, std::string_view extra = "", bool at = true,
                            size_t base = 0) {
  trelvik::RawReferences refs;
  // The emptiness test has to come first, because `extra[0]` on an empty view is undefined. Just
  // the first character is used.
  const auto set = extra.empty() ? trelvik::Delimiters::None : trelvik::Delimiters::quote(extra[0]);
  trelvik::scan_style_references(text, base, syntax, set, at, refs);
  return refs;
}

// Comment rules differ by syntax: plain CSS has no "//" comment, so the url after it counts, while
// SCSS and Less skip it. Inside `url(` the slashes of "//cdn/a.png" are part of the address in
// SCSS too. `@import` takes a list, `@use` one name. In `image-set` the strings are images, except
// the one inside `type( )`. Unclosed values give nothing.
TEST(StyleRefs, WhatCountsInEachSyntax) {
  const struct {
    const char* text;
    RefSyntax syntax;
    // Texts are expected as written, escapes included. In "ca\74 .png" the space ends the hex
    // escape and does not end the url, and "\)" does not close it.
    Texts found;
  } cases[] = {
      {"a { background: url(cat.png) }", RefSyntax::Css, {"cat.png"}},
      {"a { background: URL( \"a b.png\" ) }", RefSyntax::Css, {"a b.png"}},
      {"a { background: url('x.png') }", RefSyntax::Less, {"x.png"}},
      {"/* url(old.png) */ b { }", RefSyntax::Css, {}},
      {"/* never closed url(old.png)", RefSyntax::Css, {}},
      {"// x\nb { background: url(x.png) }", RefSyntax::Css, {"x.png"}},
      {"// url(x.png)\n", RefSyntax::Css, {"x.png"}},
      {"// url(x.png)\n", RefSyntax::Scss, {}},
      {"// url(x.png)\n", RefSyntax::Less, {}},
      {"a { b: url(//cdn/a.png) } c { d: url(e.png) }", RefSyntax::Scss, {"//cdn/a.png", "e.png"}},
      {"a { b: myurl(x.png) }", RefSyntax::Css, {}},
      {"a { content: \"url(x.png)\" }", RefSyntax::Css, {}},
      {"a { content: \"/*\" } b { c: url(y.png) }", RefSyntax::Css, {"y.png"}},
      {"a { b: url(", RefSyntax::Css, {}},
      {"a { b: url(\"never", RefSyntax::Css, {}},
      {"@import 'a', 'b';", RefSyntax::Css, {"a", "b"}},
      {"@import 'a', 'b';", RefSyntax::Scss, {"a", "b"}},
      {"@import 'a', 'b';", RefSyntax::Less, {"a", "b"}},
      {"@use 'a', 'b';", RefSyntax::Scss, {"a"}},
      {"@forward \"src/list\" hide x;", RefSyntax::Scss, {"src/list"}},
      {"@IMPORT \"x.css\";", RefSyntax::Css, {"x.css"}},
      {"@import url(print.css) print;", RefSyntax::Css, {"print.css"}},
      {"@import (reference) 'mixins';", RefSyntax::Less, {"mixins"}},
      {"@media print { a { b: url(p.png) } }", RefSyntax::Css, {"p.png"}},
      {"@importx 'a';", RefSyntax::Css, {}},
      {"a { b: image-set(\"x.png\" 1x, 'y.png' 2x type(\"image/png\")) }", RefSyntax::Css, {"x.png", "y.png"}},
      {"a { b: -webkit-image-set(\"w.png\" 1x, url(u.png) 2x) }", RefSyntax::Scss, {"w.png", "u.png"}},
      {"a { b: my-image-set(\"no.png\"); c: \"image-set('no.png')\" }", RefSyntax::Css, {}},
      {"a { b: url(ca\\74 .png) }", RefSyntax::Css, {"ca\\74 .png"}},
      {"a { b: url(a\\ b.png) c }", RefSyntax::Css, {"a\\ b.png"}},
      {"a { b: url(a\\).png) }", RefSyntax::Css, {"a\\).png"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(trelvik_test::texts_of(c.text, scan(c.text, c.syntax)), c.found) << c.text;
}

// `delimiters` lists the characters that a new name could not contain unescaped at that place. An
// unquoted url has the long set of spaces, quotes, brackets and backslash; a quoted one has its
// quote. The quote of a surrounding attribute is appended without checking for repeats, so "'"
// stands twice in the second row.
TEST(StyleRefs, DelimitersAndImportStyles) {
  const struct {
    const char* text;
    RefSyntax syntax;
    std::string extra;
    std::string delimiters;
    // In these rows it is 2 for `@import` in Less, 1 for `@import` and `@use` in SCSS, and 0
    // otherwise, including `@use` in Less. It depends on both the rule and the syntax.
    uint8_t importStyle;
  } cases[] = {
      {"a{b:url(x.png)}", RefSyntax::Css, "", " \t\n\r\f()'\"\\", 0},
      {"a{b:url(x.png)}", RefSyntax::Css, "'", " \t\n\r\f()'\"\\'", 0},
      {"a{b:url(\"x.png\")}", RefSyntax::Css, "'", "\"'", 0},
      {"@import 'x.css';", RefSyntax::Css, "", "'", 0},
      {"@import 'x';", RefSyntax::Less, "", "'", 2},
      {"@use \"x\";", RefSyntax::Less, "", "\"", 0},
      {"@use 'x';", RefSyntax::Scss, "", "'", 1},
      {"@import 'x';", RefSyntax::Scss, "", "'", 1},
  };
  for (const auto& c : cases) {
    const auto refs = scan(c.text, c.syntax, c.extra);
    // Guards `refs[0]`, since each row is built to hold one reference.
    ASSERT_EQ(refs.size(), 1u) << c.text;
    EXPECT_EQ(refs[0].delimiters, c.delimiters) << c.text;
    EXPECT_EQ(refs[0].importStyle, c.importStyle) << c.text;
    EXPECT_FALSE(refs[0].module);
  }
}

TEST(StyleRefs, AtRulesOffAndBaseOffset) {
  // The style attribute of a page: no at-rules, positions in the page.
  const std::string text = "@import 'a.css'; b: url(c.png)";
  // The text acts as an attribute value that begins at byte 100 of its page, inside double quotes,
  // with at-rules turned off.
  const auto refs = scan(text, RefSyntax::Css, "\"", false, 100);
  // One reference, not two: 'a.css' is passed over because at-rules are off, and scanning goes on
  // to the url behind it.
  ASSERT_EQ(refs.size(), 1u);
  // "c.png" stands at 24 in the text, so it starts at 124 in the page and ends at 129, the end
  // being exclusive.
  EXPECT_EQ(refs[0].start, 100 + text.find("c.png"));
  EXPECT_EQ(refs[0].end, refs[0].start + 5);
}

}  // namespace
