// prefs.json: the patch rules, the strict reader and the fixed-layout writer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "main/shell/prefs.h"

namespace trelvik {

// Changes only the members of the patch that have the right type; anything
// that is not an object changes nothing. Never touches windowSize.
void apply_prefs_patch(Prefs& prefs, const nlohmann::json& patch);

// The object or array form of a Session; nothing when any member has the wrong type.
std::optional<Session> read_session(const nlohmann::json& value);

// {"width": n, "height": n} or [n, n]; nothing for every other form.
std::optional<WindowSize> read_window_size(const nlohmann::json& value);

// The file's bytes read onto the defaults. Not UTF-8, a byte-order mark, text
// after the value or not JSON: the defaults.
Prefs prefs_from_text(std::string_view text);

// The whole record in the file's fixed layout (no line break at the end).
std::string prefs_file_text(const Prefs& prefs);

struct LoadedPrefs {
  std::string path;  // the configuration folder joined with "prefs.json"
  Prefs prefs;
};

// Creates the configuration folder and reads prefs.json from it. Fails only when
// the folder is unknown or cannot be made; the answer then holds the reason.
struct LoadResult {
  std::optional<LoadedPrefs> loaded;
  std::string error;
};
LoadResult load_prefs(const std::optional<std::string>& config_folder);

// Writes the whole record atomically; nothing on success, else a FileErrorCode.
std::optional<std::string> write_prefs_file(const std::string& path, const Prefs& prefs);

// The place a first save offers when none is stored, always a folder that is
// there: the desktop's documents folder (`documents`, as the desktop names it),
// else ~/Documents, else the home folder; nothing when none of them is.
std::optional<std::string> default_save_place(const std::optional<std::string>& documents);

// The reply of get_prefs: a savePlace that is no folder becomes the default
// place (in the reply only).
nlohmann::ordered_json prefs_reply(Prefs prefs, const std::optional<std::string>& documents);

}  // namespace trelvik
