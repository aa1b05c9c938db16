// One piece of text written as a reference to another file, before it is resolved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace trelvik {

// What would end a reference where it stands: a set of its own (its quote,
// or the bytes that end an unquoted value), followed by the set of what holds
// it (a srcset address's attribute, a style attribute's quote). Writing a
// new name into the reference percent-encodes these bytes.
class Delimiters {
 public:
  enum Set : uint8_t {
    None,
    DoubleQuote,
    SingleQuote,
    Backtick,
    UnquotedAttribute,
    SrcsetExtra,
    UnquotedUrl,
    MarkdownAngle,
    MarkdownBare,
  };
  constexpr Delimiters(Set own = None, Set extra = None) : own_(own), extra_(extra) {}
  // A quote character's own set.
  static constexpr Set quote(char q) { return q == '"' ? DoubleQuote : q == '\'' ? SingleQuote : Backtick; }

  Set own() const { return own_; }
  Set extra() const { return extra_; }
  std::string text() const { return std::string(bytes(own_)) + std::string(bytes(extra_)); }
  bool operator==(const Delimiters&) const = default;
  friend bool operator==(const Delimiters& d, std::string_view s) { return d.text() == s; }
  friend std::ostream& operator<<(std::ostream& os, const Delimiters& d) { return os << '"' << d.text() << '"'; }

  static std::string_view bytes(Set set);

 private:
  Set own_;
  Set extra_;
};

struct RawReference {
  Delimiters delimiters;  // what would end the reference where it stands; a new name escapes these
  size_t start = 0;       // byte offsets of the reference text, quotes excluded
  size_t end = 0;
  bool module = false;      // a script specifier: counts only as "./", "../" or "/"
  uint8_t importStyle = 0;  // 0 exact name, 1 SCSS import (partials, implied endings), 2 Less import
  uint8_t escapes = 0;      // ref_escapes: how the text is written, read before it is matched
};

using RawReferences = std::vector<RawReference>;

// The sets of bytes that end a reference, by where it stands.
namespace ref_delimiters {
inline constexpr std::string_view UNQUOTED_ATTRIBUTE = " \t\n\r\f\"'=<>`";
inline constexpr std::string_view SRCSET_EXTRA = " \t\n\r\f,";
inline constexpr std::string_view UNQUOTED_URL = " \t\n\r\f()'\"\\";
inline constexpr std::string_view MARKDOWN_ANGLE = "<>\n";
inline constexpr std::string_view MARKDOWN_BARE = " \t\n\r()<>";
}  // namespace ref_delimiters

inline std::string_view Delimiters::bytes(Set set) {
  switch (set) {
    case None: return "";
    case DoubleQuote: return "\"";
    case SingleQuote: return "'";
    case Backtick: return "`";
    case UnquotedAttribute: return ref_delimiters::UNQUOTED_ATTRIBUTE;
    case SrcsetExtra: return ref_delimiters::SRCSET_EXTRA;
    case UnquotedUrl: return ref_delimiters::UNQUOTED_URL;
    case MarkdownAngle: return ref_delimiters::MARKDOWN_ANGLE;
    case MarkdownBare: return ref_delimiters::MARKDOWN_BARE;
  }
  return "";
}

// How a reference's text is written where it stands. It is read that way
// before it is matched, and a new name is written so that it reads back.
namespace ref_escapes {
inline constexpr uint8_t HTML = 1;  // an HTML attribute value: character references; "&" is written "&amp;"
inline constexpr uint8_t XML = 2;   // an XML attribute value: its references; "&" and "<" written as references
inline constexpr uint8_t CSS = 4;   // style text: backslash escapes
}  // namespace ref_escapes

}  // namespace trelvik
