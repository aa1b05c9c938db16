// Attribute values are slices of the text, so their offsets come straight from
// the tag list. A value that holds character references is read first, and
// what is found in it is mapped back to where it is written.
#include "refs/markup_refs.h"

#include "project/tag_scanner.h"
#include "refs/script_refs.h"
#include "refs/style_refs.h"
#include "text/ascii.h"
#include "text/char_refs.h"

namespace trelvik {
namespace {

struct Located {
  size_t start;
  std::string_view value;
  Delimiters::Set delimiters;  // of a quoted or unquoted value
};

std::optional<Located> locate(std::string_view text, std::string_view value) {
  if (value.empty()) return std::nullopt;
  const size_t start = static_cast<size_t>(value.data() - text.data());
  const char before = start > 0 ? text[start - 1] : 0;
  return Located{start, value,
                 before == '"' || before == '\'' ? Delimiters::quote(before) : Delimiters::UnquotedAttribute};
}

// Runs `reader(text, base, out)` over an attribute value or a style text as it
// reads, with every reference found marked with `escapes`.
template <class Reader>
void read_value(std::string_view value, size_t start, uint8_t escapes, RawReferences& out, Reader reader) {
  const size_t first = out.size();
  if ((escapes & (ref_escapes::HTML | ref_escapes::XML)) && value.find('&') != std::string_view::npos) {
    thread_local MappedText read;  // its room is used again for every value
    decode_char_refs(value, escapes & ref_escapes::XML ? CharRefSyntax::Xml : CharRefSyntax::Html, read);
    reader(std::string_view(read.text), 0, out);
    for (size_t k = first; k < out.size(); ++k) {
      out[k].start = start + read.source[out[k].start];
      out[k].end = start + read.source[out[k].end];
    }
  } else {
    reader(value, start, out);
  }
  for (size_t k = first; k < out.size(); ++k) out[k].escapes |= escapes;
}

void add_srcset(std::string_view v, size_t base, Delimiters delimiters, RawReferences& out) {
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
    if (end > start) out.push_back({delimiters, base + start, base + end, false, 0});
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

// Where a raw text element's text ends: its end tag, in any letter case, or the end of the text.
size_t raw_text_end(std::string_view text, size_t from, std::string_view end_tag) {
  for (size_t at = text.find("</", from); at != std::string_view::npos; at = text.find("</", at + 2))
    if (has_at_ascii_fold(text, at, end_tag)) return at;
  return text.size();
}

// The JavaScript types a browser runs; any other type (a template, JSON) is
// not a script, and a script with src never runs its own text.
constexpr std::string_view SCRIPT_TYPES[] = {
    "module",           "text/javascript",   "application/javascript", "application/ecmascript",
    "application/x-ecmascript", "application/x-javascript", "text/ecmascript", "text/javascript1.0",
    "text/javascript1.1", "text/javascript1.2", "text/javascript1.3", "text/javascript1.4",
    "text/javascript1.5", "text/jscript",      "text/livescript",        "text/x-ecmascript",
    "text/x-javascript"};

bool runs_own_text(std::optional<std::string_view> src, std::optional<std::string_view> type_attr) {
  if (src) return false;
  auto type = type_attr.value_or("");
  while (!type.empty() && is_html_space(type.front())) type.remove_prefix(1);
  while (!type.empty() && is_html_space(type.back())) type.remove_suffix(1);
  if (type.empty()) return true;
  for (const auto known : SCRIPT_TYPES)
    if (ascii_equal_fold(type, known)) return true;
  return false;
}

void add_script(std::string_view text, size_t start, size_t end, RawReferences& out) {
  const size_t first = out.size();
  scan_script_references(text.substr(start, end - start), out);
  for (size_t k = first; k < out.size(); ++k) {
    out[k].start += start;
    out[k].end += start;
  }
}

// A few attribute names, each with what it is read for, and which of them a tag already had.
class NameSlots {
 public:
  // Gives `name` the roles `roles` (bits); a name given twice keeps one slot.
  void add(std::string_view name, uint32_t roles) {
    for (size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] != name) continue;
      roles_[i] |= roles;
      return;
    }
    names_.push_back(name);
    roles_.push_back(roles);
    stamps_.push_back(0);
    if (name.size() < std::size(by_length_)) by_length_[name.size()] |= 1u << (names_.size() - 1);
  }
  void next_tag() { ++tag_; }
  // The roles of an attribute of this name when it is the first of its name on the tag, else 0.
  uint32_t first(std::string_view name) {
    if (name.size() >= std::size(by_length_)) return 0;
    for (uint32_t bits = by_length_[name.size()]; bits; bits &= bits - 1) {
      const size_t i = static_cast<size_t>(__builtin_ctz(bits));
      if (!ascii_equal_fold(name, names_[i])) continue;
      if (stamps_[i] == tag_) return 0;
      stamps_[i] = tag_;
      return roles_[i];
    }
    return 0;
  }

