// The script that goes into every page the preview serves from the learner's files.
#pragma once

#include <string_view>

namespace trelvik {

// The body of the nonce-carrying script element put into served pages (generated at build time).
extern const std::string_view PAGE_HELPER_SCRIPT;

}  // namespace trelvik
