// save_project and save_copy through the dispatcher: the reply's keys, a built-in picture, and the bare error code.
#include "main/commands/dispatcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../../core/tests/temp_folder.h"
#include "command_call.h"
#include "files/content_hash.h"
#include "preview/pictures.h"

namespace {

using nlohmann::json;

// The map is filled on the first call and kept for the later ones. What carries over between the
// calls in the test is the folders on disk.
std::string call(const std::string& name, json args) {
  static const trelvik::BodyMap bodies = [] {
    trelvik::BodyMap b;
    trelvik::add_projects_bodies(b);
    return b;
  }();
  return trelvik_test::call_command(bodies, name, std::move(args));
}

TEST(ProjectCommands, Replies) {
  trelvik_test::TempFolder dir;
  const std::string d = std::filesystem::canonical(dir.path()).string();
  // One of the built-in pictures.
  const std::string picture = "mars.jpg";
  // This has to be an ASSERT, because the next line dereferences the result and must not run when
  // the picture is absent.
  ASSERT_TRUE(trelvik::picture_bytes(picture)) << "no built-in picture named " << picture;
  const std::string bytes(*trelvik::picture_bytes(picture));
  // Each written file's size and hash, as read_files gives them, for the next write's check.
  const auto on_disk = [](const std::string& written) {
    // Builds the text of one onDisk entry from the bytes that were written: "<p>" gives size 3 and
    // the hash of those three bytes.
    return R"({"size":)" + std::to_string(written.size()) + R"(,"hash":")" + trelvik::content_hash(written) + R"("})";
  };
  // The picture entry carries no bytes, only its name and the picture flag. The command has to
  // supply the built-in bytes, which the onDisk hash and the read below both confirm.
  EXPECT_EQ(call("save_project", {{"parent", d}, {"name", "Site"},
                                  {"files", {{{"name", "index.html"}, {"text", "<p>"}},
                                             {{"name", picture}, {"picture", true}}}}}),
            R"({"ok":true,"v":{"folder":")" + d + R"(/Site","paths":[")" + d + R"(/Site/index.html",")" + d +
                "/Site/" + picture + R"("],"onDisk":[)" + on_disk("<p>") + "," + on_disk(bytes) + "]}}");
  EXPECT_EQ(trelvik_test::get(d + "/Site/" + picture), bytes);
  // This depends on the save above having made Site. The same name under the same parent is then
  // refused, even with no files to write.
  EXPECT_EQ(call("save_project", {{"parent", d}, {"name", "Site"}, {"files", json::array()}}),
            R"({"ok":false,"e":"folder_exists"})");
  // The copy goes beside Site under its own name, and its page holds the text sent here, not the
  // text saved in Site.
  EXPECT_EQ(call("save_copy", {{"folder", d + "/Site"}, {"parent", d}, {"name", "Copy"},
                               {"files", {{{"name", "index.html"}, {"text", "<p>2"}}}}}),
            R"({"ok":true,"v":{"folder":")" + d + R"(/Copy","paths":[")" + d + R"(/Copy/index.html"],"onDisk":[)" +
                on_disk("<p>2") + "]}}");
  // Here the parent is the very folder being copied, so the copy would lie inside its own source.
  // The reply is the bare error code.
  EXPECT_EQ(call("save_copy", {{"folder", d + "/Site"}, {"parent", d + "/Site"}, {"name", "In"}, {"files", json::array()}}),
            R"({"ok":false,"e":"cannot_write"})");
}

}  // namespace
