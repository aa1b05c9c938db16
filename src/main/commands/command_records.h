// Readers for the record arguments of commands, one per record type.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace trelvik {

// These checks share the RecordReader signature because the command table stores them as function
// pointers. The exception is read_rewrite_span, which is reached through the spans of
// read_rewrite_file. An empty answer means the value fits; otherwise it holds the mismatch text.
std::optional<std::string> read_menu_state(const nlohmann::json& v);
std::optional<std::string> read_write_file(const nlohmann::json& v);
std::optional<std::string> read_named_file(const nlohmann::json& v);
std::optional<std::string> read_buffer_file(const nlohmann::json& v);
std::optional<std::string> read_open_text(const nlohmann::json& v);
std::optional<std::string> read_rewrite_span(const nlohmann::json& v);
std::optional<std::string> read_rewrite_file(const nlohmann::json& v);
std::optional<std::string> read_written_file(const nlohmann::json& v);
std::optional<std::string> read_stamp_ask(const nlohmann::json& v);

}  // namespace trelvik
