// Resolved as a browser or style processor finds the file: against the
// referring file's folder, or the project root for a leading "/". Only the
// last segment ever changes; folders, query and fragment stay as written.
#include "refs/reference_match.h"

#include <algorithm>

#include "files/name_forms.h"
#include "text/ascii.h"
#include "text/char_refs.h"
#include "text/css_escapes.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

// Decides whether a written reference names the target file and builds the text that replaces its
// last segment. rewrite_reference calls match_reference, which undoes markup and style escapes,
// splits off query and folders, compares folders and name with the target, and maps the segment
// back to byte offsets in the source. The NameMatch it returns records how the old name was
// spelled; encode_url_path follows that for the new name, and escape_for_markup adds the markup
// layer last. The referring file's folders and the target's must be counted from the same root and
// folded alike.
bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Both digits must lie inside the text, so the "%" in "100%" or "%4" at the end is an ordinary
// character.
bool escape_at(std::string_view s, size_t i) { return s[i] == '%' && i + 2 < s.size() && is_hex(s[i + 1]) && is_hex(s[i + 2]); }

bool is_scheme_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '.' ||
         c == '-';
}

// A scheme such as https:, mailto:, data: or a drive letter C: before the first ":".
bool has_scheme(std::string_view r) {
  // The first character must be a letter, and any character outside the scheme set ends the
  // search: "img/a:b.png" stops at the slash and has no scheme.
  if (r.empty() || !((r[0] >= 'a' && r[0] <= 'z') || (r[0] >= 'A' && r[0] <= 'Z'))) return false;
  for (size_t i = 1; i < r.size(); ++i) {
    if (r[i] == ':') return true;
    if (!is_scheme_char(r[i])) return false;
  }
  return false;
}

// The extension is what follows the last dot; none without a dot.
std::optional<std::string_view> extension_of(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  return name.substr(dot + 1);
}

bool same_extension(const ReferenceTarget& target) {
  // Two names without a dot count as sharing their extension, since none equals none.
  return extension_of(target.oldName) == extension_of(target.newName);
}

bool ends_with_ascii_fold(std::string_view s, std::string_view lower) {
  // The size test comes first because the subtraction would wrap round for a name shorter than the
  // ending.
  return s.size() >= lower.size() && has_at_ascii_fold(s, s.size() - lower.size(), lower);
}

void put_escape(std::string& out, unsigned char b, bool lower) {
  const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
  out += '%';
  out += digits[b >> 4];
  out += digits[b & 15];
}

