// The words for a JSON value of the wrong type and for a parse error, in the reader's own terms.
#pragma once

#include <exception>
#include <string>

#include <nlohmann/json.hpp>

namespace trelvik {

// "invalid type: integer `5`, expected a string"; containers read "sequence" and "map".
std::string type_mismatch(const nlohmann::json& found, const char* expected);

// A number as the reader writes it: integers without a fraction, floats as JSON has them.
std::string number_text(const nlohmann::json& v);

// A parse error without the library's "[json.exception.parse_error.101] " tag.
std::string json_error_text(const std::exception& e);

}  // namespace trelvik
