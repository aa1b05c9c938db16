// The folders the preview may serve from, and the check every path must pass.
#pragma once

#include <optional>
#include <string>

#include "preview/preview_store.h"

namespace trelvik {

// Adds or removes the folder in its canonical form (the text as given when it
// cannot be resolved).
void add_root(PreviewStore& store, const std::string& folder);
void remove_root(PreviewStore& store, const std::string& folder);

// True when the path names an existing place that is a root or lies inside one,
// judged after links, "." and ".." are resolved.
bool is_in_preview_roots(const PreviewStore& store, const std::string& path);

// The resolved path when it passes is_in_preview_roots: read that path, not
// the given one, so what is read is what was checked.
std::optional<std::string> resolve_in_preview_roots(const PreviewStore& store, const std::string& path);

}  // namespace trelvik
