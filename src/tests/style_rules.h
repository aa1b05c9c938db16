// The style rules of a small style sheet or page, as plain records: each selector of a rule
// with its declarations, and each style attribute with its element and the elements around it.
// Enough for the content's own examples; no cascade, no nesting.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "css_colors.h"

namespace lint {

struct StyleRule {
  std::string selector;  // one selector of the rule's list, trimmed; empty for a style attribute
  std::vector<std::pair<std::string, std::string>> declarations;  // property (lower case), value; in order
  std::string element;                // a style attribute's element
  std::vector<std::string> around;    // a style attribute's enclosing elements, innermost first
  std::vector<size_t> styled_around;  // rules of the enclosing style attributes, innermost first

  // The last value given for `property`, or empty.
  std::string value(std::string_view property) const {
    std::string out;
    for (const auto& [p, v] : declarations)
      if (p == property) out = v;
    return out;
  }
};

inline std::string trim(std::string_view text) {
  const size_t from = text.find_first_not_of(" \t\r\n");
  if (from == std::string_view::npos) return "";
  return std::string(text.substr(from, text.find_last_not_of(" \t\r\n") - from + 1));
}

// Splits at `sep` outside brackets and quotes.
inline std::vector<std::string> split_outside(std::string_view text, char sep) {
  std::vector<std::string> out;
  int depth = 0;
  char quote = 0;
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == sep && depth == 0) {
      out.push_back(std::string(text.substr(from, i - from)));
      from = i + 1;
    }
  }
  out.push_back(std::string(text.substr(from)));
  return out;
}

inline std::vector<std::pair<std::string, std::string>> declarations_of(std::string_view body) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& part : split_outside(body, ';')) {
    const size_t colon = part.find(':');
    if (colon == std::string::npos) continue;
    const std::string property = lower_ascii(trim(part.substr(0, colon)));
    if (!property.empty()) out.emplace_back(property, trim(part.substr(colon + 1)));
  }
  return out;
}

inline std::string without_css_comments(std::string_view css) {
  std::string out;
  for (size_t at = 0; at < css.size();) {
    const size_t open = css.find("/*", at);
    if (open == std::string_view::npos) {
      out.append(css.substr(at));
      break;
    }
    out.append(css.substr(at, open - at));
    const size_t close = css.find("*/", open + 2);
    at = close == std::string_view::npos ? css.size() : close + 2;
  }
  return out;
}

// The rules of a style sheet, in order; rules inside @media and @supports count, the steps of
// @keyframes and other at-rules do not.
inline void add_css_rules(std::string_view css, std::vector<StyleRule>& out) {
  const std::string text = without_css_comments(css);
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('{', at);
    if (open == std::string::npos) break;
    int depth = 0;
    size_t close = open;
    for (; close < text.size(); ++close) {
      if (text[close] == '{') ++depth;
      else if (text[close] == '}' && --depth == 0) break;
    }
    std::string prelude = trim(std::string_view(text).substr(at, open - at));
    if (const size_t semi = prelude.rfind(';'); semi != std::string::npos) prelude = trim(prelude.substr(semi + 1));
    const std::string_view body = std::string_view(text).substr(open + 1, std::min(close, text.size()) - open - 1);
    if (prelude.starts_with("@media") || prelude.starts_with("@supports")) {
      add_css_rules(body, out);
    } else if (!prelude.starts_with("@")) {
      const auto declarations = declarations_of(body);
      for (const auto& selector : split_outside(prelude, ','))
        out.push_back(StyleRule{trim(selector), declarations, "", {}, {}});
    }
    at = close + 1;
  }
}

inline std::vector<StyleRule> css_rules(std::string_view css) {
  std::vector<StyleRule> out;
  add_css_rules(css, out);
  return out;
}

inline bool void_element(const std::string& name) {
  static const char* const names[] = {"area", "base", "br", "col", "embed", "hr", "img",
                                      "input", "link", "meta", "source", "track", "wbr"};
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// The rules of a page or a piece of one: its style elements, then every style attribute.
inline std::vector<StyleRule> html_rules(std::string_view html) {
  std::vector<StyleRule> out;
  struct Open {
    std::string name;
    std::optional<size_t> rule;
  };
  std::vector<Open> open;
  std::vector<StyleRule> attributes;
  for (size_t at = 0; (at = html.find('<', at)) != std::string_view::npos;) {
    if (html.substr(at, 4) == "<!--") {
      const size_t end = html.find("-->", at);
      at = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    const size_t end = html.find('>', at);
    if (end == std::string_view::npos) break;
    const std::string_view tag = html.substr(at + 1, end - at - 1);
    at = end + 1;
    if (tag.empty() || tag[0] == '!') continue;
    if (tag[0] == '/') {
      const std::string name = lower_ascii(trim(tag.substr(1)));
      for (size_t i = open.size(); i-- > 0;)
        if (open[i].name == name) {
          open.resize(i);
          break;
        }
      continue;
    }
    size_t name_end = 0;
    while (name_end < tag.size() && std::isalnum(static_cast<unsigned char>(tag[name_end]))) ++name_end;
    const std::string name = lower_ascii(tag.substr(0, name_end));
    if (name == "style") {
      const size_t close = html.find("</style>", at);
      add_css_rules(html.substr(at, close == std::string_view::npos ? std::string_view::npos : close - at), out);
      at = close == std::string_view::npos ? html.size() : close + 8;
      continue;
    }
    std::optional<size_t> rule;
    if (const size_t style = tag.find(" style=\""); style != std::string_view::npos) {
      const size_t from = style + 8;
      const size_t to = tag.find('"', from);
      StyleRule r{"", declarations_of(tag.substr(from, to - from)), name, {}, {}};
      for (size_t i = open.size(); i-- > 0;) {
        r.around.push_back(open[i].name);
        if (open[i].rule) r.styled_around.push_back(*open[i].rule);
      }
      rule = attributes.size();
      attributes.push_back(std::move(r));
    }
    if (!void_element(name) && !tag.ends_with("/")) open.push_back({name, rule});
  }
  // The attribute rules go last; their links to one another count from the first of them.
  const size_t first = out.size();
  for (auto& r : attributes) {
    for (auto& i : r.styled_around) i += first;
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace lint
