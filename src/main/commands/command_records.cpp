// Record arguments: each reader checks the shape its owner expects.
#include "main/commands/command_records.h"

#include "main/commands/command_table.h"
#include "main/menus/menu_state.h"

namespace trelvik {
namespace {

using json = nlohmann::json;

// Checks record arguments against lists of field rules and answers with the text of the first
// mismatch, or nothing when the record fits. Apart from read_menu_state, the readers hand a record
// name and its rules to read_fields, which settles the object or array form and passes the present
// fields to field_mismatch. Nested records come back round through read_rewrite_span and
// read_on_disk. Values are only looked at, not converted, so a command body still has to take them
// out of the same JSON.
std::optional<std::string> object_only(const json& v, const char* name) {
  if (v.is_object()) return std::nullopt;
  return type_mismatch(v, (std::string("struct ") + name).c_str());
}

// OptString, OptStringList and OnDisk also accept null. Whether a key may be left out is a
// separate matter, set by FieldRule::required, so a String field that is not required may be
// missing but may not be null.
enum class Field { String, Bool, UInt, OptString, OptStringList, SpanList, OnDisk };

// Declared ahead because the calls form a ring: field_mismatch needs read_on_disk, which goes
// through read_fields back to field_mismatch.
std::optional<std::string> read_on_disk(const json& v);

struct FieldRule {
  const char* key;
  Field type;
  bool required;
};

std::optional<std::string> field_mismatch(const json& v, Field type) {
  switch (type) {
    case Field::String:
      if (!v.is_string()) return type_mismatch(v, "a string");
      break;
    case Field::OptString:
      if (!v.is_string() && !v.is_null()) return type_mismatch(v, "a string");
      break;
    case Field::Bool:
      if (!v.is_boolean()) return type_mismatch(v, "a boolean");
      break;
    case Field::UInt:
      // A non-negative integer can be held as signed or unsigned, so both are tried. -1 goes on to
      // "invalid value: integer `-1`, expected u64", while 2.0 is a float and ends as a type
      // mismatch.
      if (v.is_number_unsigned() || (v.is_number_integer() && v.get<int64_t>() >= 0)) break;
      if (v.is_number_integer()) return "invalid value: integer `" + v.dump() + "`, expected u64";
      return type_mismatch(v, "u64");
    case Field::OptStringList:
      if (v.is_null()) break;
      if (!v.is_array()) return type_mismatch(v, "a sequence");
      // The message describes the first item that is not a string, not the list; an empty list
      // passes.
      for (const auto& item : v)
        if (!item.is_string()) return type_mismatch(item, "a string");
      break;
    case Field::SpanList:
      if (!v.is_array()) return type_mismatch(v, "a sequence");
      for (const auto& span : v)
        if (auto bad = read_rewrite_span(span)) return bad;
      break;
    case Field::OnDisk:
      if (!v.is_null())
        if (auto bad = read_on_disk(v)) return bad;
      break;
  }
  return std::nullopt;
}

// A record read by exact key: keys that are not fields are ignored, a field
// with a default may be missing, and every present field must have its type.
// Records that may also come as an array hold every field, in order.
enum class Form { ObjectOnly, ObjectOrArray };

// Rules are tried in the order given, so with several bad fields the earliest rule decides the
// message.
std::optional<std::string> read_fields(const json& v, const char* name, std::initializer_list<FieldRule> rules,
                                       Form form = Form::ObjectOnly) {
  // An array sent for an ObjectOnly record skips this branch and is turned down by object_only.
  if (form == Form::ObjectOrArray && v.is_array()) {
    if (v.size() != rules.size())
      return "invalid length " + std::to_string(v.size()) + ", expected struct " + name + " with " +
             std::to_string(rules.size()) + " elements";
    // Pairs elements with rules by position, so the order of a rule list is part of the array
    // form. The size test above keeps v[i++] in range, and `required` plays no part here.
    size_t i = 0;
    for (const auto& rule : rules)
      if (auto bad = field_mismatch(v[i++], rule.type)) return bad;
    return std::nullopt;
  }
  // Must come before the lookups: find on a value that is not an object finds nothing, and the
  // answer would be a missing field instead of the wrong type.
  if (auto bad = object_only(v, name)) return bad;
  for (const auto& rule : rules) {
    const auto it = v.find(rule.key);
    if (it == v.end()) {
      if (rule.required) return std::string("missing field `") + rule.key + "`";
      continue;
    }
    if (auto bad = field_mismatch(*it, rule.type)) return bad;
  }
  return std::nullopt;
}

// The size and content hash of a file as the page last read or wrote it.
std::optional<std::string> read_on_disk(const json& v) {
  return read_fields(v, "OnDisk", {{"size", Field::UInt, true}, {"hash", Field::String, true}});
}

}  // namespace

// Leaves the whole check to parse_menu_state and keeps only its problem text; the parsed state is
// dropped.
std::optional<std::string> read_menu_state(const json& v) {
  auto read = parse_menu_state(v);
  if (auto* problem = std::get_if<std::string>(&read)) return *problem;
  return std::nullopt;
}
// write_one takes path and text with at() and the others with a default, so a rule changed here
// has to be matched there. Null is refused for bom or encoding because json's value() throws on
// it; a null onDisk counts as not given.
std::optional<std::string> read_write_file(const json& v) {
  return read_fields(v, "WriteFile",
                     {{"path", Field::String, true},
                      {"text", Field::String, true},
                      {"picture", Field::Bool, false},
                      {"bom", Field::Bool, false},
                      {"encoding", Field::String, false},
                      {"eol", Field::String, false},
                      {"mustNotExist", Field::Bool, false},
                      {"onDisk", Field::OnDisk, false}});
}
std::optional<std::string> read_named_file(const json& v) {
  return read_fields(v, "NamedFile",
                     {{"name", Field::String, true},
                      {"text", Field::String, false},
                      {"picture", Field::Bool, false},
                      {"bom", Field::Bool, false},
                      {"encoding", Field::String, false},
                      {"eol", Field::String, false}});
}
std::optional<std::string> read_buffer_file(const json& v) {
  return read_fields(v, "BufferFile",
                     {{"path", Field::String, true}, {"text", Field::String, false}, {"picture", Field::Bool, false}});
}
std::optional<std::string> read_open_text(const json& v) {
  return read_fields(v, "OpenText", {{"path", Field::String, true}, {"text", Field::String, true}},
                     Form::ObjectOrArray);
}
// Also fits as an array in this order, such as [4, 9, "old", "new"]. field_mismatch calls it for
// the items of a SpanList.
std::optional<std::string> read_rewrite_span(const json& v) {
  return read_fields(v, "RewriteSpan",
                     {{"from", Field::UInt, true},
                      {"to", Field::UInt, true},
                      {"oldText", Field::String, true},
                      {"newText", Field::String, true}},
                     Form::ObjectOrArray);
}
// The array form needs all nine elements, even those an object may leave out; of these only `text`
// may then be null.
std::optional<std::string> read_rewrite_file(const json& v) {
  return read_fields(v, "RewriteFile",
                     {{"path", Field::String, true},
                      {"open", Field::Bool, false},
                      {"size", Field::UInt, true},
                      {"hash", Field::String, true},
                      {"spans", Field::SpanList, true},
                      {"text", Field::OptString, false},
                      {"bom", Field::Bool, false},
                      {"encoding", Field::String, false},
                      {"eol", Field::String, false}},
                     Form::ObjectOrArray);
}
std::optional<std::string> read_written_file(const json& v) {
  return read_fields(v, "WrittenFile",
                     {{"path", Field::String, true},
                      {"size", Field::UInt, true},
                      {"hash", Field::String, true},
                      {"at", Field::OptString, false}});
}

// A folder change stamp asked along with a read or a write: `folder_stamp`'s arguments.
std::optional<std::string> read_stamp_ask(const json& v) {
  // A missing or null `files` passes, and stamps_of then asks for the stamp with an empty list.
  return read_fields(v, "StampAsk", {{"folder", Field::String, true}, {"files", Field::OptStringList, false}});
}

}  // namespace trelvik
