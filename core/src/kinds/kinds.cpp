// The tables are constants: readable from any thread without a lock.
#include "kinds/kinds.h"

#include "files/path_parts.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

using Words = std::span<const std::string_view>;

namespace ext {
constexpr std::string_view JS[] = {"js", "mjs", "cjs", "jsx"};
constexpr std::string_view TS[] = {"ts", "mts", "cts", "tsx"};
constexpr std::string_view JSON[] = {"json", "jsonc", "webmanifest"};
constexpr std::string_view MD[] = {"md", "markdown"};
constexpr std::string_view XML[] = {"xml", "svg", "xsl", "plist"};
constexpr std::string_view SCSS[] = {"scss"};
constexpr std::string_view SASS[] = {"sass"};
constexpr std::string_view LESS[] = {"less"};
constexpr std::string_view YAML[] = {"yml", "yaml"};
constexpr std::string_view PY[] = {"py", "pyw"};
constexpr std::string_view PHP[] = {"php"};
constexpr std::string_view SQL[] = {"sql"};
constexpr std::string_view CPP[] = {"c", "h", "cpp", "cc", "cxx", "hpp", "hh"};
constexpr std::string_view JAVA[] = {"java"};
constexpr std::string_view GO[] = {"go"};
constexpr std::string_view RS[] = {"rs"};
constexpr std::string_view CS[] = {"cs"};
constexpr std::string_view KT[] = {"kt", "kts"};
constexpr std::string_view SWIFT[] = {"swift"};
constexpr std::string_view LUA[] = {"lua"};
constexpr std::string_view SH[] = {"sh", "bash", "zsh"};
constexpr std::string_view PS[] = {"ps1", "psm1", "psd1"};
constexpr std::string_view RB[] = {"rb"};
constexpr std::string_view TOML[] = {"toml"};
constexpr std::string_view INI[] = {"ini", "cfg", "conf", "env", "properties"};
constexpr std::string_view TXT[] = {"txt", "log", "csv", "tsv"};
}  // namespace ext

namespace names {
// A name whose only dot comes first, or that has no dot, gets no extension from path_extension, so
// these lists are the only way to its row. "prod.env" is found by its extension, ".env" by its
// name.
constexpr std::string_view SH[] = {".bashrc", ".zshrc", ".profile"};
constexpr std::string_view RB[] = {"Gemfile", "Rakefile"};
constexpr std::string_view INI[] = {".env", ".editorconfig"};
}  // namespace names

// Only A to Z fold: an extension with other letters matches byte for byte.
bool equal_ascii_fold(std::string_view a, std::string_view b) {
  // Equal sizes are what lets the loop use one index for both views.
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// An empty list matches nothing, which is how rows without whole names drop out of the first pass
// in language_for_name.
bool any_equal(Words words, std::string_view s) {
  for (const auto w : words)
    if (equal_ascii_fold(w, s)) return true;
  return false;
}

nlohmann::ordered_json words_json(Words words) {
  // Starting from an explicit array makes an empty list come out as [] and not as null, as for the
  // names of most languages.
  auto list = nlohmann::ordered_json::array();
  for (const auto w : words) list.push_back(std::string(w));
  return list;
}

nlohmann::ordered_json kind_json(const FileKind& k) {
  // ordered_json keeps the order of insertion, so the order of these assignments is the key order
  // in the reply. Moving a line changes the dumped text.
  nlohmann::ordered_json j;
  j["id"] = k.id;
  j["extensions"] = words_json(k.extensions);
  j["label"] = k.label;
  j["blurb"] = k.blurb;
  j["defaultStem"] = k.defaultStem;
  j["primaryExt"] = k.primaryExt;
  j["icon"] = k.icon;
  j["colorToken"] = k.colorToken;
  j["language"] = k.language;
  j["previewMode"] = k.previewMode;
  j["isPage"] = k.isPage;
  j["openFirst"] = k.openFirst;
  j["teaching"] = k.teaching;
  return j;
}

nlohmann::ordered_json language_json(const LanguageRow& row) {
  nlohmann::ordered_json j;
  j["id"] = row.id;
  j["label"] = row.label;
  j["extensions"] = words_json(row.extensions);
  j["names"] = words_json(row.names);
  j["tidy"] = row.tidy;
  j["letters"] = row.letters;
  return j;
}

}  // namespace

