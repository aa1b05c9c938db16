// The scanner keeps an ASCII-lower-cased copy for its case-blind searches; offsets match the text's.
#include "project/tag_scanner.h"

#include <array>

#include "text/ascii.h"

namespace trelvik {
namespace {

constexpr std::array<std::string_view, 4> RAW_TEXT = {"script", "style", "title", "textarea"};

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text), lower_(ascii_lower(text)) {}

  std::vector<HtmlTag> run() {
    size_t pos = 0;
    while (true) {
      const size_t lt = text_.find('<', pos);
      if (lt == std::string_view::npos) break;
      if (lower_.compare(lt, 4, "<!--") == 0) {
        const size_t close = lower_.find("-->", lt + 2);
        if (close == std::string::npos) break;
        pos = close + 3;
        continue;
      }
      if (lt + 1 >= text_.size()) break;
      const char next = text_[lt + 1];
      if (next == '!' || next == '?') {
        const size_t gt = text_.find('>', lt + 1);
        if (gt == std::string_view::npos) break;
        if (lower_.compare(lt, 9, "<!doctype") == 0) tags_.push_back({"!doctype", {}, lt, gt + 1, false});
        pos = gt + 1;
        continue;
      }
      const bool closing = next == '/';
      const size_t name_start = lt + 1 + (closing ? 1 : 0);
      if (name_start >= text_.size() || !is_ascii_letter(text_[name_start])) {
        pos = lt + 1;
        continue;
      }
      const auto after = tag(lt, name_start, closing);
      if (!after) break;
      pos = *after;
      const HtmlTag& added = tags_.back();
      if (!closing && is_raw_text(added.name)) {
        const size_t end_tag = lower_.find("</" + added.name, pos);
        if (end_tag == std::string::npos) break;
        pos = end_tag;
      }
    }
    return std::move(tags_);
  }

 private:
  bool at_end(size_t p) const { return p >= text_.size(); }

  static bool is_raw_text(std::string_view name) {
    for (auto raw : RAW_TEXT)
      if (name == raw) return true;
    return false;
  }

  size_t skip_space(size_t p) const {
    while (!at_end(p) && is_html_space(text_[p])) ++p;
    return p;
  }

  // One tag from its "<"; the position after its ">", or none when the text ends first.
  std::optional<size_t> tag(size_t lt, size_t name_start, bool closing) {
    size_t p = name_start;
    while (!at_end(p) && !is_html_space(text_[p]) && text_[p] != '/' && text_[p] != '>') ++p;
    if (at_end(p)) return std::nullopt;
    HtmlTag found{std::string(lower_.substr(name_start, p - name_start)), {}, lt, 0, closing};
    while (true) {
      while (!at_end(p) && (is_html_space(text_[p]) || text_[p] == '/')) ++p;
      if (at_end(p)) return std::nullopt;
      if (text_[p] == '>') break;
      const size_t attr_start = p++;  // the first character counts whatever it is
      while (!at_end(p) && !is_html_space(text_[p]) && text_[p] != '/' && text_[p] != '=' && text_[p] != '>') ++p;
      HtmlAttribute attribute{lower_.substr(attr_start, p - attr_start), {}};
      p = skip_space(p);
      if (!at_end(p) && text_[p] == '=') {
        p = skip_space(p + 1);
        if (at_end(p)) return std::nullopt;
        const char quote = text_[p];
        if (quote == '"' || quote == '\'') {
          const size_t close = text_.find(quote, p + 1);
          if (close == std::string_view::npos) return std::nullopt;
          attribute.value = text_.substr(p + 1, close - p - 1);
          p = close + 1;
        } else {
          const size_t value_start = p;
          while (!at_end(p) && !is_html_space(text_[p]) && text_[p] != '>') ++p;
          attribute.value = text_.substr(value_start, p - value_start);
        }
      }
      found.attributes.push_back(std::move(attribute));
    }
    found.end = p + 1;
    tags_.push_back(std::move(found));
    return p + 1;
  }

  std::string_view text_;
  std::string lower_;
  std::vector<HtmlTag> tags_;
};

}  // namespace

std::vector<HtmlTag> scan_tags(std::string_view text) { return Scanner(text).run(); }

std::optional<std::string_view> find_attribute_value(const std::vector<HtmlAttribute>& attributes,
                                                     std::string_view name) {
  for (const auto& attribute : attributes)
    if (attribute.name == name) return attribute.value;
  return std::nullopt;
}

}  // namespace trelvik
