// The replies of the content commands, built by copying out of the stores.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/content_records.h"

namespace trelvik {

// Our records list their keys in declaration order; objects copied from the help
// store keep its ascending byte order.
nlohmann::ordered_json sample_summary(const Sample& sample);
nlohmann::ordered_json content_project(std::string_view id, std::string_view name,
                                       const std::vector<ContentFile>& files);

// First match, exact bytes; null when there is none.
nlohmann::ordered_json open_sample_reply(const std::vector<Sample>& samples, std::string_view id);
nlohmann::ordered_json new_project_reply(const Starters& starters, std::string_view style);
nlohmann::ordered_json new_file_reply(const Starters& starters, std::string_view kind, std::string_view stem,
                                      const std::optional<std::string>& css);

// The first topic that is an object whose "id" is that string, or nullptr.
const nlohmann::json* find_help_topic(const nlohmann::json& help, std::string_view id);

nlohmann::ordered_json help_index_reply(const nlohmann::json& help);
nlohmann::ordered_json help_topic_reply(const nlohmann::json& help, std::string_view id);
nlohmann::ordered_json open_practice_reply(const nlohmann::json& help, std::string_view topic_id);

}  // namespace trelvik