// The "text" row must stay last, because language_for_name returns LANGUAGES.back() when nothing
// matches. The spans point into the constant arrays above, which live as long as the program.
const std::array<LanguageRow, 26> LANGUAGES = {{
    {"javascript", "JavaScript", ext::JS, {}, "on", "JS"},
    {"typescript", "TypeScript", ext::TS, {}, "on", "TS"},
    {"json", "JSON", ext::JSON, {}, "on", "JSON"},
    {"markdown", "Markdown", ext::MD, {}, "off-meaning", "MD"},
    {"xml", "XML", ext::XML, {}, "on", "XML"},
    {"scss", "SCSS", ext::SCSS, {}, "on", "SCSS"},
    {"sass", "Sass", ext::SASS, {}, "off-meaning", "SASS"},
    {"less", "Less", ext::LESS, {}, "on", "LESS"},
    {"yaml", "YAML", ext::YAML, {}, "off-meaning", "YAML"},
    {"python", "Python", ext::PY, {}, "off-meaning", "PY"},
    {"php", "PHP", ext::PHP, {}, "on", "PHP"},
    {"sql", "SQL", ext::SQL, {}, "on", "SQL"},
    {"cpp", "C and C++", ext::CPP, {}, "on", "C"},
    {"java", "Java", ext::JAVA, {}, "on", "JAVA"},
    {"go", "Go", ext::GO, {}, "on", "GO"},
    {"rust", "Rust", ext::RS, {}, "on", "RS"},
    {"csharp", "C#", ext::CS, {}, "off-no-rules", "C#"},
    {"kotlin", "Kotlin", ext::KT, {}, "off-no-rules", "KT"},
    {"swift", "Swift", ext::SWIFT, {}, "off-no-rules", "SWFT"},
    {"lua", "Lua", ext::LUA, {}, "off-no-rules", "LUA"},
    {"shell", "Shell", ext::SH, names::SH, "off-no-rules", "SH"},
    {"powershell", "PowerShell", ext::PS, {}, "off-no-rules", "PS"},
    {"ruby", "Ruby", ext::RB, names::RB, "off-meaning", "RB"},
    {"toml", "TOML", ext::TOML, {}, "off-no-rules", "TOML"},
    {"ini", "Settings", ext::INI, names::INI, "off-no-rules", "INI"},
    {"text", "Text", ext::TXT, {}, "off-no-rules", "TXT"},
}};

std::optional<std::string_view> path_extension(std::string_view path) {
  const auto name = file_name_of(path);
  if (!name) return std::nullopt;
  // The last dot counts, so "site.min.css" has the extension "css".
  const size_t dot = name->rfind('.');
  // A dot at 0 only marks a hidden name: ".bashrc" has no extension, while ".a.css" has "css"
  // because its last dot is at 2.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  // For a name that ends in a dot, dot + 1 equals the size, which substr accepts and answers with
  // an empty view. No table holds an empty word, so the lookups then find nothing.
  const std::string_view ext = name->substr(dot + 1);
  if (!is_valid_utf8(ext)) return std::nullopt;
  return ext;
}

// Case does not matter: "A.HTM" finds the html row. A null result means a file of neither kind,
// and scan_folder uses that to leave entries out.
const FileKind* kind_for_path(std::string_view path) {
  const auto ext = path_extension(path);
  if (!ext) return nullptr;
  for (const auto& kind : KINDS)
    if (any_equal(kind.extensions, *ext)) return &kind;
  return nullptr;
}

// All whole names are tried before any extension, so a name match in a late row beats an extension
// match in an early one. The names are compared with the full argument: "Gemfile" finds Ruby, but
// "/x/Gemfile" falls through to the text row.
const LanguageRow& language_for_name(std::string_view name) {
  for (const auto& row : LANGUAGES)
    if (any_equal(row.names, name)) return row;
  if (const auto ext = path_extension(name))
    for (const auto& row : LANGUAGES)
      if (any_equal(row.extensions, *ext)) return row;
  return LANGUAGES.back();
}

const nlohmann::ordered_json& app_config_json() {
  // The local static is filled on the first call, and the language makes other threads wait until
  // that is done. Later calls return the same object, so a reference to it stays good.
  static const nlohmann::ordered_json config = [] {
    nlohmann::ordered_json j;
    j["kinds"] = nlohmann::ordered_json::array();
    for (const auto& kind : KINDS) j["kinds"].push_back(kind_json(kind));
    // This kind has no extensions and is not a row of KINDS, so it travels under its own key
    // instead of in the list above.
    j["codeKind"] = kind_json(CODE_KIND);
    j["languages"] = nlohmann::ordered_json::array();
    for (const auto& row : LANGUAGES) j["languages"].push_back(language_json(row));
    j["scriptPolicy"] = "blocked";
    return j;
  }();
  return config;
}

}  // namespace trelvik
