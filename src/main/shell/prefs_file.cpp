// The reader is strict so that a damaged file gives the defaults, never half a record.
#include "main/shell/prefs_file.h"

#include <charconv>
#include <cmath>

#include "files/atomic_write.h"
#include "files/path_parts.h"
#include "files/text_read.h"
#include "main/shell/app_folders.h"
#include "project/folder_paths.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

using json = nlohmann::json;

// Two layers keep two answers apart: the outer one is empty when the type is wrong, the inner one
// when the value is a valid null. Callers rely on this to clear a setting on null but leave it
// alone on, say, a number.
std::optional<std::optional<std::string>> optional_text(const json& v) {
  // A plain std::nullopt here would empty the outer layer and turn null into a type error.
  if (v.is_null()) return std::optional<std::string>();
  if (v.is_string()) return std::optional<std::string>(v.get<std::string>());
  return std::nullopt;
}

std::optional<std::vector<std::string>> text_list(const json& v) {
  if (!v.is_array()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& item : v) {
    // One item that is no string refuses the whole list, so a caller never gets a shortened one.
    if (!item.is_string()) return std::nullopt;
    out.push_back(item.get<std::string>());
  }
  return out;
}

uint32_t text_size_from(double n) {
  // Clamped as a double first, so 1e300 or -1e300 never reaches an integer cast.
  const double rounded = std::round(n);  // halves away from zero
  // Written as a negation so that NaN, which fails every ordered comparison, also gives 13. 12.5
  // rounds to 13 and stays; 24.5 rounds to 25 and is cut to 24 below.
  if (!(rounded >= 13)) return 13;
  if (rounded > 24) return 24;
  return static_cast<uint32_t>(rounded);
}

// ---- the writer ----

void put_string(std::string& out, const std::string& s) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  // Unsigned matters: as signed chars, the bytes of non-ASCII UTF-8 would be negative, pass the `<
  // 0x20` test and be escaped as control characters.
  for (const unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void put_optional_string(std::string& out, const std::optional<std::string>& s) {
  if (s)
    put_string(out, *s);
  else
    out += "null";
}

// Shortest form that reads back as the same double, with ".0" after a whole number.
void put_size(std::string& out, double v) {
  // JSON cannot write infinity or NaN. The null put here makes read_window_size refuse the whole
  // size at the next load.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  const std::string text(buf, res.ptr);
  out += text;
  // 800 is written as "800.0", while "812.5" and "1e+30" already carry a mark and stay as they
  // are.
  if (text.find_first_of(".e") == std::string::npos) out += ".0";
}

// `indent` is the column of the closing bracket; items sit two deeper. The opening bracket gets no
// indent because the caller has already written the key on that line.
void put_list(std::string& out, const std::vector<std::string>& items, int indent) {
  if (items.empty()) {
    out += "[]";
    return;
  }
  out += "[\n";
  for (size_t i = 0; i < items.size(); ++i) {
    out.append(indent + 2, ' ');
    put_string(out, items[i]);
    out += i + 1 < items.size() ? ",\n" : "\n";
  }
  out.append(indent, ' ');
  out += ']';
}

}  // namespace

std::optional<Session> read_session(const json& value) {
  // These defaults stand for absent members, so {} and [] both read as a session with no tabs, no
  // active one and no side. In the array form position decides: tabs, active, side.
  json tabs = json::array(), active, side;
  if (value.is_object()) {
    if (auto it = value.find("tabs"); it != value.end()) tabs = *it;
    if (auto it = value.find("active"); it != value.end()) active = *it;
    if (auto it = value.find("side"); it != value.end()) side = *it;
  } else if (value.is_array()) {
    if (value.size() > 3) return std::nullopt;
    if (value.size() > 0) tabs = value[0];
    if (value.size() > 1) active = value[1];
    if (value.size() > 2) side = value[2];
  } else {
    return std::nullopt;
  }
  auto tab_list = text_list(tabs);
  auto active_text = optional_text(active);
  auto side_text = optional_text(side);
  if (!tab_list || !active_text || !side_text) return std::nullopt;
  Session session{std::move(*tab_list), std::move(*active_text), std::move(*side_text)};
  // An unknown word costs only the side, whereas a wrong type above refuses the whole session.
  if (session.side && *session.side != "shown" && *session.side != "hidden") session.side.reset();
  return session;
}

std::optional<WindowSize> read_window_size(const json& value) {
  if (value.is_object()) {
    const auto w = value.find("width"), h = value.find("height");
    if (w == value.end() || h == value.end() || !w->is_number() || !h->is_number()) return std::nullopt;
    return WindowSize{w->get<double>(), h->get<double>()};
  }
  if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number())
    return WindowSize{value[0].get<double>(), value[1].get<double>()};
  return std::nullopt;
}

void apply_prefs_patch(Prefs& prefs, const json& patch) {
  if (!patch.is_object()) return;
  // Returns null for an absent key, but a pointer to a JSON null for a key set to null. The rules
  // below need that difference: absent keeps the old value, null can clear it.
  const auto member = [&patch](const char* key) -> const json* {
    const auto it = patch.find(key);
    return it == patch.end() ? nullptr : &*it;
  };
  if (const json* v = member("textSize"); v && v->is_number()) prefs.textSize = text_size_from(v->get<double>());
  if (const json* v = member("savePlace"))
    if (auto text = optional_text(*v)) prefs.savePlace = std::move(*text);
  // The list replaces the stored one; nothing is merged.
  if (const json* v = member("tried"))
    if (auto list = text_list(*v)) prefs.tried = std::move(*list);
  if (const json* v = member("typingHelpers"); v && v->is_boolean()) prefs.typingHelpers = v->get<bool>();
  if (const json* v = member("autosave"); v && v->is_boolean()) prefs.autosave = v->get<bool>();
  // Null forgets the session; a value read_session refuses leaves the old one in place.
  if (const json* v = member("session")) {
    if (v->is_null())
      prefs.session.reset();
    else if (auto session = read_session(*v))
      prefs.session = std::move(*session);
  }
}

