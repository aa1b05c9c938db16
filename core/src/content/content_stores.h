// The builders of the three content stores: the sample list, the starters and the joined help tree.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/built_once.h"
#include "content/content_records.h"

namespace trelvik {

// templates.json is edited beside the application; anything larger is refused unread.
inline constexpr uint64_t MAX_TEMPLATES_BYTES = 8 * 1024 * 1024;

// The built-in samples, then the templates of gallery_dir/templates.json. Problems
// with templates.json only cost the templates: one line each goes to `warn`.
// An empty gallery_dir means no gallery folder was found (or set) at all.
Built<std::vector<Sample>> load_samples(std::string_view samples_doc, const std::string& gallery_dir,
                                         std::ostream& warn);

Built<Starters> load_starters(std::string_view starters_doc);

// help.json with the topics of the other two documents appended in order.
struct HelpDocuments {
  std::string_view help;
  std::string_view design;
  std::string_view effects;
};
Built<nlohmann::json> load_help(const HelpDocuments& docs);

}  // namespace trelvik
