// XDG base folders, read the way GLib reads them, without needing GLib here.
#include "main/shell/app_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "main/shell/app_config.h"

namespace trelvik {
namespace {

// An empty variable falls back like a relative one, since its first character is not a slash. With
// XDG_CONFIG_HOME=conf and HOME=/home/u, the config base is /home/u/.config.
std::optional<std::string> base_folder(const char* variable, const char* fallback_under_home) {
  // Relative values are invalid by the XDG rules and are ignored.
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return std::string(value);
  auto home = home_dir();
  if (!home) return std::nullopt;
  return *home + "/" + fallback_under_home;
}

// Being local to the function, the string is built on first use. gallery_dir() hands out a
// reference to it, so a later set_gallery_dir() changes what earlier callers see.
std::string& gallery_cell() {
  static std::string folder;
  return folder;
}

}  // namespace

std::optional<std::string> home_dir() {
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home);
  const passwd* entry = ::getpwuid(::getuid());
  // The entry lives in storage that a later user database call may overwrite, hence the copy.
  if (entry && entry->pw_dir && entry->pw_dir[0]) return std::string(entry->pw_dir);
  return std::nullopt;
}

std::optional<std::string> config_dir() {
  auto base = base_folder("XDG_CONFIG_HOME", ".config");
  if (!base) return std::nullopt;
  return *base + "/" + APP_ID;
}

std::optional<std::string> log_dir() {
  auto base = base_folder("XDG_STATE_HOME", ".local/state");
  if (!base) return std::nullopt;
  return *base + "/" + APP_ID;
}

std::optional<std::string> make_folders(const std::string& path) {
  if (path.empty()) return std::string("empty path");
  // Starting at 1 skips a leading slash, so mkdir never gets an empty name. For "/a/b" the rounds
  // make "/a", then "/a/b", where find answers npos and substr takes the whole path.
  for (size_t at = 1;; ++at) {
    at = path.find('/', at);
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return std::string(std::strerror(errno));
    if (at == std::string::npos) break;
  }
  // EEXIST is also what mkdir reports for a plain file of that name, so only this check proves the
  // last part is a folder.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::string(std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return std::string(std::strerror(ENOTDIR));
  return std::nullopt;
}

const std::string& gallery_dir() { return gallery_cell(); }

void set_gallery_dir(std::string folder) { gallery_cell() = std::move(folder); }

namespace {

// "/usr/bin/x" gives "/usr/bin/" plus below; for "/x" the parent is "/" itself, and no second
// slash is added.
std::string beside_exe(const std::string& exe_path, const char* below) {
  const size_t slash = exe_path.rfind('/');
  if (slash == std::string::npos) return {};
  const std::string parent = slash == 0 ? "/" : exe_path.substr(0, slash);
  return parent + (parent == "/" ? "" : "/") + below;
}

}  // namespace

std::string gallery_dir_for_exe(const std::string& exe_path) { return beside_exe(exe_path, "../share/trelvik/gallery"); }

std::string icons_dir_for_exe(const std::string& exe_path) { return beside_exe(exe_path, "../share/icons"); }

}  // namespace trelvik