Prefs prefs_from_text(std::string_view text) {
  Prefs prefs;
  if (!is_valid_utf8(text)) return prefs;
  // The JSON library would skip a byte-order mark; the file format does not allow one.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") return prefs;
  // With exceptions off, a syntax error comes back as a discarded value, tested next.
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return prefs;
  // Sharing the patch rules means one member of the wrong type falls back to its own default while
  // the others are still read, and a stored text size of 40 becomes 24.
  apply_prefs_patch(prefs, doc);
  // Read separately because the patch rules leave windowSize out, which also keeps set_prefs from
  // changing it.
  if (doc.is_object())
    if (const auto it = doc.find("windowSize"); it != doc.end()) prefs.windowSize = read_window_size(*it);
  return prefs;
}

// Built by hand to fix key order and spacing. Absent values are written as null, which the reader
// takes back as absent. The indents passed to put_list must match the column of the key.
std::string prefs_file_text(const Prefs& p) {
  std::string out = "{\n  \"textSize\": " + std::to_string(p.textSize) + ",\n  \"savePlace\": ";
  put_optional_string(out, p.savePlace);
  out += ",\n  \"tried\": ";
  put_list(out, p.tried, 2);
  out += std::string(",\n  \"typingHelpers\": ") + (p.typingHelpers ? "true" : "false");
  out += std::string(",\n  \"autosave\": ") + (p.autosave ? "true" : "false");
  out += ",\n  \"session\": ";
  if (p.session) {
    out += "{\n    \"tabs\": ";
    put_list(out, p.session->tabs, 4);
    out += ",\n    \"active\": ";
    put_optional_string(out, p.session->active);
    out += ",\n    \"side\": ";
    put_optional_string(out, p.session->side);
    out += "\n  }";
  } else {
    out += "null";
  }
  out += ",\n  \"windowSize\": ";
  if (p.windowSize) {
    out += "{\n    \"width\": ";
    put_size(out, p.windowSize->width);
    out += ",\n    \"height\": ";
    put_size(out, p.windowSize->height);
    out += "\n  }";
  } else {
    out += "null";
  }
  out += "\n}";
  return out;
}

LoadResult load_prefs(const std::optional<std::string>& config_folder) {
  if (!config_folder) return {std::nullopt, "no configuration folder could be found"};
  if (auto bad = make_folders(*config_folder))
    return {std::nullopt, "the configuration folder " + *config_folder + " could not be made: " + *bad};
  LoadedPrefs loaded{*config_folder + "/prefs.json", {}};
  // A pipe or a device put there gives the defaults, like any unreadable file;
  // so does one far past any size the writer makes.
  if (const auto bytes = read_regular_file(loaded.path, MAX_TEXT_FILE_BYTES)) loaded.prefs = prefs_from_text(bytes.value());
  // Dropped in memory only; the file keeps the old place until the next write.
  if (loaded.prefs.savePlace && !is_folder(*loaded.prefs.savePlace)) loaded.prefs.savePlace.reset();
  return {std::move(loaded), {}};
}

std::optional<std::string> write_prefs_file(const std::string& path, const Prefs& prefs) {
  const size_t slash = path.rfind('/');
  // `slash > 0` skips a file directly under "/", whose folder part would be empty. A failure here
  // is ignored, since the write's own result is what the caller gets.
  if (slash != std::string::npos && slash > 0) (void)make_folders(path.substr(0, slash));
  return write_file_atomic(path, prefs_file_text(prefs), false);
}

std::optional<std::string> default_save_place(const std::optional<std::string>& documents) {
  // The folder test uses the path's raw bytes; only the returned text is converted, because it
  // goes into a JSON reply.
  if (documents && is_folder(*documents)) return to_valid_utf8(*documents);
  const auto home = home_dir();
  if (!home) return std::nullopt;
  const std::string in_home = join_path(*home, "Documents");
  if (is_folder(in_home)) return to_valid_utf8(in_home);
  if (is_folder(*home)) return to_valid_utf8(*home);
  return std::nullopt;
}

nlohmann::ordered_json prefs_reply(Prefs p, const std::optional<std::string>& documents) {
  using ojson = nlohmann::ordered_json;
  if (!p.savePlace || !is_folder(*p.savePlace)) p.savePlace = default_save_place(documents);
  const auto opt = [](const std::optional<std::string>& s) { return s ? ojson(*s) : ojson(nullptr); };
  ojson reply;
  reply["textSize"] = p.textSize;
  reply["savePlace"] = opt(p.savePlace);
  reply["tried"] = p.tried;
  reply["typingHelpers"] = p.typingHelpers;
  reply["autosave"] = p.autosave;
  if (p.session) {
    ojson s;
    s["tabs"] = p.session->tabs;
    s["active"] = opt(p.session->active);
    s["side"] = opt(p.session->side);
    reply["session"] = std::move(s);
  } else {
    reply["session"] = nullptr;
  }
  if (p.windowSize)
    reply["windowSize"] = ojson{{"width", p.windowSize->width}, {"height", p.windowSize->height}};
  else
    reply["windowSize"] = nullptr;
  return reply;
}

}  // namespace trelvik
