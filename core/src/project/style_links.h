// Where a link to a style file goes in a page, and which style files beside a page it links.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trelvik {

// A line to insert: `text` goes in front of 0-based line `line` (counted by line feeds).
struct LinkPlace {
  size_t line = 0;
  std::string text;
};

// None when the page links `css_file` already (case and "./" aside); otherwise
// the line above </head>, else above <body>, else below the doctype, else the top.
std::optional<LinkPlace> add_link(std::string_view html, std::string_view css_file);

// Up to five style files in `folder` that the page links by a plain name, in
// document order, spelled as the page writes them; each is looked up on disk.
std::vector<std::string> linked_style_names(std::string_view html, const std::string& folder);

}  // namespace trelvik
