// The per-user folders follow the XDG rules; creating them reports real failures.
#include "main/shell/app_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using trelvik::config_dir;
using trelvik::log_dir;

using EnvScope = trelvik_test::ScopedEnv;

// Pins how the per-user folders follow from the environment, how folders are created, and where
// the gallery and icons lie relative to the executable. The first table shows that a relative or
// empty XDG value counts like a missing one and falls back to the place under HOME. The scoped
// variables are set anew for each case.
TEST(AppFolders, XdgRules) {
  const struct {
    const char* home;
    const char* config;
    const char* state;
    const char* want_config;
    const char* want_log;
  } cases[] = {
      {"/h", nullptr, nullptr, "/h/.config/org.trelvik.Trelvik", "/h/.local/state/org.trelvik.Trelvik"},
      {"/h", "/c", "/s", "/c/org.trelvik.Trelvik", "/s/org.trelvik.Trelvik"},
      {"/h", "relative", "", "/h/.config/org.trelvik.Trelvik", "/h/.local/state/org.trelvik.Trelvik"},
  };
  for (const auto& c : cases) {
    EnvScope home("HOME", c.home), config("XDG_CONFIG_HOME", c.config), state("XDG_STATE_HOME", c.state);
    // An absent folder becomes "?", which matches no expected path and fails the check with a
    // readable value.
    EXPECT_EQ(config_dir().value_or("?"), c.want_config);
    EXPECT_EQ(log_dir().value_or("?"), c.want_log);
  }
}

TEST(AppFolders, MakeFolders) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path base = fs::temp_directory_path() / ("trelvik-folders-" + std::to_string(getpid()));
  fs::remove_all(base);
  fs::create_directories(base);
  // The result is true on failure, so EXPECT_FALSE means the folders were made.
  EXPECT_FALSE(trelvik::make_folders((base / "a/b/c").string()));
  EXPECT_TRUE(fs::is_directory(base / "a/b/c"));
  EXPECT_FALSE(trelvik::make_folders((base / "a/b/c").string())) << "an existing folder is fine";
  std::ofstream(base / "file") << "x";
  // A plain file in the folder's place must be reported, and so must one standing where a parent
  // is needed.
  EXPECT_TRUE(trelvik::make_folders((base / "file").string()));
  EXPECT_TRUE(trelvik::make_folders((base / "file/sub").string()));
  fs::remove_all(base);
}

TEST(AppFolders, GalleryBesideTheExecutable) {
  EXPECT_EQ(trelvik::gallery_dir_for_exe("/opt/t/bin/trelvik"), "/opt/t/bin/../share/trelvik/gallery");
  // An executable directly under "/" has an empty folder part, so the result starts with "/..". A
  // path without any slash gives an empty string instead.
  EXPECT_EQ(trelvik::gallery_dir_for_exe("/trelvik"), "/../share/trelvik/gallery");
  EXPECT_EQ(trelvik::gallery_dir_for_exe("trelvik"), "");
  EXPECT_EQ(trelvik::icons_dir_for_exe("/opt/t/bin/trelvik"), "/opt/t/bin/../share/icons");
  EXPECT_EQ(trelvik::icons_dir_for_exe("trelvik"), "");
}

}  // namespace
