// Two passes over a copy: comments blanked to spaces (positions kept), then
// strings, url( ) and at-rules read from what is left.
#include "refs/style_refs.h"

#include <algorithm>
#include <string>

#include "text/ascii.h"

namespace trelvik {
namespace {

constexpr size_t NONE = std::string::npos;

bool is_quote(char c) { return c == '"' || c == '\''; }

bool is_word_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The closing quote of the string opening at `open`, or NONE when a line feed
// or the end comes first; a backslash skips the byte after it.
size_t closing_quote(std::string_view s, size_t open) {
  const char q = s[open];
  for (size_t i = open + 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\') {
      ++i;
    } else if (c == '\n') {
      return NONE;
    } else if (c == q) {
      return i;
    }
  }
  return NONE;
}

// Where the walk goes on after a string opening at `open`.
size_t after_string(std::string_view s, size_t open) {
  const size_t close = closing_quote(s, open);
  return close == NONE ? open + 1 : close + 1;
}

// Whether the "(" at `paren` ends the function name `name` (lower case),
// which is not the end of a longer name such as myurl(.
bool function_at(std::string_view s, size_t paren, std::string_view name) {
  if (paren < name.size()) return false;
  const size_t start = paren - name.size();
  return has_at_ascii_fold(s, start, name) && (start == 0 || !is_word_byte(s[start - 1]));
}

// The letter before "(" tells most function names apart at once.
char letter_before(std::string_view s, size_t paren) { return paren > 0 ? ascii_lower(s[paren - 1]) : 0; }

bool url_at(std::string_view s, size_t paren) { return letter_before(s, paren) == 'l' && function_at(s, paren, "url"); }

// image-set( ), also as -webkit-image-set( ): its strings are addresses.
bool image_set_at(std::string_view s, size_t paren) {
  return letter_before(s, paren) == 't' &&
         (function_at(s, paren, "image-set") || function_at(s, paren, "-webkit-image-set"));
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Past the escape whose backslash is at `i`: up to six hex digits and one
// white space after them, or the one byte after the backslash.
size_t after_escape(std::string_view s, size_t i) {
  size_t k = i + 1;
  if (k >= s.size()) return k;
  if (!is_hex(s[k])) return k + 1;
  for (size_t n = 0; n < 6 && k < s.size() && is_hex(s[k]); ++n) ++k;
  if (k < s.size() && is_html_space(s[k])) k += s[k] == '\r' && k + 1 < s.size() && s[k + 1] == '\n' ? 2 : 1;
  return k;
}

size_t skip_space(std::string_view s, size_t i) {
  while (i < s.size() && is_html_space(s[i])) ++i;
  return i;
}

void blank(std::string& s, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) s[i] = ' ';
}

// Every byte either pass stops at; a pass steps over the ones it has no use for.
struct Stops {
  bool at[256] = {};
  constexpr Stops() {
    for (const char c : std::string_view("\"'(/@")) at[static_cast<unsigned char>(c)] = true;
  }
};
constexpr Stops STOPS;
constexpr size_t SHORT = 256;

// The next of a few bytes at or after a place that only moves forward: each
// byte is looked for with memchr and its place kept until passed, so the text
// between the bytes that matter is never walked byte by byte. Bytes are only
// ever blanked at or behind the place asked about.
class NextOf {
 public:
  NextOf(std::string_view s, std::string_view bytes) : s_(s), bytes_(bytes) {
    if (s.size() < SHORT) return;
    for (size_t k = 0; k < bytes.size(); ++k) next_[k] = s.find(bytes[k]);
  }
  size_t at(size_t from) {
    if (s_.size() < SHORT) {
      // A short text (a style attribute) is walked: its few bytes cost less than the calls.
      while (from < s_.size() && !STOPS.at[static_cast<unsigned char>(s_[from])]) ++from;
      return std::min(from, s_.size());
    }
    size_t best = NONE;
    for (size_t k = 0; k < bytes_.size(); ++k) {
      if (next_[k] < from) next_[k] = s_.find(bytes_[k], from);
      best = std::min(best, next_[k]);
    }
    return std::min(best, s_.size());
  }

 private:
  std::string_view s_;
  std::string_view bytes_;
  size_t next_[4];
};

void blank_comments(std::string& s, bool line_comments) {
  NextOf next(s, "\"'(/");
  size_t i = next.at(0);
  while (i < s.size()) {
    const char c = s[i];
    if (is_quote(c)) {
      i = after_string(s, i);
    } else if (c == '(' && url_at(s, i)) {
      const size_t j = skip_space(s, i + 1);
      if (j >= s.size()) return;
      if (is_quote(s[j])) {
        i = j;
        continue;
      }
      const size_t close = s.find(')', j);
      if (close == NONE) return;
      i = close;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const size_t close = s.find("*/", i + 2);
      const size_t end = close == NONE ? s.size() : close + 2;
      blank(s, i, end);
      i = end;
      continue;
    } else if (c == '/' && line_comments && i + 1 < s.size() && s[i + 1] == '/') {
      const size_t lf = s.find('\n', i);
      const size_t end = lf == NONE ? s.size() : lf;
      blank(s, i, end);
      i = end;
      continue;
    } else {
      ++i;
    }
    i = next.at(i);
  }
}

struct Finder {
  std::string_view s;  // the blanked copy
  size_t base;
  RefSyntax syntax;
  Delimiters::Set extra;
  RawReferences& out;

