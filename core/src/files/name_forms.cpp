// utf8proc lower-cases by the simple mapping only; the two places where the
// full mapping differs (U+0130 and the final sigma) are done here by hand.
#include "files/name_forms.h"

#include <utf8proc.h>

#include <cstdlib>
#include <vector>

namespace trelvik {
namespace {

bool in(utf8proc_int32_t c, utf8proc_int32_t lo, utf8proc_int32_t hi) { return c >= lo && c <= hi; }

// Lowercase or Uppercase or Lt: letters with a case, plus Other_Lowercase and
// Other_Uppercase, which have no mapping of their own.
bool is_cased(utf8proc_int32_t c) {
  const auto cat = utf8proc_category(c);
  if (cat == UTF8PROC_CATEGORY_LU || cat == UTF8PROC_CATEGORY_LL || cat == UTF8PROC_CATEGORY_LT) return true;
  if (utf8proc_tolower(c) != c || utf8proc_toupper(c) != c) return true;
  return c == 0xAA || c == 0xBA || in(c, 0x2B0, 0x2B8) || in(c, 0x2C0, 0x2C1) || in(c, 0x2E0, 0x2E4) ||
         c == 0x345 || c == 0x37A || c == 0x10FC || in(c, 0x1D2C, 0x1D6A) || c == 0x1D78 ||
         in(c, 0x1D9B, 0x1DBF) || c == 0x2071 || c == 0x207F || in(c, 0x2090, 0x209C) || in(c, 0x2160, 0x217F) ||
         in(c, 0x24B6, 0x24E9) || in(c, 0x2C7C, 0x2C7D) || in(c, 0xA69C, 0xA69D) || c == 0xA770 ||
         in(c, 0xA7F8, 0xA7F9) || in(c, 0xAB5C, 0xAB5F) || in(c, 0x1F130, 0x1F149) || in(c, 0x1F150, 0x1F169) ||
         in(c, 0x1F170, 0x1F189);
}

// Case_Ignorable: marks, format characters, modifiers and the apostrophe-like
// word-inner punctuation.
bool is_case_ignorable(utf8proc_int32_t c) {
  switch (utf8proc_category(c)) {
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_SK: return true;
    default: break;
  }
  switch (c) {
    case 0x27: case 0x2E: case 0x3A: case 0xB7: case 0x387: case 0x55F: case 0x5F4: case 0x2018:
    case 0x2019: case 0x2024: case 0x2027: case 0xFE13: case 0xFE52: case 0xFE55: case 0xFF07:
    case 0xFF0E: case 0xFF1A: return true;
    default: return false;
  }
}

// Capital sigma at i ends a word: a cased letter before it (past any
// case-ignorable ones) and none after it.
bool final_sigma(const std::vector<utf8proc_int32_t>& cps, size_t i) {
  size_t k = i;
  bool before = false;
  while (k > 0) {
    const auto c = cps[--k];
    if (is_case_ignorable(c)) continue;
    before = is_cased(c);
    break;
  }
  if (!before) return false;
  for (size_t j = i + 1; j < cps.size(); ++j) {
    if (is_case_ignorable(cps[j])) continue;
    return !is_cased(cps[j]);
  }
  return true;
}

void append(std::string& out, utf8proc_int32_t c) {
  utf8proc_uint8_t buf[4];
  const auto n = utf8proc_encode_char(c, buf);
  out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

bool is_ascii(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string nfc_name(std::string_view name) {
  if (is_ascii(name)) return std::string(name);  // ASCII is its own NFC
  utf8proc_uint8_t* out = nullptr;
  const auto n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(name.data()),
                              static_cast<utf8proc_ssize_t>(name.size()), &out,
                              static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  if (n < 0) return std::string(name);
  std::string result(reinterpret_cast<const char*>(out), static_cast<size_t>(n));
  std::free(out);
  return result;
}

std::string full_lower_case(std::string_view text) {
  if (is_ascii(text)) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  std::vector<utf8proc_int32_t> cps;
  cps.reserve(text.size());
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (utf8proc_ssize_t i = 0, n = static_cast<utf8proc_ssize_t>(text.size()); i < n;) {
    utf8proc_int32_t c;
    const auto len = utf8proc_iterate(p + i, n - i, &c);
    if (len <= 0) return std::string(text);  // not UTF-8: compared as it is
    cps.push_back(c);
    i += len;
  }
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < cps.size(); ++i) {
    const auto c = cps[i];
    if (c == 0x130) {
      out += "i\xCC\x87";
    } else if (c == 0x3A3) {
      append(out, final_sigma(cps, i) ? 0x3C2 : 0x3C3);
    } else {
      append(out, utf8proc_tolower(c));
    }
  }
  return out;
}

std::string folded_name(std::string_view name) {
  return is_ascii(name) ? full_lower_case(name) : full_lower_case(nfc_name(name));
}

bool names_equal_nfc(std::string_view a, std::string_view b) { return folded_name(a) == folded_name(b); }

}  // namespace trelvik
