// A token pass that knows strings, templates, comments and regular
// expressions well enough that a quote inside one never starts a string. The
// patterns are matched as their last token arrives, against the few tokens
// before it, so no list of the script's tokens is ever made.
#include "refs/script_refs.h"

#include <array>
#include <cstdint>

namespace trelvik {
namespace {

enum class Tok : uint8_t { None, Ident, Punct, String, Other };

struct Token {
  Tok kind = Tok::None;
  char ch = 0;        // the punctuator, or the string's quote
  size_t start = 0;   // the identifier, or the string's content
  size_t end = 0;
};

enum : uint8_t { SPACE = 1, IDENT = 2, STRING_STOP = 4, TEMPLATE_STOP = 8 };
struct ByteClasses {
  uint8_t of[256] = {};
  constexpr ByteClasses() {
    for (const char c : std::string_view("\t\n\f\r ")) of[static_cast<unsigned char>(c)] |= SPACE;
    for (int c = 0; c < 256; ++c) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '_' ||
          c >= 128)
        of[c] |= IDENT;
    }
    for (const char c : std::string_view("\"'\\\n")) of[static_cast<unsigned char>(c)] |= STRING_STOP;
    for (const char c : std::string_view("`\\$")) of[static_cast<unsigned char>(c)] |= TEMPLATE_STOP;
  }
};
constexpr ByteClasses CLASSES;

bool is(char c, uint8_t what) { return CLASSES.of[static_cast<unsigned char>(c)] & what; }

bool regex_after_punct(char c) { return std::string_view("(,=:[!&|?{};+-*%<>~^").find(c) != std::string_view::npos; }

bool regex_after_word(std::string_view w) {
  static constexpr std::array<std::string_view, 14> words = {"return", "typeof", "case",   "do",    "else",
                                                             "in",     "of",     "new",    "delete", "void",
                                                             "throw",  "instanceof", "yield", "await"};
  for (const auto k : words)
    if (w == k) return true;
  return false;
}

class Reader {
 public:
  Reader(std::string_view s, RawReferences& out) : s_(s), out_(out) {}

  void run() {
    size_t i = 0;
    const size_t n = s_.size();
    while (i < n) {
      const char c = s_[i];
      if (is(c, SPACE)) {
        ++i;
      } else if (c == '/' && i + 1 < n && s_[i + 1] == '/') {
        const size_t lf = s_.find('\n', i + 2);
        i = lf == std::string_view::npos ? n : lf;
      } else if (c == '/' && i + 1 < n && s_[i + 1] == '*') {
        const size_t close = s_.find("*/", i + 2);
        i = close == std::string_view::npos ? n : close + 2;
      } else if (c == '"' || c == '\'') {
        i = quoted(i);
      } else if (c == '`') {
        i = templated(i);
      } else if (c == '/' && regex_allowed()) {
        i = regex(i);
        push({Tok::Other, 0, i, i});
      } else if (is(c, IDENT)) {
        const size_t start = i;
        while (i < n && is(s_[i], IDENT)) ++i;
        push({Tok::Ident, 0, start, i});
      } else {
        push({Tok::Punct, c, i, i + 1});
        ++i;
      }
    }
  }

 private:
  // The k-th token back from the newest (0 is the newest).
  const Token& back(size_t k) const { return ring_[(count_ - 1 - k) & (RING - 1)]; }
  bool ident(size_t k, std::string_view word) const {
    const Token& t = back(k);
    return k < count_ && t.kind == Tok::Ident && s_.substr(t.start, t.end - t.start) == word;
  }
  bool punct(size_t k, char c) const {
    const Token& t = back(k);
    return k < count_ && t.kind == Tok::Punct && t.ch == c;
  }
  bool string(size_t k) const { return k < count_ && back(k).kind == Tok::String; }
  // Whether the pattern whose first token is `k` back stands after a "." (someone else's function).
  bool after_dot(size_t k) const { return punct(k + 1, '.'); }

