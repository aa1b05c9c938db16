// The references of a script: import and export specifiers, import( ), require( ) and new URL( ).
#pragma once

#include <string_view>

#include "refs/raw_reference.h"

namespace trelvik {

void scan_script_references(std::string_view text, RawReferences& out);

}  // namespace trelvik
