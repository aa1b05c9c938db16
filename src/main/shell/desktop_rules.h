// What the desktop services agree to open: checked here, launched by the GTK side.
#pragma once

#include <optional>
#include <string>

#include "preview/preview_store.h"

namespace trelvik {

// Only addresses that begin exactly "https://" or "http://" (case-sensitive, untrimmed).
bool is_web_address(const std::string& url);

// The resolved folder to show, when the path resolves to a folder inside a
// preview root; a file is never handed to its default application.
std::optional<std::string> folder_to_show(const PreviewStore& store, const std::string& path);

// The resolved path of a page to open in a browser, when it lies inside a preview root.
std::optional<std::string> page_to_open(const PreviewStore& store, const std::string& path);

}  // namespace trelvik
