// One reader per syntax collects raw references; matching turns them into spans.
#include "refs/scan_references.h"

#include "refs/markdown_refs.h"
#include "refs/markup_refs.h"
#include "refs/script_refs.h"
#include "refs/style_refs.h"
#include "text/char_refs.h"

namespace trelvik {

RawReferences raw_references(std::string_view text, RefSyntax syntax) {
  RawReferences refs;
  switch (syntax) {
    case RefSyntax::Page: scan_markup_references(text, PAGE_REFERENCE_ATTRIBUTES, true, refs); break;
    case RefSyntax::Svg: scan_markup_references(text, SVG_REFERENCE_ATTRIBUTES, false, refs); break;
    case RefSyntax::Css:
    case RefSyntax::Scss:
    case RefSyntax::Less: scan_style_references(text, 0, syntax, Delimiters::None, true, refs); break;
    case RefSyntax::Script: scan_script_references(text, refs); break;
    case RefSyntax::Markdown: scan_markdown_references(text, refs); break;
  }
  return refs;
}

std::vector<ReferenceSpan> scan_references(std::string_view text, RefSyntax syntax,
                                           const std::vector<std::string>& folders, const ReferenceTarget& target,
                                           bool utf16) {
  if (syntax != RefSyntax::Page) return reference_spans(text, raw_references(text, syntax), folders, target, utf16);
  // A base element moves where the page's relative references start.
  RawReferences refs;
  std::optional<RawReference> base;
  scan_markup_references(text, PAGE_REFERENCE_ATTRIBUTES, true, refs, &base);
  if (!base) return reference_spans(text, refs, folders, target, utf16);
  const std::string_view href = text.substr(base->start, base->end - base->start);
  const auto moved = resolve_base(
      href.find('&') == std::string_view::npos ? std::string(href) : decode_char_refs(href, CharRefSyntax::Html).text,
      folders);
  if (!moved) return {};
  return reference_spans(text, refs, *moved, target, utf16);
}

}  // namespace trelvik
