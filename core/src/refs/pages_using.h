// The saved pages in a file's own folder that refer to it, so a script opened alone still previews in its page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace trelvik {

inline constexpr size_t PAGES_SCAN_ENTRIES = 500;
inline constexpr size_t PAGES_READ_MAX = 50;
inline constexpr uint64_t PAGE_READ_LIMIT = 5'242'880;

// index.html (any ASCII case) first, then by the name lower-cased, then byte for byte.
std::tuple<bool, std::string, std::string> page_order_key(std::string_view name);

// The names of the page files among the first PAGES_SCAN_ENTRIES entries of the folder.
std::vector<std::string> list_folder_pages(const std::string& folder);

// The paths of the pages beside `path` that refer to it, in page order. The
// caller has checked that the path lies inside the preview roots. Every
// failure gives fewer or no paths.
std::vector<std::string> pages_using(const std::string& path);

}  // namespace trelvik
