// The references of HTML and SVG text: file attributes on tags, and for pages also srcset, style attributes and style elements.
#pragma once

#include <span>
#include <string_view>

#include "refs/raw_reference.h"

namespace trelvik {

// The attributes that name a file on a page, and in an SVG file.
inline constexpr std::string_view PAGE_REFERENCE_ATTRIBUTES[] = {"href", "src", "poster", "data", "action", "xlink:href"};
inline constexpr std::string_view SVG_REFERENCE_ATTRIBUTES[] = {"href", "xlink:href"};

// Appends to `out`. `page` turns on srcset values, style attributes and style elements.
void scan_markup_references(std::string_view text, std::span<const std::string_view> attributes, bool page,
                            RawReferences& out);

}  // namespace trelvik
