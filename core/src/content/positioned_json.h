// A JSON document read with every key kept (repeats included) and where each value ends,
// so that record readers can name a repeated key and point at the place of a fault.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace trelvik {

struct PositionedMember;

struct PositionedValue {
  // The value itself for null, flags, numbers and strings; an empty array or
  // object for the two containers, whose contents are below.
  nlohmann::json scalar;
  std::vector<PositionedValue> items;     // array elements
  std::vector<PositionedMember> members;  // object members in document order
  size_t end = 0;                         // byte offset just past the value

  bool is_object() const { return scalar.is_object(); }
  bool is_array() const { return scalar.is_array(); }
};

struct PositionedMember {
  std::string key;
  size_t keyEnd = 0;  // byte offset just past the key's closing quote
  PositionedValue value;
};

// The document, or the parser's complaint with its line and column.
std::variant<PositionedValue, std::string> parse_positioned(std::string_view text);

// The same shape from a tree that has no places (every offset 0).
PositionedValue positioned_from_tree(const nlohmann::json& tree);

// "line L column C" of the last byte before `end` (both counted from 1, columns in characters).
std::string place_in(std::string_view text, size_t end);

}  // namespace trelvik
