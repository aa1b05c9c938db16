// Which reader a file's text is scanned with for references, chosen by its name alone.
#pragma once

#include <optional>
#include <string_view>

namespace trelvik {

enum class RefSyntax { Page, Css, Scss, Less, Script, Svg, Markdown };

// None for a file that is not scanned (no extension, or one no reader knows).
std::optional<RefSyntax> ref_syntax_for_name(std::string_view name);

}  // namespace trelvik
