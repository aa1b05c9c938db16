// One piece of text written as a reference to another file, before it is resolved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trelvik {

struct RawReference {
  std::string delimiters;  // what would end the reference where it stands; a new name escapes these
  size_t start = 0;        // byte offsets of the reference text, quotes excluded
  size_t end = 0;
  bool module = false;      // a script specifier: counts only as "./", "../" or "/"
  uint8_t importStyle = 0;  // 0 exact name, 1 SCSS import (partials, implied endings), 2 Less import
  uint8_t escapes = 0;      // ref_escapes: how the text is written, read before it is matched
};

// How a reference's text is written where it stands. It is read that way
// before it is matched, and a new name is written so that it reads back.
namespace ref_escapes {
inline constexpr uint8_t HTML = 1;  // an HTML attribute value: character references; "&" is written "&amp;"
inline constexpr uint8_t XML = 2;   // an XML attribute value: its references; "&" and "<" written as references
inline constexpr uint8_t CSS = 4;   // style text: backslash escapes
}  // namespace ref_escapes

using RawReferences = std::vector<RawReference>;

// The sets of bytes that end a reference, by where it stands.
namespace ref_delimiters {
inline constexpr std::string_view UNQUOTED_ATTRIBUTE = " \t\n\r\f\"'=<>`";
inline constexpr std::string_view SRCSET_EXTRA = " \t\n\r\f,";
inline constexpr std::string_view UNQUOTED_URL = " \t\n\r\f()'\"\\";
inline constexpr std::string_view MARKDOWN_ANGLE = "<>\n";
inline constexpr std::string_view MARKDOWN_BARE = " \t\n\r()<>";
}  // namespace ref_delimiters

}  // namespace trelvik
