// Which tags of a page link a style sheet: the one rule that linking a style file and the reference scan share.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "project/tag_scanner.h"

namespace trelvik {

// From `cursor` on, the href of the next start tag <link> whose first rel holds
// the word "stylesheet" (any ASCII case) and that has an href; the cursor ends
// just past that tag. None once the tags run out. Use:
//   size_t at = 0; while (auto href = next_stylesheet_href(tags, at)) ...
std::optional<std::string_view> next_stylesheet_href(const std::vector<HtmlTag>& tags, size_t& cursor);

}  // namespace trelvik
