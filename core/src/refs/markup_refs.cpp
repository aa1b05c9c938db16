// Attribute values are slices of the text, so their offsets come straight from the tag list.
#include "refs/markup_refs.h"

#include <optional>

#include "project/tag_scanner.h"
#include "refs/style_refs.h"
#include "text/ascii.h"

namespace trelvik {
namespace {

struct Located {
  size_t start;
  std::string_view value;
  std::string delimiters;  // of a quoted or unquoted value
};

std::optional<Located> locate(std::string_view text, const HtmlTag& tag, std::string_view name) {
  const auto value = find_attribute_value(tag.attributes, name);
  if (!value || value->empty()) return std::nullopt;
  const size_t start = static_cast<size_t>(value->data() - text.data());
  const char before = start > 0 ? text[start - 1] : 0;
  std::string delimiters = before == '"' || before == '\'' ? std::string(1, before)
                                                           : std::string(ref_delimiters::UNQUOTED_ATTRIBUTE);
  return Located{start, *value, std::move(delimiters)};
}

void add_srcset(const Located& at, RawReferences& out) {
  const std::string delimiters = at.delimiters + std::string(ref_delimiters::SRCSET_EXTRA);
  const std::string_view v = at.value;
  size_t i = 0;
  while (i < v.size()) {
    if (is_html_space(v[i]) || v[i] == ',') {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < v.size() && !is_html_space(v[i])) ++i;
    size_t end = i;
    while (end > start && v[end - 1] == ',') --end;
    const bool cut = end < i;
    if (end > start) out.push_back({delimiters, at.start + start, at.start + end, false, 0});
    if (cut || i >= v.size()) continue;
    // The descriptor runs to the first comma outside parentheses.
    size_t depth = 0;
    for (; i < v.size(); ++i) {
      if (v[i] == '(') ++depth;
      else if (v[i] == ')' && depth > 0) --depth;
      else if (v[i] == ',' && depth == 0) break;
    }
    if (i >= v.size()) return;
    ++i;
  }
}

}  // namespace

void scan_markup_references(std::string_view text, std::span<const std::string_view> attributes, bool page,
                            RawReferences& out) {
  for (const HtmlTag& tag : scan_tags(text)) {
    if (tag.closing) continue;
    for (const auto name : attributes) {
      if (name == "data" && tag.name != "object") continue;
      if (auto at = locate(text, tag, name))
        out.push_back({std::move(at->delimiters), at->start, at->start + at->value.size(), false, 0});
    }
    if (!page) continue;
    if (const auto at = locate(text, tag, "srcset")) add_srcset(*at, out);
    if (const auto at = locate(text, tag, "style"))
      scan_style_references(at->value, at->start, RefSyntax::Css, at->delimiters, false, out);
    if (tag.name == "style" && tag.end <= text.size()) {
      size_t close = tag.end;
      while (close < text.size() && !has_at_ascii_fold(text, close, "</style")) {
        close = text.find('<', close + 1);
        if (close == std::string_view::npos) close = text.size();
      }
      scan_style_references(text.substr(tag.end, close - tag.end), tag.end, RefSyntax::Css, "", true, out);
    }
  }
}

}  // namespace trelvik
