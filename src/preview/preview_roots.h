// The folders the preview may serve from, and the check every path must pass.
#pragma once

#include <string>

#include "preview/preview_store.h"

namespace trelvik {

void add_root(PreviewStore& store, const std::string& folder);
void remove_root(PreviewStore& store, const std::string& folder);
// True when the path is a root or lies inside one.
bool is_in_preview_roots(const PreviewStore& store, const std::string& path);

}  // namespace trelvik
