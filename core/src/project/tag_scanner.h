// A forgiving scan of a page's tags in document order, for the code that reads links and references.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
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

// One tag as the scan meets it, names as written (in any letter case).
struct HtmlAttributeView {
  std::string_view name;
  std::string_view value;  // as in HtmlAttribute
};
struct TagView {
  std::string_view name;  // "!doctype" for a doctype
  std::span<const HtmlAttributeView> attributes;
  size_t start = 0;
  size_t end = 0;
  bool closing = false;
};

// The scan of scan_tags, handing each tag to `visit` as it is found, with no
// list and no lower-cased copies: for readers that pass over a big page once.
using TagVisit = void (*)(void* context, const TagView& tag);
void visit_tags(std::string_view text, TagVisit visit, void* context);

template <class Visit>
void visit_tags(std::string_view text, Visit&& visit) {
  using V = std::remove_reference_t<Visit>;
  visit_tags(text, [](void* c, const TagView& tag) { (*static_cast<V*>(c))(tag); }, &visit);
}

// The value of the first attribute named exactly `name` (names are lower case).
std::optional<std::string_view> find_attribute_value(const std::vector<HtmlAttribute>& attributes,
                                                     std::string_view name);

}  // namespace trelvik
