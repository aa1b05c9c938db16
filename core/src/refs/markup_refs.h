// The references of HTML and SVG text: file attributes on tags; for pages also srcset, inline scripts and the base element; style attributes and style elements in both.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "refs/raw_reference.h"

namespace trelvik {

// The attributes that name a file on a page, and in an SVG file.
inline constexpr std::string_view PAGE_REFERENCE_ATTRIBUTES[] = {"href", "src",        "poster",    "data",
                                                                 "action", "xlink:href", "formaction"};
inline constexpr std::string_view SVG_REFERENCE_ATTRIBUTES[] = {"href", "xlink:href"};

// Appends to `out`. `page`: an HTML text (srcset values, inline scripts,
// character references as HTML reads them); without it an SVG file, read as
// XML. Style attributes and style elements are read in both. `base`, when
// given, gets the href of a page's first base element that has one.
void scan_markup_references(std::string_view text, std::span<const std::string_view> attributes, bool page,
                            RawReferences& out, std::optional<RawReference>* base = nullptr);

}  // namespace trelvik
