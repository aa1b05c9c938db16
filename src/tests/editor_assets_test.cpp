// The editor's files in the embedded table: the bundle, one module per
// language, and every file they import, so that no load fails in the page.
#include "main/shell/asset_table.h"

#include <gtest/gtest.h>

#include <vector>
#include <string>
#include <string_view>

namespace {

// Resolves "./x.js" or "../x.js" against the folder of `from` ("/editor/a.js").
std::string resolve(const std::string& from, std::string target) {
  // The folder is kept without its final slash. From "/editor/a.js" it is "/editor", so "./x.js"
  // gives "/editor/x.js", and "../x.js" shortens it to nothing and gives "/x.js".
  std::string dir = from.substr(0, from.rfind('/'));
  while (true) {
    if (target.rfind("./", 0) == 0) {
      target.erase(0, 2);
    } else if (target.rfind("../", 0) == 0) {
      target.erase(0, 3);
      // At the top the folder is already empty and stays so, which means extra "../" steps stop at
      // the root.
      dir = dir.substr(0, dir.rfind('/'));
    } else {
      break;
    }
  }
  return dir + "/" + target;
}

// The relative module paths a minified script imports: `from"./x.js"` and `import("./x.js")`.
std::vector<std::string> relative_imports(std::string_view text) {
  std::vector<std::string> found;
  // Looks for a quote directly followed by a dot, then decides from the text just before it
  // whether this is an import. Single quotes or a blank after `from` are not recognized, which
  // fits minified code only.
  for (size_t at = text.find("\"."); at != std::string_view::npos; at = text.find("\".", at + 1)) {
    const std::string_view before = text.substr(0, at);
    const bool is_import = (before.size() >= 4 && before.substr(before.size() - 4) == "from") ||
                           (before.size() >= 7 && before.substr(before.size() - 7) == "import(");
    const size_t end = text.find('"', at + 1);
    if (!is_import || end == std::string_view::npos) continue;
    const std::string_view path = text.substr(at + 1, end - at - 1);
    // Drops strings that begin with a dot but are no relative path, such as ".js".
    if (path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) found.emplace_back(path);
  }
  return found;
}

TEST(EditorAssets, BundleAndLanguageModulesAreEmbedded) {
  const auto& files = trelvik::embedded_assets().files;
  EXPECT_TRUE(files.count("/editor.bundle.js"));
  for (const char* id : {"javascript", "typescript", "json", "markdown", "xml", "scss", "sass", "less", "yaml",
                         "python", "php", "sql", "cpp", "java", "go", "rust", "swift", "lua", "shell",
                         "powershell", "ruby", "toml", "ini"}) {
    EXPECT_TRUE(files.count("/editor/" + std::string(id) + ".js")) << id;
  }
  // These ids must not have a module file of their own.
  for (const char* id : {"csharp", "kotlin", "text", "html", "css"}) {
    EXPECT_FALSE(files.count("/editor/" + std::string(id) + ".js")) << id;
  }
}

TEST(EditorAssets, EveryRelativeImportOfTheEditorIsEmbedded) {
  const auto& files = trelvik::embedded_assets().files;
  // Guards against an empty pass: if the scan recognized no import at all, the loop would check
  // nothing and still succeed. The 23 required below equals the number of language ids listed in
  // the test above.
  int imports = 0;
  for (const auto& [key, asset] : files) {
    const std::string name(key);
    if (name != "/editor.bundle.js" && name.rfind("/editor/", 0) != 0) continue;
    for (const auto& path : relative_imports(asset.bytes)) {
      const std::string target = resolve(name, path);
      EXPECT_TRUE(files.count(target)) << name << " imports " << target;
      ++imports;
    }
  }
  EXPECT_GT(imports, 23);
}

}  // namespace
