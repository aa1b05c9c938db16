// One reader per syntax collects raw references; matching turns them into spans.
#include "refs/scan_references.h"

#include "refs/markdown_refs.h"
#include "refs/markup_refs.h"
#include "refs/script_refs.h"
#include "refs/style_refs.h"
#include "text/char_refs.h"

namespace trelvik {

namespace {

void read_raw(std::string_view text, RefSyntax syntax, RawReferences& refs, std::optional<RawReference>* base) {
  switch (syntax) {
    case RefSyntax::Page: scan_markup_references(text, PAGE_REFERENCE_ATTRIBUTES, true, refs, base); break;
    case RefSyntax::Svg: scan_markup_references(text, SVG_REFERENCE_ATTRIBUTES, false, refs); break;
    case RefSyntax::Css:
    case RefSyntax::Scss:
    case RefSyntax::Less: scan_style_references(text, 0, syntax, Delimiters::None, true, refs); break;
    case RefSyntax::Script: scan_script_references(text, refs); break;
    case RefSyntax::Markdown: scan_markdown_references(text, refs); break;
  }
}

// Room for a big text's references that a thread keeps: growing the list
// anew for every file would page its memory in again and again.
constexpr size_t KEPT_REFERENCES = size_t{1} << 18;

}  // namespace

RawReferences raw_references(std::string_view text, RefSyntax syntax) {
  RawReferences refs;
  read_raw(text, syntax, refs, nullptr);
  return refs;
}

std::vector<ReferenceSpan> scan_references(std::string_view text, RefSyntax syntax,
                                           const std::vector<std::string>& folders, const ReferenceTarget& target,
                                           bool utf16) {
  thread_local RawReferences refs;
  refs.clear();
  std::optional<RawReference> base;
  read_raw(text, syntax, refs, &base);
  std::vector<ReferenceSpan> spans;
  if (!base) {
    spans = reference_spans(text, refs, folders, target, utf16);
  } else {
    // A base element moves where the page's relative references start.
    const std::string_view href = text.substr(base->start, base->end - base->start);
    const auto moved = resolve_base(
        href.find('&') == std::string_view::npos ? std::string(href) : decode_char_refs(href, CharRefSyntax::Html).text,
        folders);
    if (moved) spans = reference_spans(text, refs, *moved, target, utf16);
  }
  if (refs.capacity() > KEPT_REFERENCES) RawReferences().swap(refs);
  return spans;
}

}  // namespace trelvik
