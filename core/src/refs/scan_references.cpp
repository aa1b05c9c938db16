// One reader per syntax collects raw references; matching turns them into spans.
#include "refs/scan_references.h"

#include "refs/markdown_refs.h"
#include "refs/markup_refs.h"
#include "refs/script_refs.h"
#include "refs/style_refs.h"

namespace trelvik {

RawReferences raw_references(std::string_view text, RefSyntax syntax) {
  RawReferences refs;
  switch (syntax) {
    case RefSyntax::Page: scan_markup_references(text, PAGE_REFERENCE_ATTRIBUTES, true, refs); break;
    case RefSyntax::Svg: scan_markup_references(text, SVG_REFERENCE_ATTRIBUTES, false, refs); break;
    case RefSyntax::Css:
    case RefSyntax::Scss:
    case RefSyntax::Less: scan_style_references(text, 0, syntax, "", true, refs); break;
    case RefSyntax::Script: scan_script_references(text, refs); break;
    case RefSyntax::Markdown: scan_markdown_references(text, refs); break;
  }
  return refs;
}

std::vector<ReferenceSpan> scan_references(std::string_view text, RefSyntax syntax,
                                           const std::vector<std::string>& folders, const ReferenceTarget& target,
                                           bool utf16) {
  return reference_spans(text, raw_references(text, syntax), folders, target, utf16);
}

}  // namespace trelvik
