// The preview store: buffers and picture buffers, the roots and the whole-component check.
#include "preview/preview_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "main/commands/command_records.h"
#include "preview/commands_preview.h"
#include "preview/pictures.h"
#include "preview/preview_roots.h"

namespace {

namespace fs = std::filesystem;
using namespace trelvik;
using nlohmann::json;

// Each call to set_buffers adds to what is stored and replaces nothing else, so the checks build
// on the calls before them.
TEST(PreviewBuffers, TextsPicturesAndDrops) {
  PreviewStore store;
  set_buffers(store, {});
  EXPECT_TRUE(store.buffers.empty());

  // With "picture" true the text beside it is ignored, unknown keys do no harm, and a picture name
  // without known bytes stores nothing.
  set_buffers(store, buffer_files_from_json(json::parse(R"([
    {"path": "__new/p1/index.html", "text": "<p>one"},
    {"path": "__new/p1/sun.jpg", "picture": true, "text": "ignored"},
    {"path": "__new/p1/nobody.jpg", "picture": true},
    {"path": "/site/a.html", "text": "a", "extra": 1}
  ])")));
  EXPECT_EQ(buffer_text(store, "__new/p1/index.html"), "<p>one");
  EXPECT_EQ(buffer_picture(store, "__new/p1/sun.jpg"), picture_bytes("sun.jpg"));
  EXPECT_FALSE(buffer_text(store, "__new/p1/sun.jpg")) << "a picture record stores only the picture";
  EXPECT_FALSE(buffer_picture(store, "__new/p1/nobody.jpg"));
  EXPECT_EQ(buffer_text(store, "/site/a.html"), "a");

  // A text after a picture of the same path: both stay, the text is served first.
  set_buffers(store, {{"__new/p1/sun.jpg", "now text", false}});
  EXPECT_EQ(buffer_text(store, "__new/p1/sun.jpg"), "now text");
  EXPECT_TRUE(buffer_picture(store, "__new/p1/sun.jpg"));
  // An unknown picture name leaves what was there.
  set_buffers(store, {{"/site/a.html", "", true}});
  EXPECT_EQ(buffer_text(store, "/site/a.html"), "a");

  // One drop clears both the text and the picture of a path, and a path that was never stored is
  // passed over.
  drop_buffers(store, {"__new/p1/sun.jpg", "/never/there.html"});
  EXPECT_FALSE(buffer_text(store, "__new/p1/sun.jpg"));
  EXPECT_FALSE(buffer_picture(store, "__new/p1/sun.jpg"));
  EXPECT_EQ(buffer_text(store, "__new/p1/index.html"), "<p>one");
}

// The reader returns the error text, or nothing for a good record. Only path is required; text and
// picture may be absent but must have the right type when given.
TEST(PreviewBuffers, RecordReader) {
  EXPECT_FALSE(read_buffer_file(json::parse(R"({"path": "a", "text": "t", "picture": false, "other": 3})")));
  EXPECT_FALSE(read_buffer_file(json::parse(R"({"path": "a"})")));
  EXPECT_EQ(read_buffer_file(json::parse(R"({"text": "t"})")).value_or(""), "missing field `path`");
  EXPECT_EQ(read_buffer_file(json::parse(R"({"path": 5})")).value_or(""),
            "invalid type: integer `5`, expected a string");
  EXPECT_EQ(read_buffer_file(json::parse(R"({"path": "a", "picture": "yes"})")).value_or(""),
            "invalid type: string \"yes\", expected a boolean");
  EXPECT_EQ(read_buffer_file(json::parse(R"("a")")).value_or(""), "invalid type: string \"a\", expected struct BufferFile");
}

// The tree holds the root candidate site, a sibling whose name starts the same way, and a folder
// outside that is reached through a file link and a folder link. No root is added here, since the
// tests differ in which one they add and how it is spelled.
class PreviewRoots : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tvroots-XXXXXX";
    // Stored roots and resolved results are compared with at(), so the base has to be free of
    // links itself.
    base_ = fs::canonical(::mkdtemp(pattern));
    fs::create_directories(base_ / "site/sub");
    fs::create_directories(base_ / "site2");
    fs::create_directories(base_ / "outside");
    std::ofstream(base_ / "site/index.html") << "x";
    std::ofstream(base_ / "site/sub/a.css") << "x";
    std::ofstream(base_ / "site2/b.html") << "x";
    std::ofstream(base_ / "outside/secret.html") << "x";
    fs::create_symlink(base_ / "outside/secret.html", base_ / "site/link.html");
    fs::create_symlink(base_ / "outside", base_ / "site/out");
  }
  void TearDown() override { fs::remove_all(base_); }
  std::string at(const char* rel) const { return (base_ / rel).string(); }

  fs::path base_;
  PreviewStore store_;
};

// Paths are resolved first and then compared with the root part by part. As plain text, the path
// of site2/b.html does begin with that of site, so a comparison by characters would let it in. A
// path that cannot be resolved is in no root.
TEST_F(PreviewRoots, WholeComponentsOfResolvedPaths) {
  add_root(store_, at("site") + "/");  // stored as /…/site
  const struct {
    std::string path;
    bool inside;
  } cases[] = {
      {at("site"), true},
      {at("site/index.html"), true},
      {at("site/sub/a.css"), true},
      {at("site/sub/../index.html"), true},
      {at("site2/b.html"), false},       // a sibling whose name begins with the root's
      {at("site/missing.html"), false},
      {at("site/link.html"), false},     // a link inside that leads outside
      {at("site/out/secret.html"), false},
      {at("outside/secret.html"), false},
      {at("site/../outside/secret.html"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_in_preview_roots(store_, c.path), c.inside) << c.path;
  // The result is the resolved path without the .. segment; callers go on with this one and not
  // with the path they passed in.
  EXPECT_EQ(resolve_in_preview_roots(store_, at("site/sub/../index.html")), at("site/index.html"));
}

TEST_F(PreviewRoots, AddAndRemove) {
  add_root(store_, at("site"));
  // The trailing slash is gone before storing, so both spellings give one entry.
  add_root(store_, at("site/"));
  EXPECT_EQ(store_.roots.size(), 1u);
  // Removal resolves its argument as well: site/sub/.. is site, so another spelling finds the
  // stored root.
  remove_root(store_, at("site/sub/.."));
  EXPECT_TRUE(store_.roots.empty());
  EXPECT_FALSE(is_in_preview_roots(store_, at("site/index.html")));

  // A folder that does not exist is kept as given and contains nothing.
  add_root(store_, at("later"));
  EXPECT_EQ(store_.roots.count(at("later")), 1u);
  EXPECT_FALSE(is_in_preview_roots(store_, at("later/index.html")));

  // A link to a folder is stored resolved.
  fs::create_symlink(base_ / "site2", base_ / "alias");
  add_root(store_, at("alias"));
  // Only the alias was added, yet the folder's real path is inside, because the root is stored
  // under the link's target.
  EXPECT_TRUE(is_in_preview_roots(store_, at("site2/b.html")));
}

}  // namespace