bool is_ascii(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

size_t utf8_length(unsigned char lead) {
  // Judged by the lead byte alone, without looking at the bytes that follow; the caller limits the
  // length to what is left of the name.
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

}  // namespace

std::string fold_for(const ReferenceTarget& target, std::string_view name) {
  return target.normalise ? folded_name(name) : std::string(name);
}

std::optional<std::string> percent_decode_segment(std::string_view segment) {
  std::string out;
  out.reserve(segment.size());
  for (size_t i = 0; i < segment.size(); ++i) {
    if (escape_at(segment, i)) {
      out += static_cast<char>(hex_value(segment[i + 1]) * 16 + hex_value(segment[i + 2]));
      i += 2;
    } else {
      out += segment[i];
    }
  }
  // Checked on the whole result because one character can span several escapes: "%C3%A9" passes as
  // two bytes of one letter, while "%E9" alone is refused.
  if (!is_valid_utf8(out)) return std::nullopt;
  return out;
}

namespace {

// `old`: the name to find, folded unless `fold` is off (a name beside a twin).
std::optional<NameMatch> match_name(std::string_view decoded, std::string_view written, uint8_t import_style,
                                    const ReferenceTarget& target, std::string_view old, bool fold) {
  NameMatch m;
  for (size_t i = 0; i < written.size(); ++i) {
    if (!escape_at(written, i)) continue;
    m.wasEncoded = true;
    const auto lower = [](char c) { return c >= 'a' && c <= 'f'; };
    // The first valid escape decides for the whole segment. In "a%20b%c3%a9" that is "%20", which
    // has no letters, so lowerHex stays false.
    m.lowerHex = lower(written[i + 1]) || lower(written[i + 2]);
    break;
  }
  m.sameExtension = same_extension(target);

  // The full name is tried before the short forms, so a reference that spells out "_card.scss"
  // records no implied parts and gets the new name in full.
  if (decoded == old) return m;
  if (import_style == 0) return std::nullopt;
  static const std::vector<std::string> scss_endings = {".scss", ".sass"};
  static const std::vector<std::string> less_endings = {".less"};
  const auto& endings = import_style == 1 ? scss_endings : less_endings;
  const auto ending = [&](const std::string& e) { return fold ? fold_for(target, e) : e; };
  for (const auto& e : endings) {
    if (std::string(decoded) + ending(e) == old) {
      m.ending = e;
      return m;
    }
  }
  // Only SCSS leaves out a leading underscore, and a name already written with one is not given a
  // second.
  if (import_style != 1 || decoded.starts_with('_')) return std::nullopt;
  const std::string partial = "_" + std::string(decoded);
  m.underscore = true;
  if (partial == old) return m;
  for (const auto& e : endings) {
    // For the old name "_card.scss" and the written "card", the tries are card, card.scss,
    // card.sass, _card and then _card.scss, which matches with both the underscore and the ending
    // recorded as left out.
    if (partial + ending(e) == old) {
      m.ending = e;
      return m;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<NameMatch> resolve_style_import(std::string_view decoded, std::string_view written,
                                              uint8_t import_style, const ReferenceTarget& target) {
  return match_name(decoded, written, import_style, target, target.oldName, true);
}

std::string encode_url_path(std::string_view new_name, const NameMatch& match, std::string_view delimiters) {
  std::string_view name = new_name;
  // The short form survives only while the extension stays the same. With underscore and ".scss"
  // left out, "_tile.scss" is written "tile"; renamed to "_tile.less" it is written in full.
  if (match.sameExtension) {
    bool cut_underscore = match.underscore;
    if (match.ending) {
      // Strictly longer, so a name that consists of the ending alone is not cut to nothing.
      if (name.size() > match.ending->size() && ends_with_ascii_fold(name, *match.ending))
        name.remove_suffix(match.ending->size());
      else
        cut_underscore = false;  // nothing is cut from a name that does not end so
    }
    // The size test keeps a bare "_" from becoming an empty reference.
    if (cut_underscore && name.size() >= 2 && name.front() == '_') name.remove_prefix(1);
  }

  const bool template_literal = delimiters == "`";  // a script string in backticks
  std::string out;
  out.reserve(name.size() + 8);
  for (size_t i = 0; i < name.size();) {
    const unsigned char lead = static_cast<unsigned char>(name[i]);
    // Limited to the bytes left, so a character broken off at the end of the name is not read past
    // it.
    const size_t len = std::min(utf8_length(lead), name.size() - i);
    const std::string_view ch = name.substr(i, len);
    bool escape;
    // A reference that already used escapes gets all but letters, digits and "-._~" escaped: "my
    // é.png" becomes "my%20%C3%A9.png".
    if (match.wasEncoded) {
      const char c = static_cast<char>(lead);
      escape = !(len == 1 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                              c == '-' || c == '.' || c == '_' || c == '~'));
    } else if (len == 1) {
      // Otherwise only what would change the meaning is escaped: "#" and "?" end the path, "%"
      // could start an escape, and the delimiters would end the reference. So "a#1.png" becomes
      // "a%231.png".
      escape = lead == '#' || lead == '%' || lead == '?' || lead < 0x20 || lead == 0x7F ||
               std::find(delimiters.begin(), delimiters.end(), static_cast<char>(lead)) != delimiters.end() ||
               // In a template literal "${" would start a substitution.
               (template_literal && lead == '{' && i > 0 && name[i - 1] == '$');
    } else {
      // U+0080 to U+009F are C2 80 to C2 9F.
      escape = len == 2 && lead == 0xC2 && static_cast<unsigned char>(name[i + 1]) <= 0x9F;
    }
    if (escape) {
      // Every byte of the character is escaped, as half a UTF-8 sequence would not decode.
      for (const char b : ch) put_escape(out, static_cast<unsigned char>(b), match.lowerHex);
    } else {
      out += ch;
    }
    i += len;
  }
  return out;
}

std::optional<std::vector<std::string>> resolve_base(std::string_view href, const std::vector<std::string>& folders) {
  while (!href.empty() && is_html_space(href.front())) href.remove_prefix(1);
  while (!href.empty() && is_html_space(href.back())) href.remove_suffix(1);
  if (href.empty()) return folders;  // the page's own address
  if (href.starts_with("//") || href.starts_with('\\') || has_scheme(href)) return std::nullopt;
  href = href.substr(0, std::min(href.find_first_of("?#"), href.size()));
  std::vector<std::string> out;
  // A leading "/" starts from the project root, the empty list; otherwise the pieces are added to
  // the page's own folders.
  if (!href.starts_with('/')) out = folders;
  // Every piece before the last "/" is a folder; what follows it names a file.
  for (size_t at = 0;;) {
    const size_t next = href.find('/', at);
    if (next == std::string_view::npos) break;
    // From the folder docs, "../assets/v1/x.html" drops docs, adds assets and v1, and ignores
    // x.html.
    const std::string_view piece = href.substr(at, next - at);
    at = next + 1;
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (out.empty()) return std::nullopt;
      out.pop_back();
      continue;
    }
    auto decoded = percent_decode_segment(piece);
    if (!decoded) return std::nullopt;
    out.push_back(std::move(*decoded));
  }
  return out;
}

std::string escape_for_markup(std::string name, uint8_t escapes) {
  // Text with neither markup flag, such as a plain style sheet's, is returned unchanged.
  if (!(escapes & (ref_escapes::HTML | ref_escapes::XML)) || name.find_first_of("&<") == std::string::npos) return name;
  std::string out;
  for (const char c : name) {
    // Done in one pass over the name, so the "&" that an inserted reference brings is not escaped
    // again.
    if (c == '&') out += "&amp;";
    else if (c == '<' && (escapes & ref_escapes::XML)) out += "&lt;";
    else out += c;
  }
  return out;
}

namespace {

// A reference's text as a browser reads it, and where each read byte was
// written. The read text lives in a buffer of the thread's own, used again for
// every reference, so most references cost no allocation.
class ReadReference {
 public:
  ReadReference(std::string_view written, uint8_t escapes) : written_(written) {
    const bool amp = (escapes & (ref_escapes::HTML | ref_escapes::XML)) && written.find('&') != std::string_view::npos;
    const bool backslash = (escapes & ref_escapes::CSS) && written.find('\\') != std::string_view::npos;
    // With nothing to decode, read_ stays null, and text and offsets are those of the written
    // reference.
    if (!amp && !backslash) return;
    // Shared by all objects on the thread: building a second ReadReference that decodes overwrites
    // what the first one's text() points to, so use one at a time.
    thread_local MappedText refs, css;
    if ((escapes & (ref_escapes::HTML | ref_escapes::XML)) && amp) {
      decode_char_refs(written, escapes & ref_escapes::XML ? CharRefSyntax::Xml : CharRefSyntax::Html, refs);
      read_ = &refs;
    }
    // Markup is undone before style escapes because a style attribute's text is wrapped in that
    // order; a backslash written as a character reference is found here too.
    if ((escapes & ref_escapes::CSS) && text().find('\\') != std::string_view::npos) {
      css = decode_css_escapes(text());
      // The second decoding's offsets point into the first one's text, so the two maps are joined
      // to lead back to the written bytes.
      if (read_) css = read_through(*read_, std::move(css));
      read_ = &css;
    }
  }
  std::string_view text() const { return read_ ? std::string_view(read_->text) : written_; }
  bool decoded() const { return read_ != nullptr; }
  // The written offset of the read offset `i`.
  size_t written_at(size_t i) const { return read_ ? read_->source[i] : i; }

 private:
  std::string_view written_;
  const MappedText* read_ = nullptr;
};

// No percent escape and no byte above ASCII: compared as it stands.
bool plain_ascii(std::string_view s) { return s.find('%') == std::string_view::npos && is_ascii(s); }

// Whether one folder name as written (percent escapes and all) names the
// target's folder `i`: folded, or exactly beside a twin.
std::optional<bool> same_folder(std::string_view piece, const ReferenceTarget& target, size_t i) {
  // A missing or empty entry means the folder has no twin and is compared by the target's usual
  // rule.
  const bool twin = i < target.exactFolders.size() && !target.exactFolders[i].empty();
  if (plain_ascii(piece)) {
    if (twin) return piece == target.exactFolders[i];
    return target.normalise ? ascii_equal_fold(piece, target.folders[i]) : piece == target.folders[i];
  }
  const auto decoded = percent_decode_segment(piece);
  if (!decoded) return std::nullopt;
  return twin ? *decoded == target.exactFolders[i] : fold_for(target, *decoded) == target.folders[i];
}

}  // namespace

std::optional<ReferenceMatch> match_reference(std::string_view text, const std::vector<std::string>& folders,
                                              const ReferenceTarget& target, const RawReference& ref,
                                              const std::vector<std::string>* written) {
  if (ref.end > text.size() || ref.start > ref.end) return std::nullopt;
  const ReadReference read(text.substr(ref.start, ref.end - ref.start), ref.escapes);
  std::string_view r = read.text();
  size_t lead = 0;
  while (lead < r.size() && is_html_space(r[lead])) ++lead;
  r.remove_prefix(lead);
  while (!r.empty() && is_html_space(r.back())) r.remove_suffix(1);

  // A fragment alone stays on the same page, and "//" starts the address of another host.
  if (r.empty() || r.starts_with('#') || r.starts_with("//") || r.starts_with('\\')) return std::nullopt;
  if (has_scheme(r)) return std::nullopt;
  if (ref.module && !(r.starts_with("./") || r.starts_with("../") || r.starts_with('/'))) return std::nullopt;

  // The path ends at the query or fragment; only its last segment can change.
  size_t query = 0, last_slash = std::string_view::npos;
  // Stopping here keeps slashes in the query out of last_slash: in "a.png?d=x/y" the last segment
  // is a.png.
  for (; query < r.size(); ++query) {
    const char c = r[query];
    if (c == '?' || c == '#') break;
    if (c == '/') last_slash = query;
  }
  std::string_view path = r.substr(0, query);
  size_t path_offset = lead;  // in the read text
  const bool from_root = path.starts_with('/');
  if (from_root) {
    path.remove_prefix(1);
    ++path_offset;
  }

  // Shifted by one because path has lost its leading "/". In "/img/a.png" the slash at 4 becomes
  // 3, and in "/a.png" 0 minus 1 wraps round to npos, which the next lines take as no folder part.
  const size_t slash = last_slash == std::string_view::npos ? last_slash : last_slash - (from_root ? 1 : 0);
  const std::string_view folder_part = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t last_offset = path_offset + (slash == std::string_view::npos ? 0 : slash + 1);
  if (last.empty() || last == "." || last == "..") return std::nullopt;
  const bool exact_name = !target.exactName.empty();
  // Most references name other files: a plain ASCII name is compared at once, before any folder work.
  const bool plain_last = ref.importStyle == 0 && plain_ascii(last);
  if (plain_last) {
    const bool same = exact_name          ? last == target.exactName
                      : target.normalise ? ascii_equal_fold(last, target.oldName)
                                         : last == target.oldName;
    if (!same) return std::nullopt;
  }

  // The folders: those of the referring file that "../" leaves standing, then
  // the pieces written, each compared with the target's folder at its place.
  size_t kept = from_root ? 0 : folders.size();
  // Reused between calls to save allocations. The views point into the text being read, so they
  // must not be used after this call.
  thread_local std::vector<std::string_view> pieces;
  pieces.clear();
  for (size_t at = 0; slash != std::string_view::npos && at <= folder_part.size();) {
    // Split before percent decoding, so "%2F" inside a piece does not separate folders.
    size_t next = folder_part.find('/', at);
    if (next == std::string_view::npos) next = folder_part.size();
    const std::string_view piece = folder_part.substr(at, next - at);
    at = next + 1;
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (!pieces.empty()) pieces.pop_back();
      else if (kept > 0) --kept;
      else return std::nullopt;  // it leaves the project
      continue;
    }
    pieces.push_back(piece);
  }
  // Besides ruling out other depths, this keeps each index into target.folders below in range.
  if (kept + pieces.size() != target.folders.size()) return std::nullopt;
  for (size_t i = 0; i < kept; ++i) {
    const bool twin = i < target.exactFolders.size() && !target.exactFolders[i].empty();
    // A folder with a twin needs the name as it stands; without `written`, the folded name is
    // compared instead.
    const std::string& as_written = written ? (*written)[i] : folders[i];
    if (twin ? as_written != target.exactFolders[i] : folders[i] != target.folders[i]) return std::nullopt;
  }
  for (size_t k = 0; k < pieces.size(); ++k) {
    const auto same = same_folder(pieces[k], target, kept + k);
    if (!same || !*same) return std::nullopt;
  }

  std::optional<NameMatch> match;
  if (plain_last) {
    // The default values fit: a plain name holds no escape, and without an import style nothing is
    // implied.
    match = NameMatch{};
    match->sameExtension = same_extension(target);
  } else {
    const auto decoded = percent_decode_segment(last);
    if (!decoded) return std::nullopt;
    // A file with a twin is compared unfolded, so Cat.png is not taken for cat.png.
    match = exact_name ? match_name(*decoded, last, ref.importStyle, target, target.exactName, false)
                       : match_name(fold_for(target, *decoded), last, ref.importStyle, target, target.oldName, true);
    if (!match) return std::nullopt;
  }
  // The end offset can be one past the last read byte, so the source map must have an entry there
  // too.
  return ReferenceMatch{ref.start + read.written_at(last_offset),
                        ref.start + read.written_at(last_offset + last.size()), *match};
}

std::optional<ReferenceHit> rewrite_reference(std::string_view text, const std::vector<std::string>& folders,
                                              const ReferenceTarget& target, const RawReference& ref,
                                              const std::vector<std::string>* written) {
  const auto m = match_reference(text, folders, target, ref, written);
  if (!m) return std::nullopt;
  // Percent encoding comes first. The other way round, the "&" and ";" of "&amp;" could themselves
  // be percent-encoded.
  return ReferenceHit{m->from, m->to,
                      escape_for_markup(encode_url_path(target.newName, m->match, ref.delimiters.text()), ref.escapes)};
}

}  // namespace trelvik