  void add(const Token& str, bool module) {
    out_.push_back({Delimiters(Delimiters::quote(str.ch)), str.start, str.end, module, 0});
  }

  // The patterns that end with the token just read.
  void push(const Token& t) {
    ring_[count_++ & (RING - 1)] = t;
    if (t.kind == Tok::String) {
      // import x from "a", import "a", export ... from "a"
      if ((ident(1, "from") || ident(1, "import")) && !after_dot(1)) add(t, true);
    } else if (t.kind == Tok::Punct && (t.ch == ',' || t.ch == ')')) {
      // import("a") and require("a", ...)
      if (string(1) && punct(2, '(') && (ident(3, "import") || ident(3, "require")) && !after_dot(3))
        add(back(1), true);
    } else if (t.kind == Tok::Ident && s_.substr(t.start, t.end - t.start) == "url") {
      // new URL("a", import.meta.url)
      if (punct(1, '.') && ident(2, "meta") && punct(3, '.') && ident(4, "import") && punct(5, ',') && string(6) &&
          punct(7, '(') && ident(8, "URL") && ident(9, "new") && !after_dot(9))
        add(back(6), false);
    }
  }

  size_t quoted(size_t open) {
    const char q = s_[open];
    bool escaped = false;
    size_t i = open + 1;
    while (i < s_.size()) {
      while (i < s_.size() && !is(s_[i], STRING_STOP)) ++i;
      if (i >= s_.size()) break;
      const char c = s_[i];
      if (c == '\\') {
        escaped = true;
        i += 2;
      } else if (c == '\n') {
        push({Tok::Other, 0, open, i});
        return i;
      } else if (c == q) {
        push({escaped ? Tok::Other : Tok::String, q, open + 1, i});
        return i + 1;
      } else {
        ++i;
      }
    }
    push({Tok::Other, 0, open, s_.size()});
    return s_.size();
  }

  size_t templated(size_t open) {
    bool marked = false;
    size_t i = open + 1;
    while (i < s_.size()) {
      while (i < s_.size() && !is(s_[i], TEMPLATE_STOP)) ++i;
      if (i >= s_.size()) break;
      const char c = s_[i];
      if (c == '\\') {
        marked = true;
        i += 2;
      } else if (c == '$') {
        if (i + 1 < s_.size() && s_[i + 1] == '{') marked = true;
        ++i;
      } else {
        push({marked ? Tok::Other : Tok::String, '`', open + 1, i});
        return i + 1;
      }
    }
    push({Tok::Other, 0, open, s_.size()});
    return s_.size();
  }

  bool regex_allowed() const {
    if (count_ == 0) return true;
    const Token& t = back(0);
    if (t.kind == Tok::Punct) return regex_after_punct(t.ch);
    if (t.kind == Tok::Ident) return regex_after_word(s_.substr(t.start, t.end - t.start));
    return false;
  }

  // The expression from its opening "/", with its flags; gives the end.
  size_t regex(size_t open) const {
    bool in_class = false;
    size_t i = open + 1;
    while (i < s_.size()) {
      const char c = s_[i];
      if (c == '\\') {
        i += 2;
        continue;
      }
      if (c == '\n') return i;
      ++i;
      if (c == '[') {
        in_class = true;
      } else if (c == ']') {
        in_class = false;
      } else if (c == '/' && !in_class) {
        break;
      }
    }
    if (i > s_.size()) return s_.size();
    while (i < s_.size() && is(s_[i], IDENT)) ++i;
    return i;
  }

  static constexpr size_t RING = 16;  // more than the longest pattern and the "." before it
  std::string_view s_;
  RawReferences& out_;
  std::array<Token, RING> ring_{};
  size_t count_ = 0;
};

}  // namespace

void scan_script_references(std::string_view text, RawReferences& out) { Reader(text, out).run(); }

}  // namespace trelvik
