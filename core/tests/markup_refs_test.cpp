// The markup and Markdown readers: which attribute values, srcset candidates and style texts are references.
#include "refs/markdown_refs.h"
#include "refs/markup_refs.h"

#include <gtest/gtest.h>

#include "refs_test_support.h"

namespace {

using trelvik_test::Texts;

Texts page(std::string_view text) {
  trelvik::RawReferences refs;
  trelvik::scan_markup_references(text, trelvik::PAGE_REFERENCE_ATTRIBUTES, true, refs);
  return trelvik_test::texts_of(text, refs);
}

Texts svg(std::string_view text) {
  trelvik::RawReferences refs;
  trelvik::scan_markup_references(text, trelvik::SVG_REFERENCE_ATTRIBUTES, false, refs);
  return trelvik_test::texts_of(text, refs);
}

Texts markdown(std::string_view text) {
  trelvik::RawReferences refs;
  trelvik::scan_markdown_references(text, refs);
  return trelvik_test::texts_of(text, refs);
}

TEST(MarkupRefs, Pages) {
  const struct {
    const char* text;
    Texts found;
  } cases[] = {
      {"<img src=a.png srcset=\"b.png 1x, c d.png 2x\">", {"a.png", "b.png", "c"}},
      {"<img srcset=\"a.png,b.png\">", {"a.png,b.png"}},
      {"<img srcset=\"a.png, b.png\">", {"a.png", "b.png"}},
      {"<img srcset=\"a.png 100w (x, y), b.png\">", {"a.png", "b.png"}},
      {"<source srcset='s.webp'>", {"s.webp"}},
      {"<object data=x.svg></object><div data=y.svg></div>", {"x.svg"}},
      {"<a href=\"\">x</a><a href=one.html href=two.html>", {"one.html"}},
      {"<script src=app.js></script><video poster=p.jpg><form action=send.php>", {"app.js", "p.jpg", "send.php"}},
      {"<use xlink:href=\"i.svg#a\">", {"i.svg#a"}},
      {"<div style=\"background: url('bg.png')\">", {"bg.png"}},
      {"<div style=\"@import 'no.css'\">", {}},
      {"<style>@import 'a.css'; b { c: url(d.png) }</style>", {"a.css", "d.png"}},
      {"<style>b { c: url(d.png) } <!-- </STYLE><p>", {"d.png"}},
      {"<style>b { c: url(e.png) }", {"e.png"}},
      {"<!-- <link href=old.css> --><script>'<img src=x.png>'</script>", {}},
      {"</a href=x.html>", {}},
      {"<LINK REL=stylesheet HREF=Style.css>", {"Style.css"}},
  };
  for (const auto& c : cases) EXPECT_EQ(page(c.text), c.found) << c.text;
}

TEST(MarkupRefs, DelimitersOfValues) {
  const std::string text = "<a href=\"a.html\"><b href='b.html'><c href=c.html><img srcset=\"d.png 1x\">";
  trelvik::RawReferences refs;
  trelvik::scan_markup_references(text, trelvik::PAGE_REFERENCE_ATTRIBUTES, true, refs);
  ASSERT_EQ(refs.size(), 4u);
  EXPECT_EQ(refs[0].delimiters, "\"");
  EXPECT_EQ(refs[1].delimiters, "'");
  EXPECT_EQ(refs[2].delimiters, " \t\n\r\f\"'=<>`");
  EXPECT_EQ(refs[3].delimiters, "\" \t\n\r\f,");
}

TEST(MarkupRefs, SvgFiles) {
  EXPECT_EQ(svg("<svg><use xlink:href=\"sprite.svg#a\"/><image href=i.png src=no.png/></svg>"),
            (Texts{"sprite.svg#a", "i.png"}));
  EXPECT_EQ(svg("<svg><g style=\"fill: url(f.svg#g)\"/><style>a { b: url(c.png) }</style></svg>"), Texts{});
}

TEST(MarkupRefs, Markdown) {
  const struct {
    const char* text;
    Texts found;
  } cases[] = {
      {"See [b](b.md \"The title\").", {"b.md"}},
      {"See [it](<my file.md>).", {"my file.md"}},
      {"See [f](f(x).md) and [g]( g.md ).", {"f(x).md", "g.md"}},
      {"See [e](a\\)b.md).", {"a\\)b.md"}},
      {"Use `[x](code.md)` or ``[y](y.md)``.", {}},
      {"An unclosed `tick [z](z.md).", {"z.md"}},
      {"```\n[x](fenced.md)\n```\n[y](after.md)", {"after.md"}},
      {"~~~~\n[x](a.md)\n~~~\n[y](still.md)\n~~~~\n[z](out.md)", {"out.md"}},
      {"    ```\n[x](in.md)", {"in.md"}},
      {"<img src=\"pic.png\"> and `<img src=\"no.png\">`", {"pic.png"}},
      {"[label]: defined.md", {}},
      {"[a](<>) [b](<c\n>)", {}},
      {"[a](", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(markdown(c.text), c.found) << c.text;
}

TEST(MarkupRefs, MarkdownBlankingKeepsEveryPosition) {
  const std::string text = "a `b\xC3\xA9` c\n```js\nx\xF0\x9F\x98\x80\n```\nd";
  const std::string blanked = trelvik::blank_markdown_code(text);
  EXPECT_EQ(blanked.size(), text.size());
  EXPECT_EQ(blanked, "a       c\n" + std::string(6 + 6 + 4, ' ') + "d");
}

}  // namespace
