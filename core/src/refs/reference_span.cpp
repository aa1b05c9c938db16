// Hits are sorted, so line numbers and UTF-16 positions come from cursors that
// only walk forward: one pass over the text however many hits it has.
#include "refs/reference_span.h"

#include <algorithm>
#include <unordered_map>

#include "text/utf8.h"

namespace trelvik {
namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Most text is ASCII, whose bytes are characters and UTF-16 units alike.
bool more_chars_than(std::string_view s, size_t limit) {
  size_t n = ascii_prefix_length(s.substr(0, limit + 1));
  for (size_t i = n; i < s.size() && n <= limit; ++i) n += !is_continuation(s[i]);
  return n > limit;
}

uint64_t utf16_length(std::string_view s) {
  const size_t ascii = ascii_prefix_length(s);
  uint64_t n = ascii;
  for (const char c : s.substr(ascii)) {
    const auto b = static_cast<unsigned char>(c);
    if (!is_continuation(c)) n += b >= 0xF0 ? 2 : 1;
  }
  return n;
}

// The first CR or LF at or after a position, which only moves forward: each
// byte is looked for with memchr, and the next of each is kept until passed,
// so a text without CR looks for one once.
class LineBreaks {
 public:
  explicit LineBreaks(std::string_view text) : text_(text), lf_(text.find('\n')), cr_(text.find('\r')) {}
  size_t next(size_t from) {
    if (lf_ < from) lf_ = text_.find('\n', from);
    if (cr_ < from) cr_ = text_.find('\r', from);
    return std::min(lf_, cr_);
  }

 private:
  std::string_view text_;
  size_t lf_, cr_;  // the next of each, npos once there is none
};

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
  explicit LineCursor(std::string_view text) : text_(text), breaks_(text), next_(breaks_.next(0)) {}

