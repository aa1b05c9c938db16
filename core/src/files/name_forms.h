// Whether two file names are the same name: Unicode NFC, then full lower-casing.
#pragma once

#include <string>
#include <string_view>

namespace trelvik {

// Canonical decomposition then composition; a name that is not UTF-8 comes back unchanged.
std::string nfc_name(std::string_view name);

// Lower-cased by the full default mapping (İ to i + dot above, final sigma),
// equal to JavaScript's toLowerCase(); a text that is not UTF-8 comes back unchanged.
std::string full_lower_case(std::string_view text);

// full_lower_case of nfc_name.
std::string folded_name(std::string_view name);

bool names_equal_nfc(std::string_view a, std::string_view b);

}  // namespace trelvik
