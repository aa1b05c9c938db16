// Page and style kinds come from the kind table; the other readers by extension.
#include "refs/ref_syntax.h"

#include <string>

#include "kinds/kinds.h"
#include "text/ascii.h"

namespace trelvik {

// The kind table answers first and its answer is final: a known kind that is neither a page nor
// previewed by "swap" gets no reader, even if its extension is listed below. Other names go by
// their extension in lower case, so LOGO.SVG is read as Svg.
std::optional<RefSyntax> ref_syntax_for_name(std::string_view name) {
  if (const FileKind* kind = kind_for_path(name)) {
    if (kind->isPage) return RefSyntax::Page;
    if (kind->previewMode == "swap") return RefSyntax::Css;
    return std::nullopt;
  }
  const auto ext = path_extension(name);
  if (!ext) return std::nullopt;
  std::string e(*ext);
  for (char& c : e) c = ascii_lower(c);
  if (e == "scss") return RefSyntax::Scss;
  if (e == "less") return RefSyntax::Less;
  if (e == "js" || e == "ts" || e == "mjs" || e == "cjs" || e == "jsx" || e == "mts" || e == "cts" || e == "tsx")
    return RefSyntax::Script;
  if (e == "svg") return RefSyntax::Svg;
  if (e == "md" || e == "markdown") return RefSyntax::Markdown;
  return std::nullopt;
}

}  // namespace trelvik
