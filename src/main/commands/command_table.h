// The 64 page commands: their names, where they run and how their arguments are read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "text/json_mismatch.h"

namespace trelvik {

enum class ArgKind {
  String,
  OptString,
  StringList,
  OptStringList,
  Bool,
  UInt,
  Number,
  Bytes,
  Json,
  Record,
  RecordList,
  OptRecordList,
};

// Checks one record value; answers the mismatch detail, or nothing when it fits.
using RecordReader = std::optional<std::string> (*)(const nlohmann::json& value);

struct ArgSpec {
  const char* key;
  ArgKind kind;
  RecordReader record = nullptr;  // for Record, RecordList and OptRecordList
};

enum class Runs { Task, AtOnce };

struct CommandRow {
  const char* name;
  Runs runs;
  std::vector<ArgSpec> args;  // in the order they are read
};

const std::vector<CommandRow>& command_table();

// Exact, case-sensitive match among the 64 names.
const CommandRow* find_command(std::string_view name);

// Reads the arguments in table order; the first one that fails gives the
// rejection text, and the rest are not read. A non-object counts as {}.
std::optional<std::string> check_args(const CommandRow& row, const nlohmann::json& args);

}  // namespace trelvik
