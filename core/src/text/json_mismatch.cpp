// Type-mismatch words shared by the command arguments and the content readers.
#include "text/json_mismatch.h"

#include <cstdint>

namespace trelvik {

using json = nlohmann::json;

// Puts JSON values and library errors into words for messages; type_mismatch leans on this
// function for its numbers. Unsigned is tested first because is_number_integer is true for
// unsigned values too, and one above the int64_t range would come out wrong through the signed
// branch.
std::string number_text(const json& v) {
  if (v.is_number_unsigned()) return std::to_string(v.get<uint64_t>());
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  json copy = v;
  return copy.dump();
}

std::string type_mismatch(const json& found, const char* expected) {
  std::string what;
  switch (found.type()) {
    case json::value_t::null: what = "null"; break;
    case json::value_t::boolean: what = std::string("boolean `") + (found.get<bool>() ? "true" : "false") + "`"; break;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: what = "integer `" + number_text(found) + "`"; break;
    case json::value_t::number_float: what = "floating point `" + number_text(found) + "`"; break;
    // Dumping the string again quotes and escapes it; the replace handler turns invalid UTF-8 into
    // U+FFFD where the default one would throw.
    case json::value_t::string: what = "string " + json(found.get<std::string>()).dump(-1, ' ', false, json::error_handler_t::replace); break;
    case json::value_t::array: what = "sequence"; break;
    case json::value_t::object: what = "map"; break;
    default: what = "bytes"; break;
  }
  return "invalid type: " + what + ", expected " + expected;
}

std::string json_error_text(const std::exception& e) {
  std::string what = e.what();
  // Both tests must hold, so a message without the tag is returned whole, even if it has "] "
  // somewhere inside.
  if (const size_t tag_end = what.find("] "); what.starts_with("[json.exception.") && tag_end != std::string::npos)
    what = what.substr(tag_end + 2);
  return what;
}

}  // namespace trelvik
