// The markup and Markdown readers: which attribute values, srcset candidates and style texts are references.
#include "refs/markdown_refs.h"
#include "refs/markup_refs.h"

#include <gtest/gtest.h>

#include "refs_test_support.h"

namespace {

using trelvik_test::Texts;

// Feeds short texts to the markup and Markdown readers and compares the references they find with
// a list. page, svg and markdown each collect raw references into a fresh list, and texts_of turns
// these back into strings with the help of the same text, which must therefore be the one that was
// scanned. Pages and SVG share one scanner and differ in the attribute table and the flag passed
// to it. Found texts stay as written in the source, entities included.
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

// A srcset candidate ends at a space or at a comma followed by one, so "a.png,b.png" is a single
// reference while "a.png, b.png" is two, and a comma within brackets separates nothing. Of a
// repeated attribute the first counts, an empty value gives nothing, and data is a reference on
// object but not on div.
TEST(MarkupRefs, Pages) {
  // A script body is read when it is JavaScript and the tag has no src: app.js hides the body
  // beside it, and text/template is mere data. A style or script left unclosed is read to the end
  // of the text. In a style attribute url and image-set count but @import does not. An entity for
  // a quote works as the quote around a url, while &amp; inside the name stays as written.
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
      {"<link rel=preload as=image imagesrcset=\"a.png 1x, b.png 2x\">", {"a.png", "b.png"}},
      {"<form><button formaction=send.php>Send</button></form>", {"send.php"}},
      {"<script type=\"module\">import x from './a.js';\nconst b = await import('./b.js');</script>", {"./a.js", "./b.js"}},
      {"<script>import('./c.js'); new URL('d.png', import.meta.url)</script>", {"./c.js", "d.png"}},
      {"<SCRIPT type=text/javascript>import('./e.js')</SCRIPT ><p>", {"./e.js"}},
      {"<script type=\"module\">import('./never-closed.js')", {"./never-closed.js"}},
      {"<script src=app.js>import('./not-run.js')</script>", {"app.js"}},
      {"<script type=\"text/template\">import('./not-run.js')</script>", {}},
      {"<div style=\"background: image-set('a.png' 1x, url(b.png) 2x)\">", {"a.png", "b.png"}},
      {"<a href=\"tom&amp;jerry.html\"><img srcset=\"a&amp;b.png 1x, c.png 2x\">", {"tom&amp;jerry.html", "a&amp;b.png", "c.png"}},
      {"<p style=\"background:url(&quot;cat.png&quot;)\">", {"cat.png"}},
      {"<p style=\"background:url(&#39;a&amp;b.png&#39;) , url(c.png)\">", {"a&amp;b.png", "c.png"}},
  };
  for (const auto& c : cases) EXPECT_EQ(page(c.text), c.found) << c.text;
}

// The delimiters follow from how a value is written. A quoted value has just its own quote, an
// unquoted one has whitespace, both quotes and a few signs, and a srcset candidate has its quote
// plus whitespace and the comma, which would split the list.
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
  // On an SVG image href is a reference and src is not.
  EXPECT_EQ(svg("<svg><use xlink:href=\"sprite.svg#a\"/><image href=i.png src=no.png/></svg>"),
            (Texts{"sprite.svg#a", "i.png"}));
  // The part after # stays in the found text.
  EXPECT_EQ(svg("<svg><g style=\"fill: url(f.svg#g)\"/><style>a { b: url(c.png) }</style></svg>"),
            (Texts{"f.svg#g", "c.png"}));
  // SVG is XML: its attributes know the five XML names and numbers, and no srcset or scripts are read.
  EXPECT_EQ(svg("<svg><g style=\"fill: url(&apos;a&amp;b.svg&apos;)\"/><image srcset=\"x.png 1x\"/>"
                "<script>import('./s.js')</script></svg>"),
            (Texts{"a&amp;b.svg"}));
}