  void add(size_t start, size_t end, Delimiters::Set own, uint8_t import_style) {
    out.push_back({Delimiters(own, extra), base + start, base + end, false, import_style, ref_escapes::CSS});
  }

  void add_string(size_t open, size_t close) { add(open + 1, close, Delimiters::quote(s[open]), 0); }

  // At the "(" of url( ): answers where the walk goes on, or NONE when it ends.
  size_t url(size_t paren) {
    const size_t j = skip_space(s, paren + 1);
    if (j >= s.size()) return NONE;
    if (is_quote(s[j])) {
      const size_t close = closing_quote(s, j);
      if (close == NONE) return j + 1;
      add_string(j, close);
      return close + 1;
    }
    // An escape such as "\)" or "\74 " is part of the address.
    size_t k = j;
    while (k < s.size() && s[k] != ')' && !is_quote(s[k]) && !is_html_space(s[k]))
      k = s[k] == '\\' ? after_escape(s, k) : k + 1;
    k = std::min(k, s.size());
    if (k > j) add(j, k, Delimiters::UnquotedUrl, 0);
    return k;
  }

  // At the "(" of image-set( ): its own strings are addresses (not those of
  // type( ) inside it), and url( ) in it is read as anywhere.
  size_t image_set(size_t paren) {
    size_t depth = 1, i = paren + 1;
    while (i < s.size()) {
      const char c = s[i];
      if (is_quote(c)) {
        const size_t close = closing_quote(s, i);
        if (close == NONE) return i + 1;
        if (depth == 1) add_string(i, close);
        i = close + 1;
      } else if (c == '(' && url_at(s, i)) {
        i = url(i);
        if (i == NONE) return NONE;
      } else if (c == '(') {
        ++depth;
        ++i;
      } else if (c == ')') {
        if (--depth == 0) return i + 1;
        ++i;
      } else {
        ++i;
      }
    }
    return i;
  }

  size_t at_rule(size_t i) {
    size_t j = i + 1;
    while (j < s.size() && is_word_byte(s[j])) ++j;
    const size_t name_end = j;
    std::string name(s.substr(i + 1, j - i - 1));
    for (char& c : name) c = ascii_lower(c);
    const bool is_import = name == "import";
    if (!is_import && name != "use" && name != "forward") return name_end > i + 1 ? name_end : i + 1;
    uint8_t style = 0;
    if (syntax == RefSyntax::Less && is_import) style = 2;
    if (syntax == RefSyntax::Scss) style = 1;
    j = skip_space(s, j);
    if (syntax == RefSyntax::Less && j < s.size() && s[j] == '(') {
      const size_t close = s.find(')', j);
      j = close == NONE ? s.size() : close + 1;
      j = skip_space(s, j);
    }
    while (j < s.size() && is_quote(s[j])) {
      const size_t close = closing_quote(s, j);
      if (close == NONE) break;
      add(j + 1, close, Delimiters::quote(s[j]), style);
      j = skip_space(s, close + 1);
      if (!is_import || j >= s.size() || s[j] != ',') break;
      j = skip_space(s, j + 1);
    }
    return j;
  }

  void run(bool at_rules) {
    NextOf next(s, at_rules ? "\"'(@" : "\"'(");
    size_t i = next.at(0);
    while (i < s.size()) {
      const char c = s[i];
      if (is_quote(c)) {
        i = after_string(s, i);
      } else if (c == '(' && url_at(s, i)) {
        i = url(i);
        if (i == NONE) return;
      } else if (c == '(' && image_set_at(s, i)) {
        i = image_set(i);
        if (i == NONE) return;
      } else if (c == '@' && at_rules) {
        i = at_rule(i);
      } else {
        ++i;
      }
      i = next.at(i);
    }
  }
};

}  // namespace

void scan_style_references(std::string_view text, size_t base, RefSyntax syntax, Delimiters::Set extra,
                           bool at_rules, RawReferences& out) {
  // Every reference stands after "(" (url( ), image-set( )) or in an at-rule.
  if (text.find('(') == std::string_view::npos && (!at_rules || text.find('@') == std::string_view::npos)) return;
  const bool line_comments = syntax == RefSyntax::Scss || syntax == RefSyntax::Less;
  // A text with no comment to blank is read as it stands.
  if (text.find("/*") == std::string_view::npos && (!line_comments || text.find("//") == std::string_view::npos)) {
    Finder{text, base, syntax, extra, out}.run(at_rules);
    return;
  }
  // The blanked copy's room is the thread's own, used again for every style text.
  thread_local std::string copy;
  copy.assign(text);
  blank_comments(copy, line_comments);
  Finder{copy, base, syntax, extra, out}.run(at_rules);
}

}  // namespace trelvik
