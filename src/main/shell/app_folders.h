// Where the application keeps its per-user files, and where its gallery ships.
#pragma once

#include <optional>
#include <string>

namespace trelvik {

// HOME when it is not empty, else the home folder of the user database entry.
std::optional<std::string> home_dir();

// XDG_CONFIG_HOME (or ~/.config) joined with the app id: prefs.json lives here.
std::optional<std::string> config_dir();

// XDG_STATE_HOME (or ~/.local/state) joined with the app id: errors.log and test reports.
std::optional<std::string> log_dir();

// Creates the folder and any missing parents (0777 before the umask). Answers
// nothing on success (an existing folder included), else the system's error text.
std::optional<std::string> make_folders(const std::string& path);

// The template gallery folder, set once by set-up; empty before and when unknown.
const std::string& gallery_dir();
void set_gallery_dir(std::string folder);

// The gallery folder for an executable at the given canonical path:
// <exe folder>/../share/trelvik/gallery, the ".." kept; empty without a parent.
std::string gallery_dir_for_exe(const std::string& exe_path);

// The icon theme folder beside an executable: <exe folder>/../share/icons, as
// the build tree and an installed copy both lay it out; empty without a parent.
std::string icons_dir_for_exe(const std::string& exe_path);

}  // namespace trelvik
