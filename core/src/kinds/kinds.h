// File kinds and editor languages: fixed tables shared by the native side and the page.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

namespace trelvik {

// Fields in the key order of the JSON form.
struct FileKind {
  std::string_view id;
  std::span<const std::string_view> extensions;  // lower case, no dot
  std::string_view label;
  std::string_view blurb;
  std::string_view defaultStem;
  std::string_view primaryExt;
  std::string_view icon;        // sprite symbol "i-" + icon
  std::string_view colorToken;  // style variable "--" + colorToken
  std::string_view language;
  std::string_view previewMode;  // "morph", "swap" or "none"
  bool isPage;
  std::string_view openFirst;
  bool teaching;
};

struct LanguageRow {
  std::string_view id;
  std::string_view label;
  std::span<const std::string_view> extensions;
  std::span<const std::string_view> names;  // whole file names, tested before extensions
  std::string_view tidy;                    // "on", "off-meaning" or "off-no-rules"
  std::string_view letters;
};

namespace kind_data {
inline constexpr std::string_view HTML[] = {"html", "htm"};
inline constexpr std::string_view CSS[] = {"css"};
}  // namespace kind_data

// Lookups go through these in order.
inline constexpr std::array<FileKind, 2> KINDS = {{
    {"html", kind_data::HTML, "HTML page", "A new page", "planets", "html", "html-file", "html", "html", "morph",
     true, "Open an HTML page first.", true},
    {"css", kind_data::CSS, "CSS file", "A place for style", "more-style", "css", "css-file", "css", "css", "swap",
     false, "Open a CSS file first.", true},
}};

// Every file no row of KINDS claims; never found by extension.
inline constexpr FileKind CODE_KIND = {"code", {}, "File", "", "", "", "files", "ink2", "text", "none",
                                       false, "", false};

// 26 rows; the first match wins. HTML and CSS have none: their kinds name them.
extern const std::array<LanguageRow, 26> LANGUAGES;

// The extension of the last component: none without a dot, when the only dot
// is the first character, or when it is not UTF-8; "" for a name ending in a dot.
std::optional<std::string_view> path_extension(std::string_view path);

// A row of KINDS, or nullptr.
const FileKind* kind_for_path(std::string_view path);

// The editor language of a file of no teaching kind; the "text" row when nothing matches.
const LanguageRow& language_for_name(std::string_view name);

// The reply of get_app_config, built once; its compact dump is the exact reply.
const nlohmann::ordered_json& app_config_json();

}  // namespace trelvik
