// Hits are sorted, so line numbers and UTF-16 positions come from cursors that
// only walk forward: one pass over the text however many hits it has.
#include "refs/reference_span.h"

#include <algorithm>

namespace trelvik {
namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t char_count(std::string_view s) {
  size_t n = 0;
  for (const char c : s) n += !is_continuation(c);
  return n;
}

uint64_t utf16_length(std::string_view s) {
  uint64_t n = 0;
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (!is_continuation(c)) n += b >= 0xF0 ? 2 : 1;
  }
  return n;
}

// The first CR or LF at or after `from`; a plain loop, which is far faster than
// find_first_of (that looks each byte up in the set).
size_t find_line_break(std::string_view text, size_t from) {
  for (size_t k = from; k < text.size(); ++k)
    if (text[k] == '\n' || text[k] == '\r') return k;
  return std::string_view::npos;
}

// Byte offset → UTF-16 units, walking on from the last answer.
class Utf16Cursor {
 public:
  explicit Utf16Cursor(std::string_view text) : text_(text) {}
  uint64_t at(size_t byte) {
    if (byte < byte_) byte_ = units_ = 0;
    units_ += utf16_length(text_.substr(byte_, byte - byte_));
    byte_ = byte;
    return units_;
  }

 private:
  std::string_view text_;
  size_t byte_ = 0;
  uint64_t units_ = 0;
};

// The line that holds a position: line starts after LF and after a CR not followed by LF.
class LineCursor {
  static constexpr size_t NONE = std::string_view::npos;

 public:
  explicit LineCursor(std::string_view text) : text_(text), next_(find_line_break(text, 0)) {}

  void move_to(size_t pos) {
    for (;;) {
      // The next line break is looked for once, so a long line is not searched again per place.
      if (next_ < scanned_) next_ = find_line_break(text_, scanned_);
      if (next_ == NONE || next_ >= pos) return;
      const size_t k = next_;
      if (text_[k] == '\n' || k + 1 >= text_.size() || text_[k + 1] != '\n') {
        ++line_;
        start_ = k + 1;
        first_break_ = NONE;
        end_known_ = false;
      } else if (first_break_ == NONE) {
        first_break_ = k;  // the CR of a CR LF that ends this line
      }
      scanned_ = k + 1;
    }
  }
  uint64_t line() const { return line_; }
  size_t start() const { return start_; }
  // Where the line's text ends: its first CR or LF.
  size_t end() {
    if (!end_known_) {
      end_ = first_break_ != NONE ? first_break_ : next_ != NONE ? next_ : text_.size();
      long_ = end_ - start_ > LINE_WINDOW_LIMIT && char_count(text_.substr(start_, end_ - start_)) > LINE_WINDOW_LIMIT;
      end_known_ = true;
    }
    return end_;
  }
  bool is_long() {
    end();
    return long_;
  }

 private:
  std::string_view text_;
  size_t scanned_ = 0;  // breaks before here are counted
  size_t next_;         // the first break at or after scanned_, once looked for
  uint64_t line_ = 1;
  size_t start_ = 0;
  size_t first_break_ = NONE;  // a break between start_ and scanned_, if any
  size_t end_ = 0;
  bool end_known_ = false;
  bool long_ = false;
};

size_t back_chars(std::string_view text, size_t pos, size_t limit, size_t chars) {
  while (pos > limit && chars > 0) {
    --pos;
    while (pos > limit && is_continuation(text[pos])) --pos;
    --chars;
  }
  return pos;
}

size_t forward_chars(std::string_view text, size_t pos, size_t limit, size_t chars) {
  while (pos < limit && chars > 0) {
    ++pos;
    while (pos < limit && is_continuation(text[pos])) ++pos;
    --chars;
  }
  return pos;
}

}  // namespace

std::vector<ReferenceSpan> reference_spans(std::string_view text, const RawReferences& refs,
                                           const std::vector<std::string>& folders, const ReferenceTarget& target,
                                           bool utf16) {
  std::vector<std::string> folded;
  folded.reserve(folders.size());
  for (const auto& f : folders) folded.push_back(fold_for(target, f));

  std::vector<ReferenceHit> hits;
  for (const auto& ref : refs)
    if (auto hit = rewrite_reference(text, folded, target, ref)) hits.push_back(std::move(*hit));
  std::stable_sort(hits.begin(), hits.end(), [](const ReferenceHit& a, const ReferenceHit& b) {
    return a.from != b.from ? a.from < b.from : a.to < b.to;
  });
  hits.erase(std::unique(hits.begin(), hits.end(),
                         [](const ReferenceHit& a, const ReferenceHit& b) { return a.from == b.from && a.to == b.to; }),
             hits.end());

  std::vector<ReferenceSpan> spans;
  spans.reserve(hits.size());
  LineCursor lines(text);
  Utf16Cursor units(text);
  for (auto& hit : hits) {
    lines.move_to(hit.from);
    const size_t line_start = lines.start(), line_end = lines.end();
    ReferenceSpan span;
    span.line = lines.line();
    if (!lines.is_long()) {
      span.lineText = text.substr(line_start, line_end - line_start);
      span.lineFrom = utf16_length(text.substr(line_start, hit.from - line_start));
    } else {
      const size_t ws = back_chars(text, hit.from, line_start, LINE_WINDOW_SIDE);
      const size_t we = forward_chars(text, std::min(hit.to, line_end), line_end, LINE_WINDOW_SIDE);
      const bool front = ws > line_start, back = we < line_end;
      span.lineText = (front ? "..." : "") + std::string(text.substr(ws, we - ws)) + (back ? "..." : "");
      span.lineFrom = (front ? 3 : 0) + utf16_length(text.substr(ws, hit.from - ws));
    }
    span.lineTo = span.lineFrom + utf16_length(text.substr(hit.from, hit.to - hit.from));
    span.oldText = text.substr(hit.from, hit.to - hit.from);
    span.newText = std::move(hit.newText);
    span.from = utf16 ? units.at(hit.from) : hit.from;
    span.to = utf16 ? units.at(hit.to) : hit.to;
    spans.push_back(std::move(span));
  }
  return spans;
}

nlohmann::ordered_json reference_span_json(const ReferenceSpan& span) {
  nlohmann::ordered_json j;
  j["line"] = span.line;
  j["from"] = span.from;
  j["to"] = span.to;
  j["oldText"] = span.oldText;
  j["newText"] = span.newText;
  j["lineText"] = span.lineText;
  j["lineFrom"] = span.lineFrom;
  j["lineTo"] = span.lineTo;
  return j;
}

}  // namespace trelvik
