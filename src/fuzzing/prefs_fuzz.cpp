// libFuzzer target: any bytes as prefs.json. Reading never fails, and what the
// writer makes of the result reads back to exactly the same file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "main/shell/prefs_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string written = trelvik::prefs_file_text(trelvik::prefs_from_text(bytes));
  const std::string again = trelvik::prefs_file_text(trelvik::prefs_from_text(written));
  if (again != written) __builtin_trap();
  trelvik::Prefs patched;
  trelvik::apply_prefs_patch(patched, nlohmann::json::parse(bytes, nullptr, false));
  if (patched.textSize < 13 || patched.textSize > 24) __builtin_trap();
  return 0;
}
