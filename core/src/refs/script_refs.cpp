// A token pass that knows strings, templates, comments and regular
// expressions well enough that a quote inside one never starts a string,
// then a few fixed token patterns.
#include "refs/script_refs.h"

#include <array>
#include <vector>

#include "text/ascii.h"

namespace trelvik {
namespace {

enum class Tok : uint8_t { Ident, Punct, String, Other };

struct Token {
  Tok kind;
  char ch;  // the punctuator, or the string's quote
  size_t start, end;  // the identifier, or the string's content
};

bool is_ident_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '_' ||
         c >= 128;
}

bool regex_after_punct(char c) { return std::string_view("(,=:[!&|?{};+-*%<>~^").find(c) != std::string_view::npos; }

bool regex_after_word(std::string_view w) {
  static constexpr std::array<std::string_view, 14> words = {"return", "typeof", "case",   "do",    "else",
                                                             "in",     "of",     "new",    "delete", "void",
                                                             "throw",  "instanceof", "yield", "await"};
  for (const auto k : words)
    if (w == k) return true;
  return false;
}

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view s) : s_(s) {}

  // Calls flush(false) whenever `tokens` is full and flush(true) at the end;
  // flush drops the tokens it no longer needs.
  template <class Flush>
  void run(std::vector<Token>& tokens, size_t full, Flush flush) {
    size_t i = 0;
    const size_t n = s_.size();
    while (i < n) {
      const char c = s_[i];
      if (is_html_space(c)) {
        ++i;
      } else if (c == '/' && i + 1 < n && s_[i + 1] == '/') {
        const size_t lf = s_.find('\n', i + 2);
        i = lf == std::string_view::npos ? n : lf;
      } else if (c == '/' && i + 1 < n && s_[i + 1] == '*') {
        const size_t close = s_.find("*/", i + 2);
        i = close == std::string_view::npos ? n : close + 2;
      } else if (c == '"' || c == '\'') {
        i = quoted(i, tokens);
      } else if (c == '`') {
        i = templated(i, tokens);
      } else if (c == '/' && regex_allowed(tokens)) {
        i = regex(i);
        tokens.push_back({Tok::Other, 0, i, i});
      } else if (is_ident_byte(static_cast<unsigned char>(c))) {
        const size_t start = i;
        while (i < n && is_ident_byte(static_cast<unsigned char>(s_[i]))) ++i;
        tokens.push_back({Tok::Ident, 0, start, i});
      } else {
        tokens.push_back({Tok::Punct, c, i, i + 1});
        ++i;
      }
      if (tokens.size() >= full) flush(false);
    }
    flush(true);
  }

 private:
  size_t quoted(size_t open, std::vector<Token>& tokens) {
    const char q = s_[open];
    bool escaped = false;
    size_t i = open + 1;
    for (; i < s_.size(); ++i) {
      const char c = s_[i];
      if (c == '\\') {
        escaped = true;
        ++i;
      } else if (c == '\n') {
        tokens.push_back({Tok::Other, 0, open, i});
        return i;
      } else if (c == q) {
        tokens.push_back({escaped ? Tok::Other : Tok::String, q, open + 1, i});
        return i + 1;
      }
    }
    tokens.push_back({Tok::Other, 0, open, s_.size()});
    return s_.size();
  }

  size_t templated(size_t open, std::vector<Token>& tokens) {
    bool marked = false;
    for (size_t i = open + 1; i < s_.size(); ++i) {
      const char c = s_[i];
      if (c == '\\') {
        marked = true;
        ++i;
      } else if (c == '$' && i + 1 < s_.size() && s_[i + 1] == '{') {
        marked = true;
      } else if (c == '`') {
        tokens.push_back({marked ? Tok::Other : Tok::String, '`', open + 1, i});
        return i + 1;
      }
    }
    tokens.push_back({Tok::Other, 0, open, s_.size()});
    return s_.size();
  }

  bool regex_allowed(const std::vector<Token>& tokens) const {
    if (tokens.empty()) return true;
    const Token& t = tokens.back();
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
    while (i < s_.size() && is_ident_byte(static_cast<unsigned char>(s_[i]))) ++i;
    return i;
  }

  std::string_view s_;
};

struct Matcher {
  std::string_view s;
  const std::vector<Token>& t;

  bool ident(size_t k, std::string_view word) const {
    return k < t.size() && t[k].kind == Tok::Ident && s.substr(t[k].start, t[k].end - t[k].start) == word;
  }
  bool punct(size_t k, char c) const { return k < t.size() && t[k].kind == Tok::Punct && t[k].ch == c; }
  bool string(size_t k) const { return k < t.size() && t[k].kind == Tok::String; }

  void add(const Token& str, bool module, RawReferences& out) const {
    out.push_back({Delimiters(Delimiters::quote(str.ch)), str.start, str.end, module, 0});
  }

  // Patterns starting at tokens [from, to); they may look at later tokens.
  void run(size_t from, size_t to, RawReferences& out) const {
    for (size_t k = from; k < to; ++k) {
      if (t[k].kind != Tok::Ident) continue;
      if (k > 0 && punct(k - 1, '.')) continue;  // obj.require( ) is someone else's function
      if ((ident(k, "from") || ident(k, "import")) && string(k + 1)) {
        add(t[k + 1], true, out);
      } else if ((ident(k, "import") || ident(k, "require")) && punct(k + 1, '(') && string(k + 2) &&
                 (punct(k + 3, ',') || punct(k + 3, ')'))) {
        add(t[k + 2], true, out);
      } else if (ident(k, "new") && ident(k + 1, "URL") && punct(k + 2, '(') && string(k + 3) &&
                 punct(k + 4, ',') && ident(k + 5, "import") && punct(k + 6, '.') && ident(k + 7, "meta") &&
                 punct(k + 8, '.') && ident(k + 9, "url")) {
        add(t[k + 3], false, out);
      }
    }
  }
};

}  // namespace

void scan_script_references(std::string_view text, RawReferences& out) {
  // Tokens are matched in chunks, so a large script never holds all its tokens at once.
  constexpr size_t CHUNK = 4096;
  constexpr size_t LOOKAHEAD = 10;  // the longest pattern's tokens after its first
  std::vector<Token> tokens;
  tokens.reserve(CHUNK + LOOKAHEAD);
  size_t first = 0;  // tokens before it were matched already; the one just before is kept for "."
  Tokenizer(text).run(tokens, CHUNK + LOOKAHEAD, [&](bool final) {
    const size_t end = final ? tokens.size() : tokens.size() - LOOKAHEAD;
    Matcher{text, tokens}.run(first, end, out);
    if (final || end == 0) return;
    tokens.erase(tokens.begin(), tokens.begin() + static_cast<long>(end - 1));
    first = 1;
  });
}

}  // namespace trelvik
