// The case-blind searches fold A to Z in place, so a big page is never copied
// whole; only the names kept are lower-cased.
#include "project/tag_scanner.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/ascii.h"

namespace trelvik {
namespace {

// Elements whose content is plain text: a "<b>" inside one is no tag, so run() jumps from the
// start tag straight to the matching end tag.
constexpr std::array<std::string_view, 4> RAW_TEXT = {"script", "style", "title", "textarea"};

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What each byte is to the scan, looked up once per byte.
enum : uint8_t { SPACE = 1, ENDS_NAME = 2, ENDS_ATTRIBUTE = 4, ENDS_VALUE = 8 };
// Built at compile time, so a scan step is one table read and a bit test. A byte that is absent
// here has class 0 and belongs to whatever is being read.
struct ByteClasses {
  uint8_t of[256] = {};
  constexpr ByteClasses() {
    for (const char c : std::string_view("\t\n\f\r "))
      of[static_cast<unsigned char>(c)] = SPACE | ENDS_NAME | ENDS_ATTRIBUTE | ENDS_VALUE;
    // "/" does not end an unquoted value, so href=/a/b is read whole, while in <br/> it ends the
    // name.
    of[static_cast<unsigned char>('/')] = ENDS_NAME | ENDS_ATTRIBUTE;
    of[static_cast<unsigned char>('>')] = ENDS_NAME | ENDS_ATTRIBUTE | ENDS_VALUE;
    // "=" ends only an attribute's name, so the value in href=p?x=1 keeps its second "=".
    of[static_cast<unsigned char>('=')] = ENDS_ATTRIBUTE;
  }
};
constexpr ByteClasses CLASSES;

// The cast keeps bytes of 0x80 and above from becoming negative indexes where char is signed.
bool is(char c, uint8_t what) { return CLASSES.of[static_cast<unsigned char>(c)] & what; }

// At least as many as the tags the scan can find: every tag opens with "<" and
// then a letter, "/" or "!", and takes 3 bytes or more.
size_t most_tags(std::string_view text) {
  size_t n = 0;
  for (size_t lt = text.find('<'); lt != std::string_view::npos && lt + 1 < text.size(); lt = text.find('<', lt + 1)) {
    const char next = text[lt + 1];
    if (next == '/' || next == '!' || is_ascii_letter(next)) ++n;
  }
  // "<a<a<a" counts 3 openings in 6 bytes, yet 6 / 3 = 2 tags at most can fit, so the smaller
  // bound wins.
  return std::min(n, text.size() / 3);
}

// run() finds each "<" and decides what it opens; tag() reads a whole tag and hands it to the
// visitor before the scan moves on. Positions only move forward, and all views point into the
// text, which must outlive them.
class Scanner {
 public:
  Scanner(std::string_view text, TagVisit visit, void* context) : text_(text), visit_(visit), context_(context) {}

  void run() {
    size_t pos = 0;
    while (true) {
      const size_t lt = text_.find('<', pos);
      if (lt == std::string_view::npos) break;
      if (lt + 1 >= text_.size()) break;
      const char next = text_[lt + 1];
      if (next == '!' && text_.compare(lt, 4, "<!--") == 0) {
        // Searching from the first dash lets "<!-->" count as a complete comment.
        const size_t close = text_.find("-->", lt + 2);
        if (close == std::string_view::npos) break;
        pos = close + 3;
        continue;
      }
      if (next == '!' || next == '?') {
        const size_t gt = text_.find('>', lt + 1);
        if (gt == std::string_view::npos) break;
        if (has_at_ascii_fold(text_, lt, "<!doctype")) visit_(context_, TagView{"!doctype", {}, lt, gt + 1, false});
        pos = gt + 1;
        continue;
      }
      const bool closing = next == '/';
      const size_t name_start = lt + 1 + (closing ? 1 : 0);
      // A "<" before anything else is text. Only that one byte is passed over, so in "<<a>" the
      // second "<" still opens a tag.
      if (name_start >= text_.size() || !is_ascii_letter(text_[name_start])) {
        pos = lt + 1;
        continue;
      }
      std::string_view name;
      const auto after = tag(lt, name_start, closing, &name);
      if (!after) break;
      pos = *after;
      if (!closing && is_raw_text(name)) {
        // The scan resumes at the end tag's "<", so the next round reports it as a closing tag.
        // Without one, the start tag has been visited already and the scan ends.
        const size_t end_tag = find_end_tag(name, pos);
        if (end_tag == std::string_view::npos) break;
        pos = end_tag;
      }
    }
  }

