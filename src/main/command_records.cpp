// Record arguments: each reader checks the shape its owner expects.
#include "main/command_records.h"

#include "main/command_table.h"

namespace trelvik {
namespace {

using json = nlohmann::json;

// Checks only the outer JSON type of record arguments, not their fields: a reader returns nullopt
// to accept a value and otherwise the type_mismatch message with the expected struct name.
std::optional<std::string> object_only(const json& v, const char* name) {
  if (v.is_object()) return std::nullopt;
  return type_mismatch(v, (std::string("struct ") + name).c_str());
}

}  // namespace

// Unlike the readers below, this one also takes an array, so [] passes here while read_write_file
// turns it down.
std::optional<std::string> read_menu_state(const json& v) {
  if (v.is_object() || v.is_array()) return std::nullopt;
  return type_mismatch(v, "struct MenuState");
}
std::optional<std::string> read_write_file(const json& v) { return object_only(v, "WriteFile"); }
std::optional<std::string> read_named_file(const json& v) { return object_only(v, "NamedFile"); }
std::optional<std::string> read_buffer_file(const json& v) { return object_only(v, "BufferFile"); }
std::optional<std::string> read_open_text(const json& v) { return object_only(v, "OpenText"); }
std::optional<std::string> read_rewrite_file(const json& v) { return object_only(v, "RewriteFile"); }
std::optional<std::string> read_written_file(const json& v) { return object_only(v, "WrittenFile"); }

}  // namespace trelvik
