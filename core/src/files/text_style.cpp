// One pass over the text: endings are counted, then lines are measured for their lead.
#include "files/text_style.h"

#include <array>

namespace trelvik {
namespace {

// Decodes the UTF-8 character at i (the text is valid UTF-8) and moves i past it.
uint32_t next_char(std::string_view s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  // An ASCII byte is its own character. The last byte of the text is also taken alone, so b(i + 1)
  // below never reads past the end.
  if (c < 0x80 || i + 1 >= s.size()) {
    ++i;
    return c;
  }
  if (c < 0xE0) {
    // The lead byte gives its low 5 bits and the next byte 6: C2 A0 becomes (0x02 << 6) | 0x20 =
    // 0xA0, the no-break space.
    const uint32_t v = ((c & 0x1F) << 6) | (b(i + 1) & 0x3F);
    i += 2;
    return v;
  }
  if (c < 0xF0 && i + 2 < s.size()) {
    const uint32_t v = ((c & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F);
    i += 3;
    return v;
  }
  if (i + 3 < s.size()) {
    const uint32_t v = ((c & 0x07) << 18) | ((b(i + 1) & 0x3F) << 12) | ((b(i + 2) & 0x3F) << 6) | (b(i + 3) & 0x3F);
    i += 4;
    return v;
  }
  // A lead byte with too few bytes after it moves i by one, so a caller's loop still ends. 0xFFFD
  // is not white space, so such a line does not count as blank.
  ++i;
  return 0xFFFD;
}

// Unicode White_Space.
bool is_white_space(uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool blank(std::string_view line) {
  for (size_t i = 0; i < line.size();)
    if (!is_white_space(next_char(line, i))) return false;
  return true;
}

}  // namespace

std::string_view line_ending_name(LineEnding eol) {
  switch (eol) {
    case LineEnding::CrLf: return "crlf";
    case LineEnding::Cr: return "cr";
    default: return "lf";
  }
}

TextStyle sniff_text_style(std::string_view text, bool bom, TextEncoding encoding, bool has_kind) {
  TextStyle style;
  style.bom = bom;
  style.encoding = encoding;

  size_t lf = 0, crlf = 0, cr = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++lf;
    } else if (text[i] == '\r') {
      // A pair counts once, and its LF is skipped so that it is not counted again as a lone LF.
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        ++crlf;
        ++i;
      } else {
        ++cr;
      }
    }
  }
  // Each comparison adds 0 or 1: 3 LF, 1 CRLF and no CR give 1 + 1 + 0 = 2, which is mixed.
  style.mixedEol = (lf > 0) + (crlf > 0) + (cr > 0) > 1;
  // CRLF must beat LF outright but wins a tie with CR, and CR must beat both. In all other cases,
  // a text without endings included, the default Lf stays: 2 LF and 2 CRLF give Lf.
  if (crlf > lf && crlf >= cr)
    style.eol = LineEnding::CrLf;
  else if (cr > lf && cr > crlf)
    style.eol = LineEnding::Cr;
  style.finalNewline = !text.empty() && (text.back() == '\n' || text.back() == '\r');

  // Lines end at every LF and every CR: the piece between CR and LF is a blank line.
  size_t tab_lines = 0, space_lines = 0, previous_lead = 0;
  std::array<size_t, 9> steps{};
  size_t start = 0;
  // The bound includes text.size(), so a text that ends in a newline yields one last empty line,
  // which is blank. After that line start is size + 1 and the loop stops.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // A blank line leaves previous_lead alone, so an empty line between two lines indented by 4
    // does not count as steps of 4. It also means line[0] below exists.
    if (blank(line)) continue;
    if (line[0] == '\t') {
      ++tab_lines;
      continue;
    }
    size_t lead = 0;
    while (lead < line.size() && line[lead] == ' ') ++lead;
    if (lead > 0) ++space_lines;
    // The sizes are unsigned, so the smaller is taken from the larger. Leads of 0, 4, 8 and 4 give
    // three steps of 4, inwards and outwards alike.
    const size_t step = lead > previous_lead ? lead - previous_lead : previous_lead - lead;
    // Steps of 0 and 1 are no indentation step, and the upper bound keeps the index inside the
    // nine slots.
    if (step >= 2 && step <= 8) ++steps[step];
    previous_lead = lead;
  }

  const uint8_t default_width = has_kind ? 2 : 4;
  // A tie goes to spaces, and so does a text without any indented line.
  style.indent.tabs = tab_lines > space_lines;
  style.indent.width = default_width;
  if (!style.indent.tabs) {
    size_t best = 0;
    // Only a strictly higher count replaces the best, so the smaller width wins a tie. When no
    // step was counted, the default width stays.
    for (uint8_t step = 2; step <= 8; ++step)
      if (steps[step] > best) {
        best = steps[step];
        style.indent.width = step;
      }
  }
  return style;
}

nlohmann::ordered_json text_style_json(const TextStyle& style) {
  nlohmann::ordered_json j;
  j["bom"] = style.bom;
  j["encoding"] = encoding_name(style.encoding);
  j["eol"] = line_ending_name(style.eol);
  j["mixedEol"] = style.mixedEol;
  j["finalNewline"] = style.finalNewline;
  j["indent"]["tabs"] = style.indent.tabs;
  j["indent"]["width"] = style.indent.width;
  return j;
}

}  // namespace trelvik
