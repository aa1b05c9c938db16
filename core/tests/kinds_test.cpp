// File kinds and editor languages against the case table the page's test reads too.
#include "kinds/kinds.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using nlohmann::ordered_json;

// Checks the kind, extension, language and config functions against one JSON case table, a section
// for each test. The table is parsed on the first call and shared from then on. Its type keeps the
// order of keys, which the byte comparison of the config needs.
const ordered_json& cases() {
  static const ordered_json doc = [] {
    std::ifstream in(TRELVIK_SOURCE_DIR "/tests/cases/kinds.json");
    return ordered_json::parse(in);
  }();
  return doc;
}

TEST(Kinds, KindForPath) {
  for (const auto& c : cases()["kindForPath"]) {
    const std::string name = c["name"];
    const trelvik::FileKind* kind = trelvik::kind_for_path(name);
    // A null in the table means that the path has no kind.
    if (c["kind"].is_null())
      EXPECT_EQ(kind, nullptr) << name;
    else
      EXPECT_TRUE(kind && kind->id == c["kind"].get<std::string>()) << name;
  }
}

TEST(Kinds, PathExtension) {
  for (const auto& c : cases()["pathExtension"]) {
    const std::string path = c["path"];
    const auto ext = trelvik::path_extension(path);
    if (c["ext"].is_null())
      EXPECT_FALSE(ext.has_value()) << path;
    else
      EXPECT_EQ(ext.value_or("<none>"), c["ext"].get<std::string>()) << path;
  }
}

TEST(Kinds, ExtensionThatIsNotUtf8CountsAsNone) {
  EXPECT_FALSE(trelvik::path_extension("page.\xFFhtml").has_value());
  EXPECT_EQ(trelvik::kind_for_path("page.\xFFhtml"), nullptr);
}

TEST(Kinds, LanguageForName) {
  for (const auto& c : cases()["languageForName"]) {
    const std::string name = c["name"];
    EXPECT_EQ(trelvik::language_for_name(name).id, c["language"].get<std::string>()) << name;
  }
}

TEST(Kinds, AppConfigHasTheExactBytesAndKeyOrder) {
  const std::string want = cases()["appConfig"].dump();
  EXPECT_EQ(trelvik::app_config_json().dump(), want);
  // The same address twice: both calls refer to one lasting object.
  EXPECT_EQ(&trelvik::app_config_json(), &trelvik::app_config_json());
}

}  // namespace