 private:
  std::vector<std::string_view> names_;
  std::vector<uint32_t> roles_;
  std::vector<uint64_t> stamps_;  // the last tag that had each name
  uint32_t by_length_[16] = {};   // the slots of each name length
  uint64_t tag_ = 0;
};

enum Role : uint32_t { LISTED = 1, DATA = 2, SRCSET = 4, STYLE = 8, SRC = 16, TYPE = 32, HREF = 64 };
enum class TagName : uint8_t { Other, Object, Script, Base, Style };

TagName tag_name(std::string_view name) {
  switch (name.size()) {
    case 4: return ascii_equal_fold(name, "base") ? TagName::Base : TagName::Other;
    case 5: return ascii_equal_fold(name, "style") ? TagName::Style : TagName::Other;
    case 6:
      return ascii_equal_fold(name, "object") ? TagName::Object
             : ascii_equal_fold(name, "script") ? TagName::Script
                                                : TagName::Other;
    default: return TagName::Other;
  }
}

const auto STYLE_TEXT = [](std::string_view style, size_t base, RawReferences& out) {
  scan_style_references(style, base, RefSyntax::Css, Delimiters::None, true, out);
};

}  // namespace

void scan_markup_references(std::string_view text, std::span<const std::string_view> attributes, bool page,
                            RawReferences& out, std::optional<RawReference>* base) {
  const uint8_t escapes = page ? ref_escapes::HTML : ref_escapes::XML;
  bool base_seen = false;
  // Each attribute that counts (the first of its name on a tag) is read as
  // the pass over the tag's attributes meets it, compared only with the
  // names of its length.
  NameSlots slots;
  for (const auto name : attributes) slots.add(name, LISTED | (name == "data" ? uint32_t{DATA} : 0u));
  if (page) {
    slots.add("srcset", SRCSET);
    slots.add("imagesrcset", SRCSET);
    slots.add("src", SRC);
    slots.add("type", TYPE);
    slots.add("href", HREF);
  }
  slots.add("style", STYLE);
  visit_tags(text, [&](const TagView& tag) {
    if (tag.closing) return;
    slots.next_tag();
    const TagName name = tag_name(tag.name);
    std::optional<std::string_view> src, type, href;
    for (const auto& a : tag.attributes) {
      const uint32_t roles = slots.first(a.name);
      if (!roles) continue;
      if ((roles & LISTED) && (!(roles & DATA) || name == TagName::Object)) {
        if (const auto at = locate(text, a.value))
          out.push_back({at->delimiters, at->start, at->start + at->value.size(), false, 0, escapes});
      }
      if (roles & SRCSET) {
        if (const auto at = locate(text, a.value)) {
          const Delimiters delimiters(at->delimiters, Delimiters::SrcsetExtra);
          read_value(at->value, at->start, escapes, out,
                     [&](std::string_view v, size_t b, RawReferences& o) { add_srcset(v, b, delimiters, o); });
        }
      }
      if (roles & STYLE) {
        if (const auto at = locate(text, a.value)) {
          read_value(at->value, at->start, escapes, out, [&](std::string_view v, size_t b, RawReferences& o) {
            scan_style_references(v, b, RefSyntax::Css, at->delimiters, false, o);
          });
        }
      }
      if (roles & SRC) src = a.value;
      if (roles & TYPE) type = a.value;
      if (roles & HREF) href = a.value;
    }
    if (page && name == TagName::Script && tag.end <= text.size() && runs_own_text(src, type))
      add_script(text, tag.end, raw_text_end(text, tag.end, "</script"), out);
    if (page && base && !base_seen && href && name == TagName::Base) {
      base_seen = true;
      // An href without a value is the page's own address; it still hides later bases.
      const size_t start = href->empty() ? tag.start : static_cast<size_t>(href->data() - text.data());
      *base = RawReference{{}, start, start + href->size(), false, 0, escapes};
    }
    if (name == TagName::Style && tag.end <= text.size()) {
      const size_t close = raw_text_end(text, tag.end, "</style");
      const std::string_view style = text.substr(tag.end, close - tag.end);
      // In SVG the style text is XML text too, unless it stands in a CDATA section.
      if (page || style.find("<![CDATA[") != std::string_view::npos) STYLE_TEXT(style, tag.end, out);
      else read_value(style, tag.end, escapes, out, STYLE_TEXT);
    }
  });
}

}  // namespace trelvik
