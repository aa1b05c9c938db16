// libFuzzer target: any bytes as templates.json. The positioned reader must agree with
// the plain parser on what is JSON, and every record fault must say where it is.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "content/content_records.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool is_json = nlohmann::json::accept(text);
  const auto tree = trelvik::parse_positioned(text);
  check(std::holds_alternative<trelvik::PositionedValue>(tree) == is_json);
  const auto read = trelvik::read_samples(text);
  if (const auto* error = std::get_if<std::string>(&read)) {
    check(!error->empty());
    check(!is_json || error->find(" at line ") != std::string::npos);
  } else {
    check(is_json);
  }
  return 0;
}
