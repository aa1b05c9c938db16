// Raw references shown as their texts, so a table of cases reads like the source it scans.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "refs/raw_reference.h"

namespace trelvik_test {

inline std::vector<std::string> texts_of(std::string_view text, const trelvik::RawReferences& refs) {
  std::vector<std::string> out;
  for (const auto& r : refs) out.emplace_back(text.substr(r.start, r.end - r.start));
  return out;
}

using Texts = std::vector<std::string>;

}  // namespace trelvik_test