  void move_to(size_t pos) {
    for (;;) {
      // The next line break is looked for once, so a long line is not searched again per place.
      if (next_ < scanned_) next_ = breaks_.next(scanned_);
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
      long_ = end_ - start_ > LINE_WINDOW_LIMIT &&
              more_chars_than(text_.substr(start_, end_ - start_), LINE_WINDOW_LIMIT);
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
  LineBreaks breaks_;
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
  if (pos - limit >= chars && ascii_prefix_length(text.substr(pos - chars, chars)) == chars) return pos - chars;
  while (pos > limit && chars > 0) {
    --pos;
    while (pos > limit && is_continuation(text[pos])) --pos;
    --chars;
  }
  return pos;
}

size_t forward_chars(std::string_view text, size_t pos, size_t limit, size_t chars) {
  if (limit - pos >= chars && ascii_prefix_length(text.substr(pos, chars)) == chars &&
      (pos + chars >= text.size() || !is_continuation(text[pos + chars])))
    return pos + chars;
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

  // A new name is written the same way wherever it stands the same way:
  // each form is made once and copied to its places.
  struct Form {
    const RawReference* ref;
    NameMatch match;
    std::string text;
  };
  std::vector<Form> forms;
  const auto form_of = [&](const RawReference& ref, const NameMatch& m) {
    for (size_t i = 0; i < forms.size(); ++i) {
      const Form& f = forms[i];
      if (f.ref->delimiters == ref.delimiters && f.ref->escapes == ref.escapes && f.match.ending == m.ending &&
          f.match.wasEncoded == m.wasEncoded && f.match.lowerHex == m.lowerHex && f.match.underscore == m.underscore)
        return i;
    }
    forms.push_back(
        {&ref, m, escape_for_markup(encode_url_path(target.newName, m, ref.delimiters.text()), ref.escapes)});
    return forms.size() - 1;
  };
  struct Hit {
    size_t from, to, form;
  };
  std::vector<Hit> hits;
  hits.reserve(refs.size());
  // A page names the same file the same way many times: each way of writing
  // a reference, where it stands the same way, is matched once. The answer
  // holds the changing bytes' offsets within the reference and their form.
  struct Written {
    std::string_view text;
    uint32_t standing;  // delimiters, escapes, import style and module
    bool operator==(const Written&) const = default;
  };
  struct WrittenHash {
    size_t operator()(const Written& w) const {
      return std::hash<std::string_view>()(w.text) ^ (w.standing * 0x9E3779B97F4A7C15ull);
    }
  };
  struct Known {
    bool hit;
    size_t from, to, form;
  };
  std::unordered_map<Written, Known, WrittenHash> known;
  for (const auto& ref : refs) {
    if (ref.end > text.size() || ref.start > ref.end) continue;
    const uint32_t standing = uint32_t{ref.delimiters.own()} | uint32_t{ref.delimiters.extra()} << 8 |
                              uint32_t{ref.escapes} << 16 | uint32_t{ref.importStyle} << 24 |
                              uint32_t{ref.module} << 31;
    const Written written{text.substr(ref.start, ref.end - ref.start), standing};
    const auto [at, fresh] = known.try_emplace(written, Known{false, 0, 0, 0});
    Known& k = at->second;
    if (fresh) {
      if (const auto m = match_reference(text, folded, target, ref, &folders))
        k = {true, m->from - ref.start, m->to - ref.start, form_of(ref, m->match)};
    }
    if (k.hit) hits.push_back({ref.start + k.from, ref.start + k.to, k.form});
  }
  const auto before = [](const Hit& a, const Hit& b) { return a.from != b.from ? a.from < b.from : a.to < b.to; };
  // Each reader finds its places in text order, so the list is a few sorted
  // runs (a Markdown text's definitions, its HTML, its links): merged, not sorted.
  std::vector<size_t> runs = {0};
  for (size_t i = 1; i < hits.size() && runs.size() <= 8; ++i)
    if (before(hits[i], hits[i - 1])) runs.push_back(i);
  if (runs.size() > 8) {
    std::stable_sort(hits.begin(), hits.end(), before);
  } else {
    for (size_t r = 1; r < runs.size(); ++r)
      std::inplace_merge(hits.begin(), hits.begin() + static_cast<long>(runs[r]),
                         r + 1 < runs.size() ? hits.begin() + static_cast<long>(runs[r + 1]) : hits.end(), before);
  }
  hits.erase(std::unique(hits.begin(), hits.end(),
                         [](const Hit& a, const Hit& b) { return a.from == b.from && a.to == b.to; }),
             hits.end());

  std::vector<ReferenceSpan> spans;
  spans.reserve(hits.size());
  LineCursor lines(text);
  Utf16Cursor units(text);
  for (const auto& hit : hits) {
    lines.move_to(hit.from);
    const size_t line_start = lines.start(), line_end = lines.end();
    // Strings are built by their constructors: assigning into empty ones costs far more.
    std::string line_text;
    uint64_t line_from;
    if (!lines.is_long()) {
      line_text = std::string(text.data() + line_start, line_end - line_start);
      line_from = utf16_length(text.substr(line_start, hit.from - line_start));
    } else {
      const size_t ws = back_chars(text, hit.from, line_start, LINE_WINDOW_SIDE);
      const size_t we = forward_chars(text, std::min(hit.to, line_end), line_end, LINE_WINDOW_SIDE);
      const bool front = ws > line_start, back = we < line_end;
      line_text.reserve(we - ws + 6);
      if (front) line_text += "...";
      line_text.append(text.data() + ws, we - ws);
      if (back) line_text += "...";
      line_from = (front ? 3 : 0) + utf16_length(text.substr(ws, hit.from - ws));
    }
    const uint64_t line_to = line_from + utf16_length(text.substr(hit.from, hit.to - hit.from));
    const uint64_t from = utf16 ? units.at(hit.from) : hit.from;
    const uint64_t to = utf16 ? units.at(hit.to) : hit.to;
    spans.push_back(ReferenceSpan{lines.line(), from, to, std::string(text.data() + hit.from, hit.to - hit.from),
                                  forms[hit.form].text, std::move(line_text), line_from, line_to});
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
