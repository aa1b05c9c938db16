// One pass; a reference that does not parse is kept as written, as a browser keeps it.
#include "text/char_refs.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "text/code_points.h"

namespace trelvik {
namespace {

struct NamedRef {
  std::string_view name;  // with its ";" when the standard writes one
  std::string_view text;
};

constexpr NamedRef HTML_NAMES[] = {
#include "html_entities.inc"
};

constexpr std::string_view XML_NAMES[][2] = {
    {"amp;", "&"}, {"apos;", "'"}, {"gt;", ">"}, {"lt;", "<"}, {"quot;", "\""}};

// The longest name without ";" in the table: "curren", "frac34" and their kind.
constexpr size_t LEGACY_NAME_MAX = 6;

bool is_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int hex_value(char c) { return is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// Where the names of each first letter start in the table, which is sorted by name.
struct FirstLetters {
  uint16_t start[257] = {};
  constexpr FirstLetters() {
    size_t row = 0;
    for (int c = 0; c < 256; ++c) {
      start[c] = static_cast<uint16_t>(row);
      while (row < std::size(HTML_NAMES) && static_cast<unsigned char>(HTML_NAMES[row].name[0]) == c) ++row;
    }
    start[256] = static_cast<uint16_t>(row);
  }
};
constexpr FirstLetters FIRST_LETTERS;

std::optional<std::string_view> html_name(std::string_view name) {
  // The names pages use all the time, before any search.
  if (name == "amp;") return "&";
  if (name == "quot;") return "\"";
  const auto c = static_cast<unsigned char>(name[0]);
  const auto* first = std::begin(HTML_NAMES) + FIRST_LETTERS.start[c];
  const auto* end = std::begin(HTML_NAMES) + FIRST_LETTERS.start[c + 1];
  const auto* at =
      std::lower_bound(first, end, name, [](const NamedRef& row, std::string_view n) { return row.name < n; });
  if (at == end || at->name != name) return std::nullopt;
  return at->text;
}

// The C1 numbers that HTML reads as the windows-1252 characters they were meant to be.
constexpr char32_t WINDOWS_1252[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                       0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

char32_t html_number(uint32_t n) {
  if (n == 0 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF)) return 0xFFFD;
  if (n >= 0x80 && n <= 0x9F) return WINDOWS_1252[n - 0x80];
  return n;
}

bool is_xml_char(uint32_t n) {
  return n == 0x9 || n == 0xA || n == 0xD || (n >= 0x20 && n <= 0xD7FF) || (n >= 0xE000 && n <= 0xFFFD) ||
         (n >= 0x10000 && n <= 0x10FFFF);
}

struct Read {
  std::string text;  // short: a name's characters fit the string's own room
  size_t length;     // written bytes, from the "&"
};

std::optional<Read> number_at(std::string_view s, size_t amp, CharRefSyntax syntax) {
  size_t i = amp + 2;
  const bool hex = i < s.size() && (s[i] == 'x' || s[i] == 'X');
  if (hex) ++i;
  const size_t digits = i;
  uint32_t n = 0;
  for (; i < s.size() && (hex ? is_hex(s[i]) : is_digit(s[i])); ++i)
    n = std::min<uint32_t>(n * (hex ? 16 : 10) + static_cast<uint32_t>(hex_value(s[i])), 0x110000);
  if (i == digits) return std::nullopt;
  const bool closed = i < s.size() && s[i] == ';';
  if (syntax == CharRefSyntax::Xml && (!closed || !is_xml_char(n))) return std::nullopt;
  std::string text;
  append_utf8(text, syntax == CharRefSyntax::Html ? html_number(n) : n);
  return Read{std::move(text), i + (closed ? 1 : 0) - amp};
}

std::optional<Read> name_at(std::string_view s, size_t amp, CharRefSyntax syntax) {
  size_t i = amp + 1;
  while (i < s.size() && is_alnum(s[i])) ++i;
  const std::string_view run = s.substr(amp + 1, i - amp - 1);
  if (run.empty()) return std::nullopt;
  if (i < s.size() && s[i] == ';') {
    const std::string_view closed = s.substr(amp + 1, run.size() + 1);
    if (syntax == CharRefSyntax::Xml) {
      for (const auto& row : XML_NAMES)
        if (row[0] == closed) return Read{std::string(row[1]), closed.size() + 1};
      return std::nullopt;
    }
    if (const auto text = html_name(closed)) return Read{std::string(*text), closed.size() + 1};
  }
  if (syntax == CharRefSyntax::Xml) return std::nullopt;
  // Without ";" only the old names count, the longest that fits, and in an
  // attribute value not when a letter, a digit or "=" follows.
  for (size_t len = std::min(run.size(), LEGACY_NAME_MAX); len >= 2; --len) {
    const auto text = html_name(run.substr(0, len));
    if (!text) continue;
    const size_t after = amp + 1 + len;
    if (after < s.size() && (is_alnum(s[after]) || s[after] == '=')) return std::nullopt;
    return Read{std::string(*text), len + 1};
  }
  return std::nullopt;
}

}  // namespace

MappedText decode_char_refs(std::string_view written, CharRefSyntax syntax) {
  MappedText out;
  decode_char_refs(written, syntax, out);
  return out;
}

void decode_char_refs(std::string_view written, CharRefSyntax syntax, MappedText& out) {
  out.text.clear();
  out.source.clear();
  out.text.reserve(written.size());
  out.source.reserve(written.size() + 1);
  const auto copy = [&](size_t from, size_t to) {
    out.text.append(written.substr(from, to - from));
    for (size_t k = from; k < to; ++k) out.source.push_back(static_cast<uint32_t>(k));
  };
  size_t done = 0;
  for (size_t amp = written.find('&'); amp != std::string_view::npos; amp = written.find('&', amp + 1)) {
    if (amp < done) continue;
    const bool number = amp + 1 < written.size() && written[amp + 1] == '#';
    auto read = number ? number_at(written, amp, syntax) : name_at(written, amp, syntax);
    if (!read) continue;
    copy(done, amp);
    out.text += read->text;
    out.source.insert(out.source.end(), read->text.size(), static_cast<uint32_t>(amp));
    done = amp + read->length;
  }
  copy(done, written.size());
  out.source.push_back(static_cast<uint32_t>(written.size()));
}

}  // namespace trelvik
