// The embedded page: serve rules, and every script hash recomputed from its bytes.
#include "main/shell/app_config.h"
#include "main/shell/asset_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

using trelvik::Asset;
using trelvik::AssetTable;

// Checks serving first on a small handmade table, then on the table built into the program, and
// last the policies made for the window. The embedded table is compared with the files in ui/ and
// the font packages, read from the source tree at run time. Since a lookup can fall back to the
// main page, the tests check the key that was served as well as the asset.
TEST(AssetServe, LookupOrder) {
  AssetTable t;
  t.files.emplace("/index.html", Asset{"page", "text/html"});
  t.files.emplace("/app.js", Asset{"js", "text/javascript"});
  t.files.emplace("/help.html", Asset{"help", "text/html"});
  t.files.emplace("/docs/index.html", Asset{"docs", "text/html"});
  // The cases cover an exact hit, a dropped trailing slash, an added ".html", a folder's
  // index.html and the fallback to the main page. "/APP.JS" falls back because keys are compared
  // with their case.
  const struct {
    const char* path;
    const char* key;
  } cases[] = {
      {"/", "/index.html"},        {"", "/index.html"},          {"/app.js", "/app.js"},
      {"/app.js/", "/app.js"},     {"/help", "/help.html"},      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"}, {"/editor", "/index.html"}, {"/APP.JS", "/index.html"},
      {"/nothing/here.js", "/index.html"},
  };
  for (const auto& c : cases) {
    const auto served = trelvik::serve_asset(t, c.path);
    ASSERT_NE(served.asset, nullptr) << c.path;
    EXPECT_EQ(served.key, c.key) << c.path;
  }
  // With no main page in the table even the fallback finds nothing, and the asset is null.
  EXPECT_EQ(trelvik::serve_asset(AssetTable{}, "/").asset, nullptr);
}

TEST(EmbeddedAssets, PageIsThereAndEveryScriptHashMatchesItsBytes) {
  const AssetTable& t = trelvik::embedded_assets();
  ASSERT_TRUE(t.files.count("/index.html"));
  ASSERT_TRUE(t.files.count("/app.js"));
  std::set<std::string> expected;
  for (const auto& [key, asset] : t.files) {
    // The size test comes first because substr throws when its start lies past the end, as it
    // would for a key shorter than three characters.
    if (key.size() > 3 && key.substr(key.size() - 3) == ".js") {
      expected.insert(trelvik::script_hash(asset.bytes));
      EXPECT_EQ(asset.contentType, "text/javascript; charset=utf-8") << key;
    }
  }
  // Compared as sets, so neither the order of the hashes nor a repeated one matters.
  const std::set<std::string> got(t.scriptHashes.begin(), t.scriptHashes.end());
  EXPECT_EQ(got, expected);
  // A quoted hash source has 53 characters: 8 for the opening quote and "sha256-", 44 for the
  // base64 of 32 bytes, and 1 for the closing quote.
  for (const auto& h : t.scriptHashes) EXPECT_EQ(h.size(), 53u);
  // A null list and an empty one differ: the main page must have an entry, and that entry must
  // hold no hashes.
  ASSERT_NE(t.page_hashes("/index.html"), nullptr);
  EXPECT_TRUE(t.page_hashes("/index.html")->empty());
}

