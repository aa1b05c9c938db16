// The desktop services open only web addresses and what lies inside a preview root.
#include "main/shell/desktop_rules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "preview/preview_roots.h"

namespace {

namespace fs = std::filesystem;

TEST(DesktopRules, WebAddresses) {
  const struct {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://example.org/a b", true}, {"http://", true},          {"HTTPS://example.org", false},
      {" https://example.org", false},   {"mailto:a@b.c", false},    {"file:///etc/passwd", false},
      {"https:/example.org", false},     {"javascript:alert(1)", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(trelvik::is_web_address(c.url), c.ok) << c.url;
}

TEST(DesktopRules, RootsAndResolvedPaths) {
  // The temp folder is resolved first because the expected values are compared as text with
  // resolved paths; a temp folder that is itself a link would make them differ. The process id
  // keeps parallel runs apart.
  const fs::path base = fs::canonical(fs::temp_directory_path()) / ("trelvik-desk-" + std::to_string(getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "proj/css");
  fs::create_directories(base / "other");
  std::ofstream(base / "proj/index.html") << "<p>";
  fs::create_directory_symlink(base / "proj", base / "link");
  // The text of this path starts with the root, yet it resolves to the sibling folder "other", so
  // a check by prefix alone would let it through.
  fs::create_symlink(base / "other", base / "proj/escape");

  trelvik::PreviewStore store;
  trelvik::add_root(store, (base / "proj").string());
  const std::string b = base.string();
  const struct {
    std::string path;
    // No value means refused. Accepted paths come back resolved, so "/link/index.html" is expected
    // as "/proj/index.html". A file inside the root has a page but no folder.
    std::optional<std::string> folder, page;
  } cases[] = {
      {b + "/proj", b + "/proj", b + "/proj"},
      {b + "/proj/css", b + "/proj/css", b + "/proj/css"},
      {b + "/link", b + "/proj", b + "/proj"},  // reaches the root through a link
      {b + "/proj/index.html", std::nullopt, b + "/proj/index.html"},
      {b + "/link/index.html", std::nullopt, b + "/proj/index.html"},
      {b, std::nullopt, std::nullopt},
      {b + "/other", std::nullopt, std::nullopt},
      {b + "/proj/escape", std::nullopt, std::nullopt},  // a link out of the root
      {b + "/proj/missing.html", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trelvik::folder_to_show(store, c.path), c.folder) << c.path;
    EXPECT_EQ(trelvik::page_to_open(store, c.path), c.page) << c.path;
  }
  fs::remove_all(base);
}

}  // namespace
