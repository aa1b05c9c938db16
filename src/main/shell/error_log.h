// errors.log: one record for every page error that nobody caught, kept small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "main/commands/dispatcher.h"

namespace trelvik {

inline constexpr size_t ERROR_RECORD_CHARS = 4000;
// Nothing more is appended once the file is larger than this.
inline constexpr uint64_t ERROR_LOG_LIMIT = 262144;

// The first ERROR_RECORD_CHARS Unicode characters of a UTF-8 text (all of it when shorter).
std::string_view error_record_head(std::string_view text);

// Appends the record's head and a line feed to folder/errors.log, creating the
// folder with its parents and the file. Every failure is silent: the page
// keeps its own copy of the record.
void append_error_record(const std::string& folder, std::string_view text);

// A native failure nobody else can answer for, as one record of the log folder's errors.log.
void log_native_error(const std::string& what);

}  // namespace trelvik
