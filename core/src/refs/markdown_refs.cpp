// Code and comments are blanked first, so a link shown as an example is never
// taken for a real one. Blocks are told apart line by line as CommonMark does,
// as far as links need: list items (whose text may be indented), fences,
// indented code, headings, paragraphs and link reference definitions.
#include "refs/markdown_refs.h"

#include <optional>
#include <vector>

#include "refs/markup_refs.h"

namespace trelvik {
namespace {

constexpr size_t NONE = std::string::npos;

bool is_blank_byte(char c) { return c == ' ' || c == '\t' || c == '\r'; }

size_t run_length(std::string_view s, size_t i, size_t end, char c) {
  size_t k = i;
  while (k < end && s[k] == c) ++k;
  return k - i;
}

// A bare destination from `p`: no white space or control bytes, brackets balanced.
size_t bare_destination_end(std::string_view s, size_t p, size_t end) {
  size_t depth = 0, k = p;
  while (k < end) {
    const auto c = static_cast<unsigned char>(s[k]);
    if (c <= 32 || c == 127) break;
    if (c == '\\') {
      k = std::min(k + 2, end);
      continue;
    }
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth == 0) break;
      --depth;
    }
    ++k;
  }
  return k;
}

// A destination after "](", or nothing.
void add_link(std::string_view s, size_t p, RawReferences& out) {
  while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
  if (p >= s.size()) return;
  if (s[p] == '<') {
    const size_t k = s.find_first_of("<>\n", p + 1);
    if (k != NONE && s[k] == '>' && k > p + 1)
      out.push_back({Delimiters(Delimiters::MarkdownAngle), p + 1, k, false, 0});
    return;
  }
  const size_t k = bare_destination_end(s, p, s.size());
  if (k > p) out.push_back({Delimiters(Delimiters::MarkdownBare), p, k, false, 0});
}

class Blanker {
 public:
  // Blanks `copy`, which holds the text.
  Blanker(std::string& copy, RawReferences* definitions) : s_(copy), definitions_(definitions) {}

  void run() {
    for (size_t start = 0; start < s_.size();) {
      const size_t lf = s_.find('\n', start);
      const size_t eol = lf == NONE ? s_.size() : lf;
      start = line(start, eol, lf == NONE ? s_.size() : lf + 1);
    }
  }

 private:
  struct Fence {
    char c;
    size_t run;
    size_t base;  // the column the fence's container starts at
  };

