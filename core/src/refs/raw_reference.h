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

}  // namespace trelvik
