// A forgiving scan of a page's tags in document order, for the code that reads links and references.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trelvik {

struct HtmlAttribute {
  std::string name;        // ASCII lower case
  std::string_view value;  // as written, quotes removed, into the scanned text; empty without "="
};

struct HtmlTag {
  std::string name;  // ASCII lower case; "!doctype" for a doctype
  std::vector<HtmlAttribute> attributes;
  size_t start = 0;  // byte offset of the "<"
  size_t end = 0;    // byte offset just after the ">"
  bool closing = false;
};

// Tags in document order. Comments and the text of script, style, title and
// textarea are passed over; the scan stops at the first thing left unclosed at
// the end of the text, keeping what it found. Values borrow from `text`.
std::vector<HtmlTag> scan_tags(std::string_view text);

// The value of the first attribute named exactly `name` (names are lower case).
std::optional<std::string_view> find_attribute_value(const std::vector<HtmlAttribute>& attributes,
                                                     std::string_view name);

}  // namespace trelvik
