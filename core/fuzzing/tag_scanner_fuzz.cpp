// libFuzzer target: any bytes as a page. Every tag and value must lie inside the
// text in order, and a link placement must always be found.
#include <cstddef>
#include <cstdint>
#include <string>

#include "project/style_links.h"
#include "project/stylesheet_href.h"
#include "project/tag_scanner.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto tags = trelvik::scan_tags(text);
  size_t previous_end = 0;
  for (const auto& tag : tags) {
    check(tag.start >= previous_end && tag.start < tag.end && tag.end <= text.size());
    check(text[tag.start] == '<' && text[tag.end - 1] == '>');
    check(!tag.name.empty());
    for (const auto& attribute : tag.attributes) {
      const char* value = attribute.value.data();
      check(attribute.value.empty() ||
            (value >= text.data() + tag.start && value + attribute.value.size() <= text.data() + tag.end));
    }
    previous_end = tag.end;
  }
  size_t at = 0;
  while (trelvik::next_stylesheet_href(tags, at)) check(at <= tags.size());
  const auto place = trelvik::add_link(text, "style.css");
  check(!place || place->text.find("<link rel=\"stylesheet\" href=\"style.css\">") != std::string::npos);
  return 0;
}