// Links in code do not count. A run of backticks is closed by a run of the same length, so a
// single unclosed one hides nothing. A fence needs a closing line of the same sign, at least as
// long and with nothing after it: three tildes do not close four, and a second line with js does
// not close the first. A backtick in the text after the opening sign means that it is no fence at
// all.
TEST(MarkupRefs, Markdown) {
  // Four spaces of indent make code after a blank line, but continue a paragraph without one, and
  // a fence indented that far is none. Within a list item the indent counts from the item's text:
  // after "- ", which is 2 wide, 4 spaces leave 2 and the link is found, while 8 leave 6 and make
  // code.
  const struct {
    // Definitions are covered too: the target may stand on the next line, but a definition cannot
    // interrupt a paragraph, and stray words after the target spoil it. Footnotes are not
    // definitions.
    const char* text;
    Texts found;
  } cases[] = {
      {"See [b](b.md \"The title\").", {"b.md"}},
      {"See [it](<my file.md>).", {"my file.md"}},
      {"See [f](f(x).md) and [g]( g.md ).", {"f(x).md", "g.md"}},
      {"See [e](a\\)b.md).", {"a\\)b.md"}},
      {"Use `[x](code.md)` or ``[y](y.md)``.", {}},
      {"An unclosed `tick [z](z.md).", {"z.md"}},
      {"`a ``b [x](n.md)`` c [y](y.md)", {"y.md"}},
      {"```\n[x](fenced.md)\n```\n[y](after.md)", {"after.md"}},
      {"~~~~\n[x](a.md)\n~~~\n[y](still.md)\n~~~~\n[z](out.md)", {"out.md"}},
      {"    ```\n[x](in.md)", {"in.md"}},
      {"<img src=\"pic.png\"> and `<img src=\"no.png\">`", {"pic.png"}},
      {"[label]: defined.md", {"defined.md"}},
      {"[a]: <my file.md> \"T\"\n[b]:\n  b.md\n   [c]: c.md 'C'\n[d]: d.md\n  \"Title on its own line\"\n[e]: e.md",
       {"my file.md", "b.md", "c.md", "d.md", "e.md"}},
      {"Text of a paragraph\n[c]: para.md", {}},
      {"[^1]: note.md and more", {}},
      {"[x]:nospace.md\n\n[y]: bad.md x\n\n    [z]: code.md", {"nospace.md"}},
      {"<!-- [x](hidden.md) -->[y](shown.md)\n<!--\n[z](hidden.md)\n-->\n[w](after.md)", {"shown.md", "after.md"}},
      {"`<!--` [a](a.md) `-->`", {"a.md"}},
      {"A paragraph\n\n    [x](code.md)\n\n[y](after.md)", {"after.md"}},
      {"A paragraph\n    [x](continued.md)", {"continued.md"}},
      {"- An item\n\n    [x](item.md)\n\n        [y](code-in-item.md)", {"item.md"}},
      {"10. Step\n\n    ```\n    [x](code.md)\n    ```\n[y](out.md)", {"out.md"}},
      {"- ```\n  [x](code.md)\n  ```\n- [y](item.md)", {"item.md"}},
      {"```js\n[x](a.md)\n```js\n[y](b.md)\n```\n[z](c.md)", {"c.md"}},
      {"```a`b\n[x](x.md)", {"x.md"}},
      {"\t```\n[x](t.md)", {"t.md"}},
      {"1. Install\n    ```\n    npm i\n    ```\n2. See [the guide](guide.md)", {"guide.md"}},
      {"[a](<>) [b](<c\n>)", {}},
      {"[a](", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(markdown(c.text), c.found) << c.text;
}

TEST(MarkupRefs, MarkdownBlankingKeepsEveryPosition) {
  const std::string text = "a `b\xC3\xA9` c\n```js\nx\xF0\x9F\x98\x80\n```\nd";
  const std::string blanked = trelvik::blank_markdown_code(text);
  EXPECT_EQ(blanked.size(), text.size());
  // Spaces replace bytes, not characters: the code span is 5 bytes long with its two-byte letter
  // and becomes 5 spaces. The fenced lines take 6, 6 and 4 bytes, their line feeds blanked as
  // well, so an offset found in the blanked text fits the original.
  EXPECT_EQ(blanked, "a       c\n" + std::string(6 + 6 + 4, ' ') + "d");
}

}  // namespace