 private:
  bool at_end(size_t p) const { return p >= text_.size(); }

  static bool is_raw_text(std::string_view name) {
    // The names in RAW_TEXT have 5 to 8 letters, so most other tags skip the comparisons. Adding a
    // name outside that range means widening this test.
    if (name.size() < 5 || name.size() > 8) return false;
    for (auto raw : RAW_TEXT)
      if (ascii_equal_fold(name, raw)) return true;
    return false;
  }

  // The first "</" + name at or after `from`, the name in any letter case.
  size_t find_end_tag(std::string_view name, size_t from) const {
    for (size_t at = text_.find("</", from); at != std::string_view::npos; at = text_.find("</", at + 1))
      if (text_.size() - at - 2 >= name.size() && ascii_equal_fold(text_.substr(at + 2, name.size()), name)) return at;
    return std::string_view::npos;
  }

  size_t skip_space(size_t p) const {
    while (!at_end(p) && is(text_[p], SPACE)) ++p;
    return p;
  }

  // One tag from its "<"; the position after its ">", or none when the text ends first.
  std::optional<size_t> tag(size_t lt, size_t name_start, bool closing, std::string_view* name_out) {
    size_t p = name_start;
    while (!at_end(p) && !is(text_[p], ENDS_NAME)) ++p;
    if (at_end(p)) return std::nullopt;
    const std::string_view name = text_.substr(name_start, p - name_start);
    attributes_.clear();
    while (true) {
      while (!at_end(p) && (is(text_[p], SPACE) || text_[p] == '/')) ++p;
      if (at_end(p)) return std::nullopt;
      if (text_[p] == '>') break;
      // Stepping past it first makes "=x" in <a =x> an attribute name.
      const size_t attr_start = p++;  // the first character counts whatever it is
      while (!at_end(p) && !is(text_[p], ENDS_ATTRIBUTE)) ++p;
      HtmlAttributeView attribute{text_.substr(attr_start, p - attr_start), {}};
      // White space may stand around "=". When no "=" follows, p is already at the next attribute
      // or the tag's end.
      p = skip_space(p);
      if (!at_end(p) && text_[p] == '=') {
        p = skip_space(p + 1);
        if (at_end(p)) return std::nullopt;
        const char quote = text_[p];
        if (quote == '"' || quote == '\'') {
          // Only the same quote ends the value, so it may hold ">", line breaks and the other
          // quote.
          const size_t close = text_.find(quote, p + 1);
          if (close == std::string_view::npos) return std::nullopt;
          attribute.value = text_.substr(p + 1, close - p - 1);
          p = close + 1;
        } else {
          // For <a href=> the loop stops at once: the value is empty and the ">" still closes the
          // tag.
          const size_t value_start = p;
          while (!at_end(p) && !is(text_[p], ENDS_VALUE)) ++p;
          attribute.value = text_.substr(value_start, p - value_start);
        }
      }
      // Repeated names are all kept in written order, which lets find_attribute_value answer with
      // the first.
      attributes_.push_back(attribute);
    }
    *name_out = name;
    // The attribute span points into the reused list, so it holds only during this call; a visitor
    // must copy what it keeps.
    visit_(context_, TagView{name, attributes_, lt, p + 1, closing});
    return p + 1;
  }

  std::string_view text_;
  TagVisit visit_;
  void* context_;
  std::vector<HtmlAttributeView> attributes_;  // of the current tag, reused
};

}  // namespace

std::vector<HtmlTag> scan_tags(std::string_view text) {
  std::vector<HtmlTag> tags;
  // Sizing the list once spares a big page its regrowths.
  tags.reserve(most_tags(text));
  visit_tags(text, [&](const TagView& view) {
    // The lower-cased name is an owned string, while attribute values below stay views into
    // `text`.
    HtmlTag tag{ascii_lower(view.name), {}, view.start, view.end, view.closing};
    tag.attributes.reserve(view.attributes.size());
    for (const auto& a : view.attributes) tag.attributes.push_back({ascii_lower(a.name), a.value});
    tags.push_back(std::move(tag));
  });
  return tags;
}

void visit_tags(std::string_view text, TagVisit visit, void* context) { Scanner(text, visit, context).run(); }

std::optional<std::string_view> find_attribute_value(const std::vector<HtmlAttribute>& attributes,
                                                     std::string_view name) {
  for (const auto& attribute : attributes)
    if (attribute.name == name) return attribute.value;
  // None means the attribute is absent; one written without a value gives an empty view instead.
  return std::nullopt;
}

}  // namespace trelvik