  void blank(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) s_[i] = ' ';
  }

  // Skips spaces and tabs from `pos`, counting columns (a tab to the next multiple of 4).
  std::pair<size_t, size_t> indent(size_t pos, size_t col, size_t eol) const {
    for (; pos < eol; ++pos) {
      if (s_[pos] == ' ') ++col;
      else if (s_[pos] == '\t') col = col / 4 * 4 + 4;
      else break;
    }
    return {pos, col};
  }

  bool rest_blank(size_t from, size_t eol) const {
    for (size_t i = from; i < eol; ++i)
      if (!is_blank_byte(s_[i])) return false;
    return true;
  }

  // The next `c` at or after `from`, kept in `cached` until passed: the
  // places asked about only move forward, and bytes are blanked only at or
  // behind them.
  size_t next_of(size_t& cached, char c, size_t from) const {
    if (cached < from || cached == UNKNOWN) cached = s_.find(c, from);
    return cached;
  }

  // The first "-->" at or after `from`, looked for again only past the last answer.
  size_t comment_close(size_t from) {
    if (!close_known_ || (close_ != NONE && close_ < from)) {
      close_ = s_.find("-->", from);
      close_known_ = true;
    }
    return close_;
  }

  bool is_fence_start(size_t p, size_t eol) const {
    const char c = s_[p];
    if (c != '`' && c != '~') return false;
    const size_t run = run_length(s_, p, eol, c);
    // A backtick fence's words may hold no backtick: "```js```" is a code span.
    return run >= 3 && (c == '~' || s_.find('`', p + run) >= eol);
  }

  bool is_thematic_break(size_t p, size_t eol) const {
    const char c = s_[p];
    if (c != '-' && c != '*' && c != '_') return false;
    size_t n = 0;
    for (size_t i = p; i < eol; ++i) {
      if (s_[i] == c) ++n;
      else if (!is_blank_byte(s_[i])) return false;
    }
    return n >= 3;
  }

  bool is_heading(size_t p, size_t eol) const {
    const size_t n = run_length(s_, p, eol, '#');
    return n >= 1 && n <= 6 && (p + n >= eol || s_[p + n] == ' ' || s_[p + n] == '\t');
  }

  // A list marker at `p` ("-", "*", "+", or 1 to 9 digits and "." or ")"),
  // followed by white space or the line's end: where it ends, else NONE.
  size_t list_marker_end(size_t p, size_t eol, bool* empty, bool* first_number) const {
    size_t k = p;
    const char c = s_[p];
    if (c == '-' || c == '*' || c == '+') {
      k = p + 1;
      *first_number = true;
    } else {
      while (k < eol && k - p < 9 && s_[k] >= '0' && s_[k] <= '9') ++k;
      if (k == p || k >= eol || (s_[k] != '.' && s_[k] != ')')) return NONE;
      *first_number = k - p == 1 && s_[p] == '1';
      ++k;
    }
    if (k < eol && s_[k] != ' ' && s_[k] != '\t') return NONE;
    *empty = rest_blank(k, eol);
    return k;
  }

  bool starts_block(size_t p, size_t eol) const {
    bool empty = false, first = false;
    return is_fence_start(p, eol) || is_thematic_break(p, eol) || is_heading(p, eol) ||
           (list_marker_end(p, eol, &empty, &first) != NONE && !empty);
  }

  // One line; answers where the next one starts.
  size_t line(size_t start, size_t eol, size_t end) {
    if (fence_) {
      const auto [p, col] = indent(start, 0, eol);
      const size_t rel = col - std::min(col, fence_->base);
      if (p < eol && rel < 4 && s_[p] == fence_->c) {
        const size_t run = run_length(s_, p, eol, fence_->c);
        if (run >= fence_->run && rest_blank(p + run, eol)) fence_.reset();
      }
      blank(start, end);
      return end;
    }
    size_t from = start;
    if (in_comment_) {
      const size_t close = comment_close(start);
      if (close == NONE || close >= eol) {
        blank(start, end);
        return end;
      }
      blank(start, close + 3);
      in_comment_ = false;
      from = close + 3;
      if (rest_blank(from, eol)) return end;
      inline_text(from, eol);
      return end;
    }
    const auto [p, col] = indent(start, 0, eol);
    if (p >= eol || rest_blank(p, eol)) {
      paragraph_ = false;
      blank_before_ = true;
      title_may_follow_ = false;
      return end;
    }
    // A line indented less than a list item's text ends the item, unless it
    // carries on that item's paragraph.
    const bool lazy = paragraph_ && !blank_before_;
    if (!lazy || starts_block(p, eol))
      while (!items_.empty() && col < items_.back()) items_.pop_back();
    blank_before_ = false;
    return content(start, p, col, eol, end);
  }

  // The line's content from `p` (at column `col`) inside the open containers.
  size_t content(size_t start, size_t p, size_t col, size_t eol, size_t end) {
    const size_t base = items_.empty() ? 0 : items_.back();
    const size_t rel = col - std::min(col, base);
    if (rel >= 4) {
      if (paragraph_) inline_text(p, eol);  // it carries on the paragraph
      else blank(p, eol);                   // indented code
      title_may_follow_ = false;
      return end;
    }
    const char c = s_[p];
    if (title_may_follow_ && (c == '"' || c == '\'' || c == '(')) {
      title_may_follow_ = false;  // the title of the definition above
      return end;
    }
    title_may_follow_ = false;
    // Most lines are words: a letter starts no block.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      paragraph_ = true;
      inline_text(p, eol);
      return end;
    }
    if (is_fence_start(p, eol)) {
      fence_ = Fence{c, run_length(s_, p, eol, c), base};
      paragraph_ = false;
      blank(start, end);
      return end;
    }
    if (is_thematic_break(p, eol) || (c == '=' && paragraph_ && s_.find_first_not_of('=', p) >= eol)) {
      paragraph_ = false;
      return end;
    }
    if (is_heading(p, eol)) {
      inline_text(p, eol);
      paragraph_ = false;
      return end;
    }
    bool empty = false, first_number = false;
    const size_t marker = list_marker_end(p, eol, &empty, &first_number);
    // Only a list that starts with 1 and has text can break into a paragraph.
    if (marker != NONE && !(paragraph_ && (empty || !first_number))) {
      const size_t marker_col = col + (marker - p);
      const auto [q, q_col] = indent(marker, marker_col, eol);
      // Text indented five columns or more past the marker is code inside the item.
      const size_t item_col = empty || q_col - marker_col > 4 ? marker_col + 1 : q_col;
      items_.push_back(item_col);
      paragraph_ = false;
      if (empty) return end;
      const size_t text_at = q_col - marker_col > 4 ? marker + 1 : q;
      const auto [r, r_col] = indent(text_at, item_col, eol);
      return content(start, r, r_col, eol, end);
    }
    if (c == '[' && !paragraph_) {
      if (const auto next = definition(p, eol, end)) return *next;
    }
    paragraph_ = true;
    inline_text(p, eol);
    return end;
  }

  // A link reference definition "[label]: destination 'title'" from `p`; the
  // destination may stand on the next line. Answers where the next line
  // starts, or none when this is not one.
  std::optional<size_t> definition(size_t p, size_t eol, size_t end) {
    size_t i = p + 1;
    bool words = false;
    while (i < eol && s_[i] != ']') {
      if (s_[i] == '[') return std::nullopt;
      if (!is_blank_byte(s_[i])) words = true;
      i += s_[i] == '\\' ? 2 : 1;
    }
    // A label of "^" and more is a footnote, whose words are text.
    if (i >= eol || !words || i - p - 1 > 999 || s_[p + 1] == '^') return std::nullopt;
    if (i + 1 >= eol || s_[i + 1] != ':') return std::nullopt;
    size_t d = indent(i + 2, 0, eol).first;
    while (d < eol && s_[d] == '\r') ++d;
    if (d >= eol) {
      if (end >= s_.size()) return std::nullopt;
      const size_t next = end;
      const size_t lf = s_.find('\n', next);
      eol = lf == NONE ? s_.size() : lf;
      end = lf == NONE ? s_.size() : lf + 1;
      d = indent(next, 0, eol).first;
      if (rest_blank(d, eol)) return std::nullopt;
    }
    size_t after;
    RawReference ref;
    if (s_[d] == '<') {
      size_t k = d + 1;
      while (k < eol && s_[k] != '>' && s_[k] != '<') k += s_[k] == '\\' ? 2 : 1;
      if (k >= eol || s_[k] != '>' || k == d + 1) return std::nullopt;
      ref = {Delimiters(Delimiters::MarkdownAngle), d + 1, k, false, 0};
      after = k + 1;
    } else {
      const size_t k = bare_destination_end(s_, d, eol);
      if (k == d) return std::nullopt;
      ref = {Delimiters(Delimiters::MarkdownBare), d, k, false, 0};
      after = k;
    }
    size_t m = after;
    while (m < eol && is_blank_byte(s_[m])) ++m;
    const bool titled = m < eol;
    if (titled && (m == after || (s_[m] != '"' && s_[m] != '\'' && s_[m] != '('))) return std::nullopt;
    if (definitions_) definitions_->push_back(std::move(ref));
    paragraph_ = false;
    title_may_follow_ = !titled;
    return end;
  }

  // Code spans (a run of backticks closed by a run of the same length on the
  // same line) and HTML comments, which may run on over later lines.
  void inline_text(size_t i, size_t eol) {
    const size_t first = i;
    while (i < eol) {
      // Only a backtick or "<" starts anything here; the rest is passed over in one go.
      i = std::min(next_of(tick_, '`', i), next_of(lt_, '<', i));
      if (i >= eol) return;
      if (s_[i] == '`') {
        const size_t open = run_length(s_, i, eol, '`');
        size_t k = i + open, close_end = NONE;
        while (k < eol) {
          k = std::min(s_.find('`', k), eol);
          if (k >= eol) break;
          const size_t run = run_length(s_, k, eol, '`');
          if (run == open) {
            close_end = k + run;
            break;
          }
          k += run;
        }
        if (close_end == NONE) {
          i += open;
        } else {
          blank(i, close_end);
          i = close_end;
        }
      } else if (s_[i] == '<' && s_.compare(i, 4, "<!--") == 0) {
        const size_t close = comment_close(i + 4);
        if (close != NONE && close < eol) {
          blank(i, close + 3);
          i = close + 3;
        } else if (close != NONE || i == first) {
          // Closed on a later line, or an HTML block left open to the end.
          blank(i, eol);
          in_comment_ = true;
          return;
        } else {
          i += 4;
        }
      } else {
        ++i;
      }
    }
  }

  std::string& s_;
  RawReferences* definitions_;
  std::vector<size_t> items_;  // the text columns of the open list items
  std::optional<Fence> fence_;
  bool paragraph_ = false;
  bool blank_before_ = true;
  bool title_may_follow_ = false;
  bool in_comment_ = false;
  bool close_known_ = false;
  size_t close_ = NONE;
  static constexpr size_t UNKNOWN = NONE - 1;
  mutable size_t tick_ = UNKNOWN, lt_ = UNKNOWN;  // the next backtick and "<", see next_of
};

}  // namespace

std::string blank_markdown_code(std::string_view text, RawReferences* definitions) {
  std::string copy(text);
  Blanker(copy, definitions).run();
  return copy;
}

void scan_markdown_references(std::string_view text, RawReferences& out) {
  // The blanked copy's room is the thread's own: a big note is not paged in afresh every time.
  thread_local std::string s;
  s.assign(text);
  Blanker(s, &out).run();
  scan_markup_references(s, PAGE_REFERENCE_ATTRIBUTES, true, out);
  for (size_t at = s.find("]("); at != NONE; at = s.find("](", at + 2)) add_link(s, at + 2, out);
}

}  // namespace trelvik
