// Whole texts of each syntax scanned for one target: the places that change and nothing else.
#include "refs/scan_references.h"

#include <gtest/gtest.h>

#include "files/name_forms.h"

namespace {

using trelvik::RefSyntax;

struct Place {
  std::string oldText, newText;
  uint64_t line;
  bool operator==(const Place&) const = default;
};

std::vector<Place> places(std::string_view text, RefSyntax syntax, std::vector<std::string> folders,
                          std::vector<std::string> target_folders, const std::string& old_name,
                          const std::string& new_name) {
  for (auto& f : target_folders) f = trelvik::folded_name(f);
  const trelvik::ReferenceTarget target{target_folders, trelvik::folded_name(old_name), new_name, true};
  std::vector<Place> out;
  for (const auto& s : trelvik::scan_references(text, syntax, folders, target, false))
    out.push_back({s.oldText, s.newText, s.line});
  return out;
}

TEST(ScanReferences, EverySyntax) {
  const struct {
    const char* text;
    RefSyntax syntax;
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
  };
  for (const auto& c : cases)
    EXPECT_EQ(places(c.text, c.syntax, c.folders, {"css"}, "style.css", "site.css"), c.found) << c.text;
}

}  // namespace
