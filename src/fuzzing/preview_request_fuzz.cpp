// libFuzzer target: any request path through serve_preview_request, any body
// through helper_insert_point; answers stay 200 or 404 and the point stays sane.
#include <cstddef>
#include <cstdint>
#include <string>

#include "preview/preview_request.h"
#include "preview/preview_roots.h"

namespace {

// Uses one fuzz input first as a page body and then as a request path against a fixed store, and
// traps when a result breaks its rule.
void check(bool ok) {
  if (!ok) __builtin_trap();
}

const trelvik::PreviewStore& store() {
  static trelvik::PreviewStore* made = [] {
    auto* s = new trelvik::PreviewStore();
    trelvik::set_buffers(*s, {{"/site/index.html", "<!doctype html><p>page", false},
                              {"__new/p1/sun.jpg", "", true}});
    return s;
  }();
  return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  const size_t at = trelvik::helper_insert_point(input);
  check(at <= input.size());
  const size_t start = input.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  // The point is either the start, which is 3 after a UTF-8 mark and otherwise 0, or directly
  // behind a '>': for "<p>x" both 0 and 3 pass. The size check above keeps the index in range.
  check(at == start || (at > start && input[at - 1] == '>'));

  const auto answer = trelvik::serve_preview_request({store(), "0123456789abcdef0123456789abcdef", {}}, input);
  check(answer.status == 200 || answer.status == 404);
  check(!answer.headers.empty() && answer.headers.back().first.size() > 0);
  return 0;
}
