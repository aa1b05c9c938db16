// libFuzzer target: any text in every reference syntax; spans must be ordered,
// hold exactly their old text, and map between bytes and UTF-16 units.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/rewrite_spans.h"
#include "refs/scan_references.h"
#include "text/utf8.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// The length must stay equal to the 7 in the remainder below, or an entry is never picked or the
// index runs past the end.
constexpr trelvik::RefSyntax SYNTAXES[] = {trelvik::RefSyntax::Page,   trelvik::RefSyntax::Css,
                                           trelvik::RefSyntax::Scss,   trelvik::RefSyntax::Less,
                                           trelvik::RefSyntax::Script, trelvik::RefSyntax::Svg,
                                           trelvik::RefSyntax::Markdown};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte sets both choices and the rest is the text. For example, 13 gives 13 % 7 = 6,
  // Markdown, and has bit 8 set, so the folder case is on.
  const auto syntax = SYNTAXES[data[0] % 7];
  const bool in_folder = data[0] & 8;
  // The scanners are given decoded text, which is always UTF-8.
  const std::string text = trelvik::to_valid_utf8(std::string(reinterpret_cast<const char*>(data + 1), size - 1));

  for (const auto& raw : trelvik::raw_references(text, syntax)) {
    check(raw.start <= raw.end && raw.end <= text.size());
    // A span that cut a multi-byte character in half would fail here.
    check(trelvik::is_valid_utf8(text.substr(raw.start, raw.end - raw.start)));
  }

  // The new name holds a non-ASCII letter, a space and URL-special characters, so writing it
  // unescaped would trip the check for "#" and "?" below.
  const trelvik::ReferenceTarget target{in_folder ? std::vector<std::string>{"css"} : std::vector<std::string>{},
                                        "a.css", "n\xC3\xA9w #%?.css", true};
  const std::vector<std::string> folders = in_folder ? std::vector<std::string>{"pages"} : std::vector<std::string>{};
  const auto bytes = trelvik::scan_references(text, syntax, folders, target, false);
  // The same scan in UTF-16 units: é is two bytes but one unit, so offsets differ while the count
  // and order of spans must not.
  const auto units = trelvik::scan_references(text, syntax, folders, target, true);
  check(bytes.size() == units.size());

  std::vector<trelvik::RewriteSpan> spans;
  uint64_t previous = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto& s = bytes[i];
    // Only starts are compared with the span before, so overlapping spans are allowed.
    check(s.from >= previous && s.from <= s.to && s.to <= text.size());
    previous = s.from;
    check(text.substr(s.from, s.to - s.from) == s.oldText);
    check(s.line >= 1 && s.lineFrom <= s.lineTo);
    check(trelvik::is_valid_utf8(s.lineText) && trelvik::is_valid_utf8(s.newText));
    check(s.newText.find_first_of("#?") == std::string::npos);
    check(units[i].oldText == s.oldText && units[i].line == s.line);
    spans.push_back({units[i].from, units[i].to, units[i].oldText, units[i].newText});
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto mapped = trelvik::utf16_to_byte_offsets(text, {units[i].from, units[i].to});
    check(mapped && (*mapped)[0] == bytes[i].from && (*mapped)[1] == bytes[i].to);
  }
  // Spans that do not overlap rewrite cleanly at editor positions.
  bool overlapping = false;
  // Starts are in order, so if any two spans overlap, some neighbouring pair does too.
  for (size_t i = 1; i < bytes.size(); ++i) overlapping = overlapping || bytes[i].from < bytes[i - 1].to;
  if (!overlapping) check(trelvik::apply_rewrite_spans(text, spans, true).ok());
  return 0;
}