std::string file_bytes(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty string, not an error, so callers that need it to
  // exist must check.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The built index.html is the source with the module preloads of the boot
// added; each names a module the table serves. Gives back the source's bytes.
std::string without_module_preloads(const std::string& page, const AssetTable& t) {
  const std::string open = "<link rel=\"modulepreload\" href=\"";
  std::string out;
  int preloads = 0;
  for (size_t at = 0; at < page.size();) {
    // A last line without a newline makes find return npos, which min cuts to the last index. For
    // "ab\ncd" the ends are 3 and then 5. The loop condition keeps an empty page from reaching
    // size() - 1.
    const size_t end = std::min(page.find('\n', at), page.size() - 1) + 1;
    const std::string line = page.substr(at, end - at);
    if (line.rfind(open, 0) == 0) {
      const std::string href = line.substr(open.size(), line.find('"', open.size()) - open.size());
      // The href is relative and table keys start with a slash, so one is put in front.
      EXPECT_TRUE(t.files.count("/" + href)) << "a preload names a module that is not served: " << href;
      ++preloads;
    } else {
      out += line;
    }
    at = end;
  }
  EXPECT_GT(preloads, 0) << "the built page names no module preload";
  return out;
}

// A module of the boot is served as a facade: its code is in /boot.js (see
// scripts/bundle-boot.mjs, whose own test holds the facades to the modules).
bool is_boot_facade(const std::string& bytes) {
  // Both marks are needed, the opening comment and the import from the bundle. The two spellings
  // fit modules at the top of ui/ and one folder down; a facade deeper than that would not be
  // recognised and would fail the byte comparison.
  return bytes.rfind("// Built: this module's code runs in /boot.js;", 0) == 0 &&
         (bytes.find("} from './boot.js';") != std::string::npos ||
          bytes.find("} from '../boot.js';") != std::string::npos);
}

// The literals of the generated table must give back every byte: the page's own
// files as they stand in ui/ (a boot module as its facade), each served under
// its path there (never the page a missing path falls back to) with the type
// of its ending, and the fonts (binary, nearly all escapes) as npm has them.
TEST(EmbeddedAssets, BytesAreServedExactlyAsBuilt) {
  const AssetTable& t = trelvik::embedded_assets();
  const std::filesystem::path root = TRELVIK_SOURCE_DIR;
  const std::map<std::string, std::string> types = {
      {".html", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
  };
  // The counters keep the test from passing on an empty or wrongly laid out folder, where the loop
  // would compare little or nothing.
  int compared = 0;
  int nested = 0;
  int facades = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "ui")) {
    if (!entry.is_regular_file()) continue;
    // The key is the path below ui/ with forward slashes, so "ui/room/a.js" becomes "/room/a.js".
    const std::string key = "/" + entry.path().lexically_relative(root / "ui").generic_string();
    const auto served = trelvik::serve_asset(t, key);
    ASSERT_NE(served.asset, nullptr) << key;
    ASSERT_EQ(served.key, key);
    const std::string bytes = key == "/index.html" ? without_module_preloads(std::string(served.asset->bytes), t)
                                                   : std::string(served.asset->bytes);
    // A facade differs from its source file by design, so it is only counted, though its type is
    // still checked below.
    if (is_boot_facade(bytes))
      ++facades;
    else
      EXPECT_TRUE(bytes == file_bytes(entry.path())) << key;
    const auto type = types.find(entry.path().extension().string());
    ASSERT_NE(type, types.end()) << "a file of a type the page does not serve: " << key;
    EXPECT_EQ(served.asset->contentType, type->second) << key;
    ++compared;
    // The search starts behind the leading slash, so "/app.js" is not nested and "/room/a.js" is.
    if (key.find('/', 1) != std::string::npos) ++nested;
  }
  EXPECT_GT(compared, 2);
  EXPECT_GT(nested, 0) << "no file of a room of ui/ was compared";
  EXPECT_GT(facades, 1) << "the boot's modules are not served from one bundle";
  // The division drops the remainder: with 21 files compared, at most 9 may be facades.
  EXPECT_LT(facades, compared / 2) << "a module the boot never loads is in its bundle";
  const auto boot = trelvik::serve_asset(t, "/boot.js");
  ASSERT_NE(boot.asset, nullptr);
  EXPECT_EQ(boot.key, "/boot.js");
  EXPECT_EQ(boot.asset->contentType, "text/javascript; charset=utf-8");
  const std::filesystem::path fonts = root / "node_modules/@fontsource-variable";
  const struct {
    const char* key;
    const char* file;
  } font_files[] = {
      {"/fonts/atkinson-next.woff2", "atkinson-hyperlegible-next/files/atkinson-hyperlegible-next-latin-wght-normal.woff2"},
      {"/fonts/atkinson-mono.woff2", "atkinson-hyperlegible-mono/files/atkinson-hyperlegible-mono-latin-wght-normal.woff2"},
  };
  for (const auto& f : font_files) {
    // The table is searched directly, so a missing font cannot be hidden by the fallback to the
    // main page.
    const auto it = t.files.find(std::string_view(f.key));
    ASSERT_NE(it, t.files.end()) << f.key;
    const std::string expected = file_bytes(fonts / f.file);
    // Without the installed font packages the expected bytes are empty; stopping here names the
    // absent file instead of reporting a mismatch.
    ASSERT_FALSE(expected.empty()) << f.file;
    // Comparing inside EXPECT_TRUE keeps the binary bytes out of the failure message.
    EXPECT_TRUE(it->second.bytes == expected) << f.key;
    EXPECT_EQ(it->second.contentType, "font/woff2");
  }
}

TEST(EmbeddedAssets, WindowPolicyKeepsSelfAndNamesOurSchemes) {
  // The whole policy is compared as one string, so a change to any directive or to their order
  // must be made here too.
  const std::string csp = trelvik::window_csp({"'sha256-x'"});
  EXPECT_EQ(csp,
            "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: gallery: preview:; "
            "frame-src preview:; connect-src 'self'; script-src 'self' 'sha256-x'");
  const auto config = trelvik::app_context();
  EXPECT_EQ(config.window.title, "Trelvik");
  EXPECT_EQ(config.version, "0.3.0");
  EXPECT_EQ(config.description, "Trelvik: learn HTML and CSS");
  EXPECT_FALSE(config.window.visible);
  EXPECT_EQ(config.window.minWidth, 960);
  EXPECT_EQ(config.window.minHeight, 600);
  const std::string* page = config.policy_for("/index.html");
  ASSERT_NE(page, nullptr);
  // The page's policy must carry the hash of each embedded script, while the script and text files
  // asked for below have no policy of their own.
  for (const auto& h : trelvik::embedded_assets().scriptHashes) EXPECT_NE(page->find(h), std::string::npos);
  EXPECT_EQ(config.policy_for("/app.js"), nullptr);
  EXPECT_EQ(config.policy_for("/fonts/OFL.txt"), nullptr);
}

}  // namespace
