// The tag scanner: what a page's tags are, past comments, raw text and broken endings.
#include "project/tag_scanner.h"

#include <gtest/gtest.h>

#include <string>

#include "project/stylesheet_href.h"

namespace {

using trelvik::scan_tags;

// Tags in a compact form: "/name" for end tags, attributes as name=value in brackets.
std::string render(std::string_view text) {
  std::string out;
  for (const auto& tag : scan_tags(text)) {
    if (!out.empty()) out += ' ';
    out += (tag.closing ? "/" : "") + tag.name;
    if (!tag.attributes.empty()) {
      out += '[';
      for (size_t i = 0; i < tag.attributes.size(); ++i) {
        if (i) out += ',';
        out += tag.attributes[i].name + "=" + std::string(tag.attributes[i].value);
      }
      out += ']';
    }
  }
  return out;
}

TEST(TagScanner, TagsOfPages) {
  const struct {
    const char* text;
    const char* tags;
  } cases[] = {
      {"<p>Hi</p>", "p /p"},
      {"<!-- <link rel=stylesheet href=a.css> --><p>", "p"},
      {"<!--><p>", "p"},                       // "<!--" then ">" is a whole comment
      {"<!-- never closed <p>", ""},
      {"<script>document.write('<b>x</b>')</script><i>", "script /script i"},
      {"<SCRIPT>let a = '<b>'</Script ><i>", "script /script i"},
      {"<script>if (a</b) x('</p>')</sCrIpT><i>", "script /script i"},  // other end tags inside are text
      {"<p><script>'<b>'", "p script"},      // an unclosed script is the last tag
      {"<style>a{}</style><title><b></title><textarea><b></textarea>", "style /style title /title textarea /textarea"},
      {"<a title=\"x > y 'z'\" href=a.html>", "a[title=x > y 'z',href=a.html]"},
      {"<a title='say \"hi\"'>", "a[title=say \"hi\"]"},
      {"<img src=pic/a.png/>", "img[src=pic/a.png/]"},  // an unquoted value keeps its slash
      {"<br/><img src=\"a.png\" />", "br img[src=a.png]"},
      {"<!DOCTYPE html><?xml version=\"1.0\"?><![CDATA[x]]><p>", "!doctype p"},
      {"<HEAD Lang=EN><META CharSet=\"UTF-8\">", "head[lang=EN] meta[charset=UTF-8]"},
      {"a < b and c </ d <3", ""},
      {"<p>one</p><a href=\"x.html", "p /p"},   // an unclosed quote ends the scan
      {"<p>one<a href=x.html", "p"},            // a last tag without ">"
      {"<p>one<a", "p"},
      {"<p>one<", "p"},
      {"<input disabled checked = yes value=>", "input[disabled=,checked=yes,value=]"},
      {"<a =x \"q\">", "a[=x=,\"q\"=]"},      // an odd first character still starts a name
      {"<a b=\n'1'\tc\n=\n2>", "a[b=1,c=2]"},
      {"</div class=x>", "/div[class=x]"},
  };
  for (const auto& c : cases) EXPECT_EQ(render(c.text), c.tags) << c.text;
}

TEST(TagScanner, ByteOffsetsAndViews) {
  const std::string text = "\xC3\xA9<p class=\"big\">x</p>";
  const auto tags = scan_tags(text);
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0].start, 2u);
  EXPECT_EQ(tags[0].end, 17u);
  EXPECT_EQ(tags[1].start, 18u);
  EXPECT_EQ(tags[1].end, 22u);
  EXPECT_TRUE(tags[1].closing);
  // Values point into the text itself, so callers can find where a value stands.
  const auto value = tags[0].attributes[0].value;
  EXPECT_EQ(value.data() - text.data(), 12);
  EXPECT_EQ(value, "big");
  const auto doctype = scan_tags("  <!doctype html>");
  ASSERT_EQ(doctype.size(), 1u);
  EXPECT_EQ(doctype[0].start, 2u);
  EXPECT_EQ(doctype[0].end, 17u);
}

TEST(TagScanner, FirstAttributeOfAName) {
  const auto tags = scan_tags("<a href=one.html HREF=two.html>");
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(trelvik::find_attribute_value(tags[0].attributes, "href"), "one.html");
  EXPECT_FALSE(trelvik::find_attribute_value(tags[0].attributes, "src"));
}

TEST(StylesheetHref, LinksInDocumentOrder) {
  const struct {
    const char* text;
    std::vector<std::string> hrefs;
  } cases[] = {
      {"<link rel=stylesheet href=a.css><link rel=\"Alternate StyleSheet\" href='b.css'>", {"a.css", "b.css"}},
      {"<link rel=preload href=a.css><link rel=stylesheets href=b.css><link href=c.css>", {}},
      {"<link rel=stylesheet><link rel=stylesheet href=b.css>", {"b.css"}},  // no href: passed over
      {"<link rel=icon rel=stylesheet href=a.css>", {}},                   // only the first rel counts
      {"<link rel=stylesheet href=a.css href=b.css>", {"a.css"}},
      {"</link rel=stylesheet href=a.css><a rel=stylesheet href=b.css>", {}},
      {"<!-- <link rel=stylesheet href=a.css> --><link rel=stylesheet href=\"\">", {""}},
      {"<link rel=\"\tstylesheet\n\" href=a.css>", {"a.css"}},
  };
  for (const auto& c : cases) {
    const auto tags = scan_tags(c.text);
    std::vector<std::string> hrefs;
    size_t at = 0;
    while (auto href = trelvik::next_stylesheet_href(tags, at)) hrefs.emplace_back(*href);
    EXPECT_EQ(hrefs, c.hrefs) << c.text;
    EXPECT_EQ(at, tags.size()) << c.text;
  }
}

}  // namespace
