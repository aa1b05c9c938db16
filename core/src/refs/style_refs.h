// The references of a style text: url( ), and the files that @import, @use and @forward name.
#pragma once

#include <cstddef>
#include <string_view>

#include "refs/raw_reference.h"
#include "refs/ref_syntax.h"

namespace trelvik {

// Appends to `out`. `base` is added to every position (a style text cut out of a
// page reports page positions); `extra` is appended to every delimiter set.
// `syntax` is Css, Scss or Less; Scss and Less also have // line comments.
void scan_style_references(std::string_view text, size_t base, RefSyntax syntax, Delimiters::Set extra,
                           bool at_rules, RawReferences& out);

}  // namespace trelvik
