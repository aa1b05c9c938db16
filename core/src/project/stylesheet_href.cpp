// The rel test splits on HTML white space and folds A to Z only, as browsers read rel.
#include "project/stylesheet_href.h"

#include "text/ascii.h"

namespace trelvik {
namespace {

bool has_stylesheet_word(std::string_view rel) {
  size_t p = 0;
  while (p < rel.size()) {
    while (p < rel.size() && is_html_space(rel[p])) ++p;
    const size_t word = p;
    while (p < rel.size() && !is_html_space(rel[p])) ++p;
    if (p > word && ascii_equal_fold(rel.substr(word, p - word), "stylesheet")) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string_view> next_stylesheet_href(const std::vector<HtmlTag>& tags, size_t& cursor) {
  while (cursor < tags.size()) {
    const HtmlTag& tag = tags[cursor++];
    if (tag.closing || tag.name != "link") continue;
    const auto rel = find_attribute_value(tag.attributes, "rel");
    if (!rel || !has_stylesheet_word(*rel)) continue;
    if (auto href = find_attribute_value(tag.attributes, "href")) return href;
  }
  return std::nullopt;
}

}  // namespace trelvik
