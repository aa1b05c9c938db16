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

// Runs `reader(text, base, out)` over an attribute value or a style text as it
// reads, with every reference found marked with `escapes`.
template <class Reader>
void read_value(std::string_view value, size_t start, uint8_t escapes, RawReferences& out, Reader reader) {
  const size_t first = out.size();
  if ((escapes & (ref_escapes::HTML | ref_escapes::XML)) && value.find('&') != std::string_view::npos) {
    const auto read = decode_char_refs(value, escapes & ref_escapes::XML ? CharRefSyntax::Xml : CharRefSyntax::Html);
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

void add_srcset(std::string_view v, size_t base, const std::string& delimiters, RawReferences& out) {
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

bool runs_own_text(const HtmlTag& tag) {
  if (find_attribute_value(tag.attributes, "src")) return false;
  auto type = find_attribute_value(tag.attributes, "type").value_or("");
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

const auto STYLE_TEXT = [](std::string_view style, size_t base, RawReferences& out) {
  scan_style_references(style, base, RefSyntax::Css, "", true, out);
};

}  // namespace

void scan_markup_references(std::string_view text, std::span<const std::string_view> attributes, bool page,
                            RawReferences& out, std::optional<RawReference>* base) {
  const uint8_t escapes = page ? ref_escapes::HTML : ref_escapes::XML;
  bool base_seen = false;
  for (const HtmlTag& tag : scan_tags(text)) {
    if (tag.closing) continue;
    for (const auto name : attributes) {
      if (name == "data" && tag.name != "object") continue;
      if (auto at = locate(text, tag, name))
        out.push_back({std::move(at->delimiters), at->start, at->start + at->value.size(), false, 0, escapes});
    }
    if (page) {
      for (const auto name : {"srcset", "imagesrcset"}) {
        if (const auto at = locate(text, tag, name)) {
          const std::string delimiters = at->delimiters + std::string(ref_delimiters::SRCSET_EXTRA);
          read_value(at->value, at->start, escapes, out,
                     [&](std::string_view v, size_t b, RawReferences& o) { add_srcset(v, b, delimiters, o); });
        }
      }
      if (tag.name == "script" && tag.end <= text.size() && runs_own_text(tag))
        add_script(text, tag.end, raw_text_end(text, tag.end, "</script"), out);
      if (base && !base_seen && tag.name == "base") {
        if (const auto href = find_attribute_value(tag.attributes, "href")) {
          base_seen = true;
          // An href without a value is the page's own address; it still hides later bases.
          const size_t start = href->empty() ? tag.start : static_cast<size_t>(href->data() - text.data());
          *base = RawReference{"", start, start + href->size(), false, 0, escapes};
        }
      }
    }
    if (const auto at = locate(text, tag, "style")) {
      read_value(at->value, at->start, escapes, out, [&](std::string_view v, size_t b, RawReferences& o) {
        scan_style_references(v, b, RefSyntax::Css, at->delimiters, false, o);
      });
    }
    if (tag.name == "style" && tag.end <= text.size()) {
      const size_t close = raw_text_end(text, tag.end, "</style");
      const std::string_view style = text.substr(tag.end, close - tag.end);
      // In SVG the style text is XML text too, unless it stands in a CDATA section.
      if (page || style.find("<![CDATA[") != std::string_view::npos) STYLE_TEXT(style, tag.end, out);
      else read_value(style, tag.end, escapes, out, STYLE_TEXT);
    }
  }
}

}  // namespace trelvik
