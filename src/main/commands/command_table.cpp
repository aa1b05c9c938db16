// The command table and the argument rules every command shares.
#include "main/commands/command_table.h"

#include <cmath>

#include "main/commands/command_records.h"

namespace trelvik {
namespace {

using json = nlohmann::json;
using K = ArgKind;

// Each row names the file that holds its body.
const std::vector<CommandRow>& build_table() {
  // Built on the first call and kept until the program ends, so references to it and row pointers
  // from find_command stay valid. A row's name is what the page must send, and the order of its
  // arguments decides which error is reported first. A Record, RecordList or OptRecordList
  // argument must name its reader here, because check_value calls that pointer without testing it.
  static const std::vector<CommandRow> table = {
      // commands_shell.cpp, prefs_commands.cpp, menu_commands.cpp, commands_window_gtk.cpp,
      // close_gtk.cpp, desktop_gtk.cpp, error_log.cpp
      {"get_launch_flags", Runs::Task, {}},
      {"get_prefs", Runs::Task, {}},
      {"set_prefs", Runs::Task, {{"patch", K::Json}}},
      {"set_menu_state", Runs::Task, {{"menuState", K::Record, read_menu_state}}},
      {"show_window", Runs::Task, {}},
      {"take_open_requests", Runs::AtOnce, {}},
      {"close_ack", Runs::Task, {}},
      {"quit_now", Runs::Task, {}},
      {"log_error", Runs::Task, {{"text", K::String}}},
      {"copy_text", Runs::Task, {{"text", K::String}}},
      {"open_external", Runs::Task, {{"url", K::String}}},
      {"show_folder", Runs::Task, {{"path", K::String}}},
      {"open_in_safari", Runs::Task, {{"path", K::String}}},
      // commands_kinds.cpp
      {"get_app_config", Runs::Task, {}},
      // commands_content.cpp
      {"samples", Runs::Task, {}},
      {"open_sample", Runs::Task, {{"id", K::String}}},
      {"open_practice", Runs::Task, {{"topicId", K::String}}},
      {"help_index", Runs::Task, {}},
      {"help_topic", Runs::Task, {{"id", K::String}}},
      {"new_project", Runs::Task, {{"style", K::String}}},
      {"new_file", Runs::Task, {{"kind", K::String}, {"stem", K::String}, {"css", K::OptString}}},
      // commands_files.cpp, commands_stamp.cpp; scan_folder and plan_open in commands_folders.cpp,
      // the pick panels in commands_pick_gtk.cpp, the saves in commands_projects.cpp
      {"pick_files", Runs::Task, {}},
      {"pick_folder", Runs::Task, {{"start", K::OptString}}},
      {"scan_folder", Runs::Task, {{"picked", K::String}}},
      {"read_files", Runs::Task, {{"paths", K::StringList}, {"stamps", K::OptRecordList, read_stamp_ask}}},
      {"write_files",
       Runs::Task,
       {{"files", K::RecordList, read_write_file}, {"stamps", K::OptRecordList, read_stamp_ask}}},
      {"folder_stamp", Runs::Task, {{"folder", K::String}, {"files", K::OptStringList}}},
      {"save_project",
       Runs::Task,
       {{"parent", K::String}, {"name", K::String}, {"files", K::RecordList, read_named_file}}},
      {"save_copy",
       Runs::Task,
       {{"folder", K::String},
        {"parent", K::String},
        {"name", K::String},
        {"files", K::RecordList, read_named_file}}},
      {"plan_open", Runs::Task, {{"paths", K::StringList}}},
      // commands_names.cpp, commands_links.cpp
      {"clean_file_name", Runs::Task, {{"raw", K::String}, {"seq", K::UInt}}},
      {"clean_project_name", Runs::Task, {{"raw", K::String}, {"seq", K::UInt}}},
      {"file_name_free",
       Runs::Task,
       {{"tabs", K::StringList}, {"folder", K::OptString}, {"file", K::String}, {"except", K::OptString}}},
      {"check_name", Runs::Task, {{"old", K::String}, {"new", K::String}}},
      {"add_link", Runs::Task, {{"html", K::String}, {"cssFile", K::String}}},
      // commands_preview.cpp
      {"set_buffers", Runs::Task, {{"files", K::RecordList, read_buffer_file}}},
      {"drop_buffers", Runs::Task, {{"paths", K::StringList}}},
      {"add_root", Runs::Task, {{"folder", K::String}}},
      {"remove_root", Runs::Task, {{"folder", K::String}}},
      // commands_refs.cpp
      {"pages_using", Runs::Task, {{"path", K::String}}},
      {"find_references",
       Runs::Task,
       {{"root", K::String},
        {"target", K::String},
        {"newName", K::String},
        {"open", K::RecordList, read_open_text},
        {"walk", K::Bool}}},
      {"rename_file", Runs::Task, {{"from", K::String}, {"to", K::String}}},
      {"rewrite_references", Runs::Task, {{"plan", K::RecordList, read_rewrite_file}}},
      {"restore_references",
       Runs::Task,
       {{"files", K::RecordList, read_written_file}, {"check", K::Bool}}},
      {"forget_rewrites", Runs::Task, {}},
      // commands_tests.cpp (window ones in commands_tests_gtk.cpp)
      {"write_log_file", Runs::Task, {{"name", K::String}, {"text", K::String}}},
      {"test_temp_folder", Runs::Task, {{"name", K::String}}},
      {"test_quit", Runs::Task, {}},
      {"test_write_bytes", Runs::Task, {{"path", K::String}, {"bytes", K::Bytes}}},
      {"test_read_bytes", Runs::Task, {{"path", K::String}}},
      {"test_make_tree", Runs::Task, {{"path", K::String}, {"count", K::UInt}, {"ext", K::OptString}}},
      {"test_fs_counts", Runs::Task, {{"reset", K::Bool}}},
      {"test_write_big", Runs::Task, {{"path", K::String}, {"size", K::UInt}}},
      {"test_make_folder", Runs::Task, {{"path", K::String}}},
      {"test_move", Runs::Task, {{"from", K::String}, {"to", K::String}}},
      {"test_list_folder", Runs::Task, {{"path", K::String}}},
      {"test_delete_tree", Runs::Task, {{"path", K::String}}},
      {"test_minimize", Runs::Task, {}},
      {"test_window_state", Runs::Task, {}},
      {"test_set_window_size", Runs::Task, {{"width", K::Number}, {"height", K::Number}}},
      {"test_snapshot", Runs::Task, {{"name", K::String}}},
      {"test_preview_trace", Runs::AtOnce, {}},
      {"test_browser_opened", Runs::AtOnce, {}},
      {"test_queue_open", Runs::AtOnce, {{"paths", K::StringList}}},
  };
  return table;
}

// Stops at the first item that is not a string and describes that item. An empty list passes.
std::optional<std::string> check_string_list(const json& v) {
  if (!v.is_array()) return type_mismatch(v, "a sequence");
  for (const auto& item : v)
    if (!item.is_string()) return type_mismatch(item, "a string");
  return std::nullopt;
}

// `expected` only goes into the message; no upper limit is applied here, so a caller wanting a
// smaller range, as Bytes does, tests it afterwards.
std::optional<std::string> check_uint(const json& v, const char* expected) {
  if (v.is_number_unsigned()) return std::nullopt;
  // Covers a non-negative number that is held as a signed integer. Only negative integers are left
  // for the next line.
  if (v.is_number_integer() && v.get<int64_t>() >= 0) return std::nullopt;
  if (v.is_number_integer()) return "invalid value: integer `" + number_text(v) + "`, expected " + expected;
  // A float that is whole, such as 2.0, is still written with a fraction part.
  return type_mismatch(v, expected);
}

// Expects check_args to have dealt with missing keys and with null for the optional kinds. That is
// why an optional kind can share the case of its plain one: a null that got this far would be
// refused as a wrong type.
std::optional<std::string> check_value(const ArgSpec& spec, const json& v) {
  switch (spec.kind) {
    case K::String:
    case K::OptString:
      return v.is_string() ? std::nullopt : std::optional(type_mismatch(v, "a string"));
    case K::StringList:
    case K::OptStringList:
      return check_string_list(v);
    case K::Bool:
      return v.is_boolean() ? std::nullopt : std::optional(type_mismatch(v, "a boolean"));
    case K::UInt:
      return check_uint(v, "u64");
    // Takes whole numbers and fractions alike, so a width of 800 or 800.5 passes, where UInt would
    // refuse the second.
    case K::Number:
      return v.is_number() ? std::nullopt : std::optional(type_mismatch(v, "f64"));
    case K::Bytes: {
      if (!v.is_array()) return type_mismatch(v, "a sequence");
      for (const auto& item : v) {
        if (auto bad = check_uint(item, "u8")) return bad;
        // check_uint has just shown that the item is not negative, so reading it as unsigned keeps
        // its value. 255 passes and 256 is refused.
        if (item.get<uint64_t>() > 255)
          return "invalid value: integer `" + number_text(item) + "`, expected u8";
      }
      return std::nullopt;
    }
    // Whatever value was sent is accepted, and its shape is left to the command's body. The key
    // itself must still be there.
    case K::Json:
      return std::nullopt;
    case K::Record:
      // The reader's text comes back as it is; check_args puts the argument and command names in
      // front.
      return spec.record(v);
    case K::RecordList:
    case K::OptRecordList: {
      if (!v.is_array()) return type_mismatch(v, "a sequence");
      // The first record that does not fit ends the check, and its message does not say which
      // position it had. An empty list passes.
      for (const auto& item : v)
        if (auto bad = spec.record(item)) return bad;
      return std::nullopt;
    }
  }
  // Every ArgKind has returned by now; this only gives the function an answer for a value outside
  // the enum.
  return std::nullopt;
}

// Json is in this list but not in may_be_missing. So set_prefs accepts {"patch": null} but refuses
// {}, while pick_folder accepts both {"start": null} and {}.
bool null_means_absent(ArgKind kind) {
  return kind == K::OptString || kind == K::OptStringList || kind == K::OptRecordList || kind == K::Json;
}

// Add a new optional kind both here and in null_means_absent if a missing key and a null are to
// mean the same.
bool may_be_missing(ArgKind kind) {
  return kind == K::OptString || kind == K::OptStringList || kind == K::OptRecordList;
}

}  // namespace

const std::vector<CommandRow>& command_table() { return build_table(); }

// Walks the rows from the top and compares whole names. The pointer leads into the shared table,
// so the caller must not free it; an unknown name gives nullptr.
const CommandRow* find_command(std::string_view name) {
  for (const auto& row : command_table())
    if (name == row.name) return &row;
  return nullptr;
}

// Answers nothing when the arguments fit. For help_topic with {} the text is "invalid args `id`
// for command `help_topic`: command help_topic missing required key id". Keys that the row does
// not list are not looked at.
std::optional<std::string> check_args(const CommandRow& row, const json& args) {
  // Static so that `obj` can refer to it without copying the arguments. With a list sent as
  // arguments, help_index still passes, while help_topic reports its missing id.
  static const json empty = json::object();
  const json& obj = args.is_object() ? args : empty;
  const std::string command = row.name;
  for (const auto& spec : row.args) {
    const std::string key = spec.key;
    const auto it = obj.find(key);
    const std::string head = "invalid args `" + key + "` for command `" + command + "`: ";
    if (it == obj.end()) {
      if (may_be_missing(spec.kind)) continue;
      return head + "command " + command + " missing required key " + key;
    }
    // Has to come before check_value, which would refuse null for the optional kinds. For the
    // other kinds null goes on and fails there as a wrong type.
    if (it->is_null() && null_means_absent(spec.kind)) continue;
    // JSON text has no binary values, so this concerns arguments built in another way. Without it
    // a Json argument would let one through.
    if (it->is_binary())
      return head + "command " + command + " expected a value for key " + key +
             " but the IPC call used a bytes payload";
    if (auto bad = check_value(spec, *it)) return head + *bad;
  }
  return std::nullopt;
}

}  // namespace trelvik
