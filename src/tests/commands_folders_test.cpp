// scan_folder and plan_open through the dispatcher: the exact key order of their replies.
#include "main/commands/dispatcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../../core/tests/temp_folder.h"
#include "command_call.h"

namespace {

using nlohmann::json;
using trelvik_test::put;

// The body map is a function-local static, so it is filled once, on the first call, and later
// calls in the test reuse it.
std::string call(const std::string& name, json args) {
  static const trelvik::BodyMap bodies = [] {
    trelvik::BodyMap b;
    trelvik::add_folders_bodies(b);
    return b;
  }();
  return trelvik_test::call_command(bodies, name, std::move(args));
}

TEST(FolderCommands, Replies) {
  trelvik_test::TempFolder dir;
  // The replies are compared as whole strings, so the expected text is built from the resolved
  // path, with symbolic links already followed.
  const std::string d = std::filesystem::canonical(dir.path()).string();
  const std::string name = std::filesystem::path(d).filename().string();
  put(d + "/index.html", "<link rel=stylesheet href=a.css>");
  put(d + "/a.css", "");
  put(d + "/photo.png", "");
  // The picked path is a file, but the reply describes the folder that holds it. photo.png is left
  // out, and only a.css is marked as picked.
  EXPECT_EQ(call("scan_folder", {{"picked", d + "/a.css"}}),
            R"({"ok":true,"v":{"folder":")" + d + R"(","folderName":")" + name +
                R"(","isProject":true,"refused":false,"tooBig":false,"stoppedEarly":false,"files":[{"path":")" + d +
                R"(/a.css","name":"a.css","kind":"css","picked":true},{"path":")" + d +
                R"(/index.html","name":"index.html","kind":"html","picked":false}],"linkedCss":[]}})");
  // Each path lands in a different list: the folder becomes a project with index.html ahead of
  // a.css, the picture given by itself keeps its full path, and the path that does not exist is
  // reported by its name alone.
  EXPECT_EQ(call("plan_open", {{"paths", {d, d + "/photo.png", d + "/nothing"}}}),
            R"({"ok":true,"v":{"folders":[{"folderName":")" + name + R"(","files":[")" + d + R"(/index.html",")" + d +
                R"(/a.css"]}],"files":[")" + d + R"(/photo.png"],"emptyFolders":[],"others":["nothing"]}})");
}

}  // namespace
