// Whole texts of each syntax scanned for one target: the places that change and nothing else.
#include "refs/scan_references.h"

#include <gtest/gtest.h>

#include "files/name_forms.h"

namespace {

using trelvik::RefSyntax;

// One expected change, reduced to what a row can state by hand. Equality covers the line as well
// as both texts, and lines count from 1. `PrintTo` lets GoogleTest show a mismatch as
// "1:style.css->site.css" instead of raw bytes.
struct Place {
  std::string oldText, newText;
  uint64_t line;
  bool operator==(const Place&) const = default;
  friend void PrintTo(const Place& p, std::ostream* os) { *os << p.line << ":" << p.oldText << "->" << p.newText; }
};

// Runs one scan and keeps the old text, new text and line of each span, dropping the offsets.
// `folders` says where the scanned text lies, `target_folders` where the renamed file lies, and an
// empty list is the project root. Spans stay in the order the scan returns them, so a row with two
// places checks their order too.
std::vector<Place> places(std::string_view text, RefSyntax syntax, std::vector<std::string> folders,
                          std::vector<std::string> target_folders, const std::string& old_name,
                          const std::string& new_name) {
  // The target is folded before the scan, which is how "../css/Style.css" matches "style.css". The
  // list is a by-value copy, so the caller's names stay as they were. The new name is left
  // unfolded because it is written into the text.
  for (auto& f : target_folders) f = trelvik::folded_name(f);
  const trelvik::ReferenceTarget target{target_folders, trelvik::folded_name(old_name), new_name, true};
  std::vector<Place> out;
  for (const auto& s : trelvik::scan_references(text, syntax, folders, target, false))
    out.push_back({s.oldText, s.newText, s.line});
  return out;
}

// Each row renames css/style.css to site.css. Path and query stay outside the span: for
// "../css/Style.css?v=1" in pages, ".." leads to the root, the path matches, and the span holds
// just "Style.css".
TEST(ScanReferences, EverySyntax) {
  // Rows with fewer places than mentions mark the limits. A bare 'css/style.css' in a script names
  // a package, not a path. Less reads an import of 'style' as style.less. Code spans, fenced or
  // indented code and comments in Markdown yield nothing, while its raw HTML is scanned.
  const struct {
    const char* text;
    RefSyntax syntax;
    // Where the text lies decides what a relative path means. With a base of "../",
    // "css/style.css" matches from pages but not from the root, where the base would climb out of
    // the project. A base also applies to links written before it, and its file part is dropped,
    // so "css/x.html" acts as "css/". The first base with an href wins, even an empty one. A base
    // on another host takes "/" references with it.
    std::vector<std::string> folders;
    std::vector<Place> found;
  } cases[] = {
      {"<link rel=stylesheet href=\"css/style.css\">\n<p style=\"background: url(css/style.css)\">",
       RefSyntax::Page, {}, {{"style.css", "site.css", 1}, {"style.css", "site.css", 2}}},
      {"<a href=\"../css/Style.css?v=1\">", RefSyntax::Page, {"pages"}, {{"Style.css", "site.css", 1}}},
      {"<a href=\"style.css\">", RefSyntax::Page, {}, {}},
      {"@import \"style.css\";\n/* url(style.css) */", RefSyntax::Css, {"css"}, {{"style.css", "site.css", 1}}},
      {"// @import 'style';\n@import 'style';", RefSyntax::Less, {"css"}, {}},
      {"import s from '../css/style.css';\nrequire('css/style.css');", RefSyntax::Script, {"js"},
       {{"style.css", "site.css", 1}}},
      {"<svg><use href=\"../css/style.css#x\"/></svg>", RefSyntax::Svg, {"img"}, {{"style.css", "site.css", 1}}},
      {"[s](css/style.css) `[t](css/style.css)`\n\n```\n[u](css/style.css)\n```\n<a href=css/style.css>",
       RefSyntax::Markdown, {}, {{"style.css", "site.css", 1}, {"style.css", "site.css", 6}}},
      // Character references are read to match, and the rest of the value stays as written.
      {"<a href=\"css/st&#121;le.css\"><a href=\"css&#x2F;style.css?a=1&amp;b=2\">", RefSyntax::Page, {},
       {{"st&#121;le.css", "site.css", 1}, {"style.css", "site.css", 1}}},
      {"<p style=\"background:url(&quot;css/style.css&quot;)\">", RefSyntax::Page, {}, {{"style.css", "site.css", 1}}},
      {"<script type=module>\nimport s from '../css/style.css';\n</script>", RefSyntax::Page, {"pages"},
       {{"style.css", "site.css", 2}}},
      {"a { b: url(st\\79 le.css) }\nc { d: image-set('style.css' 1x) }", RefSyntax::Css, {"css"},
       {{"st\\79 le.css", "site.css", 1}, {"style.css", "site.css", 2}}},
      {"<svg><style>a { b: url(../css/style.css) }</style></svg>", RefSyntax::Svg, {"img"},
       {{"style.css", "site.css", 1}}},
      // A base element moves every relative reference of the page; "/" still means the project root.
      {"<base href=\"css/\"><link href=\"style.css\">", RefSyntax::Page, {}, {{"style.css", "site.css", 1}}},
      {"<base href=\"other/\"><link href=\"css/style.css\">\n<link href=\"/css/style.css\">", RefSyntax::Page, {},
       {{"style.css", "site.css", 2}}},
      {"<link href=\"style.css\"><base href=\"css/x.html\">", RefSyntax::Page, {}, {{"style.css", "site.css", 1}}},
      {"<base href=\"../\"><link href=\"css/style.css\">", RefSyntax::Page, {"pages"}, {{"style.css", "site.css", 1}}},
      {"<base href=\"../\"><link href=\"css/style.css\">", RefSyntax::Page, {}, {}},
      {"<base href><base href=\"other/\"><link href=\"css/style.css\">", RefSyntax::Page, {}, {{"style.css", "site.css", 1}}},
      {"<base href=\"https://cdn.example/\"><link href=\"css/style.css\"><link href=\"/css/style.css\">",
       RefSyntax::Page, {}, {}},
      {"[s]: css/style.css \"Style\"\n<!-- [t](css/style.css) -->\n\n    [u](css/style.css)", RefSyntax::Markdown, {},
       {{"style.css", "site.css", 1}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(places(c.text, c.syntax, c.folders, {"css"}, "style.css", "site.css"), c.found) << c.text;
}

// A new name is written so that the place reads it back as that name.
TEST(ScanReferences, NewNamesWrittenForWhereTheyStand) {
  const struct {
    const char* text;
    RefSyntax syntax;
    const char* old_name;
    const char* new_name;
    const char* written;
  } cases[] = {
      {"<img src=\"a.png\">", RefSyntax::Page, "a.png", "a&copy.png", "a&amp;copy.png"},
      {"<img src=a.png>", RefSyntax::Page, "a.png", "a&copy.png", "a&amp;copy.png"},
      {"<p style=\"background: url(a.png)\">", RefSyntax::Page, "a.png", "a&copy.png", "a&amp;copy.png"},
      {"<style>p { background: url(a.png) }</style>", RefSyntax::Page, "a.png", "a&copy.png", "a&copy.png"},
      {"<img src=\"a.png\">", RefSyntax::Markdown, "a.png", "a&copy.png", "a&amp;copy.png"},
      {"[a](a.png)", RefSyntax::Markdown, "a.png", "a&copy.png", "a&copy.png"},
      {"<svg><image href=\"a.png\"/></svg>", RefSyntax::Svg, "a.png", "x<&.png", "x&lt;&amp;.png"},
      {"<img src=\"a.png\">", RefSyntax::Page, "a.png", "x<&.png", "x<&amp;.png"},
      {"import('./a.js')", RefSyntax::Script, "a.js", "x${y}.js", "x${y}.js"},
      {"import(`./a.js`)", RefSyntax::Script, "a.js", "x${y}.js", "x$%7By}.js"},
      {"<script type=module>import(`./a.js`)</script>", RefSyntax::Page, "a.js", "x${y}.js", "x$%7By}.js"},
  };
  for (const auto& c : cases) {
    // Both folder lists are empty, which puts the text and the renamed file side by side in the
    // root, so "a.png" and "./a.js" match directly.
    const auto found = places(c.text, c.syntax, {}, {}, c.old_name, c.new_name);
    // Guards the access to `found[0]` below, and also checks that the escaping did not split or
    // repeat the place.
    ASSERT_EQ(found.size(), 1u) << c.text;
    EXPECT_EQ(found[0].newText, c.written) << c.text;
  }
}

}  // namespace
