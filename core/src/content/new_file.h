// The first text of a new page or style file, from the starters' file templates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content/content_records.h"

namespace trelvik {

struct StarterText {
  std::string file;
  std::string text;
};

// The stem with hyphens as spaces and its first character upper-cased by the full
// Unicode mapping ("ß" gives "SS"), the same in every process locale.
std::string title_from_stem(std::string_view stem);

// Nothing for an empty stem, a kind that is neither "html" nor "css", or a kind
// without a template. In a page the title and the style file's name are escaped
// for where they stand, so a quote or "<" in a name cannot break the markup.
std::optional<StarterText> new_file_text(const Starters& starters, std::string_view kind, std::string_view stem,
                                         const std::optional<std::string>& css);

}  // namespace trelvik
