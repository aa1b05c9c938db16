// Every place in one text that refers to the target file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "refs/raw_reference.h"
#include "refs/ref_syntax.h"
#include "refs/reference_match.h"
#include "refs/reference_span.h"

namespace trelvik {

// The raw references the syntax's reader finds, in the order it finds them.
RawReferences raw_references(std::string_view text, RefSyntax syntax);

// `text`: the whole decoded text (UTF-8); `folders`: the folder names from the
// project root to the file's folder, as written; `utf16`: positions in UTF-16
// units (editor texts) instead of bytes. An empty list: no reference to the target.
std::vector<ReferenceSpan> scan_references(std::string_view text, RefSyntax syntax,
                                           const std::vector<std::string>& folders, const ReferenceTarget& target,
                                           bool utf16);

}  // namespace trelvik
