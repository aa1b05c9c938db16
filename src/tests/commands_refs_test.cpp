// A whole rename through the dispatcher: plan, rewrite, rename, then Undo back to byte-identical files.
#include "main/commands/dispatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "../../core/tests/temp_folder.h"
#include "fake_app.h"
#include "preview/commands_preview.h"

namespace {

using nlohmann::json;
using trelvik::CommandResult;
using trelvik_test::get;
using trelvik_test::put;
using trelvik_test::TempFolder;

// Googletest builds a new fixture for each test, so a folder opened with add_root in one test is
// not open in the other.
class RefsCommands : public ::testing::Test {
 protected:
  // Turns the callback answer into a return value. The callback holds a reference to the local
  // promise, so this function must not return before the answer arrives, and get() blocks until
  // then.
  CommandResult call(const std::string& name, json args) {
    std::promise<CommandResult> done;
    auto future = done.get_future();
    trelvik::dispatch(app_, pool_, bodies_, name, std::move(args),
                      [&done](const CommandResult& r) { done.set_value(r); });
    return future.get();
  }
  // For calls that must succeed. Parsing the dumped value again gives a plain json, whose objects
  // compare equal whatever the order of their keys.
  json ok(const std::string& name, json args) {
    const auto r = call(name, std::move(args));
    EXPECT_TRUE(r.ok) << name << ": " << r.error;
    return json::parse(r.value.dump());
  }

  // Members are destroyed in reverse order, so the pool goes before the app. Keep the app declared
  // first.
  trelvik_test::FakeApp app_;
  trelvik::WorkerPool pool_{2};
  trelvik::BodyMap bodies_ = [] {
    trelvik::BodyMap b;
    trelvik::add_preview_bodies(b);
    trelvik::add_refs_bodies(b);
    return b;
  }();
};

TEST_F(RefsCommands, RenameAStyleSheetAndUndoIt) {
  TempFolder t;
  const std::string d = std::filesystem::canonical(t.path()).string();
  // The CRLF line ends matter: they count in the offsets below and must survive both the rewrite
  // and the undo.
  const std::string index = "<!doctype html>\r\n<link rel=\"stylesheet\" href=\"style.css\">\r\n<p>Hi</p>\r\n";
  // The second page writes the same reference without quotes and with a leading "./", so the
  // search has to match the file and not one fixed spelling.
  const std::string about = "<link rel=stylesheet href=./style.css>\n";
  const std::string css = "body { color: teal }\n";
  put(d + "/index.html", index);
  put(d + "/about.html", about);
  put(d + "/style.css", css);
  // The folder has to be opened first. Without this the search below would find nothing, as the
  // next test shows.
  ok("add_root", {{"folder", d}});

  const json plan = ok("find_references", {{"root", d},
                                           {"target", d + "/style.css"},
                                           {"newName", "site.css"},
                                           {"open", json::array()},
                                           {"walk", true}});
  // The entries are indexed below, so the test stops here if the count is wrong. about.html comes
  // before index.html.
  ASSERT_EQ(plan["files"].size(), 2u);
  EXPECT_EQ(plan["files"][0]["path"], d + "/about.html");
  // Offsets count from 0 and the end is exclusive. The first line takes 15 characters plus CRLF,
  // 17 in all, and the name starts 29 characters into the second line, so from is 17 + 29 = 46 and
  // to is 46 + 9 = 55.
  EXPECT_EQ(plan["files"][1]["spans"][0],
            json::parse(R"({"line":2,"from":46,"to":55,"oldText":"style.css","newText":"site.css",)"
                        R"("lineText":"<link rel=\"stylesheet\" href=\"style.css\">","lineFrom":29,"lineTo":38})"));
  EXPECT_FALSE(plan["capped"]);

  const json rewritten = ok("rewrite_references", {{"plan", plan["files"]}});
  ASSERT_EQ(rewritten.size(), 2u);
  EXPECT_TRUE(rewritten[0]["ok"]);
  EXPECT_EQ(get(d + "/index.html"), "<!doctype html>\r\n<link rel=\"stylesheet\" href=\"site.css\">\r\n<p>Hi</p>\r\n");
  // The pages are rewritten while the style sheet still has its old name, and the file is moved
  // afterwards.
  EXPECT_EQ(ok("rename_file", {{"from", d + "/style.css"}, {"to", d + "/site.css"}}), d + "/site.css");
  EXPECT_EQ(ok("pages_using", {{"path", d + "/site.css"}}), json::array());  // a style sheet has its own rule

  // The undo request is made from the rewrite's own answer: the path, size and hash of each file
  // as it stood after the rewrite.
  json files = json::array();
  for (const auto& r : rewritten) files.push_back({{"path", r["path"]}, {"size", r["size"]}, {"hash", r["hash"]}});
  // The same list is sent with check on and then off. Both passes must succeed, so the first may
  // not use up what the second needs to restore the files.
  for (const bool check : {true, false}) {
    const json restored = ok("restore_references", {{"files", files}, {"check", check}});
    for (const auto& r : restored) EXPECT_TRUE(r["ok"]) << r.dump();
  }
  EXPECT_EQ(ok("rename_file", {{"from", d + "/site.css"}, {"to", d + "/style.css"}}), d + "/style.css");
  EXPECT_EQ(get(d + "/index.html"), index);
  EXPECT_EQ(get(d + "/about.html"), about);
  EXPECT_EQ(get(d + "/style.css"), css);

  EXPECT_EQ(ok("forget_rewrites", json::object()), nullptr);
  // The list that worked above now fails, because restoring relies on what the app remembered and
  // forget_rewrites dropped it.
  EXPECT_EQ(ok("restore_references", {{"files", files}, {"check", true}})[0]["error"], "cannot_write");
}

TEST_F(RefsCommands, NothingOutsideTheOpenedFolders) {
  TempFolder t;
  const std::string d = std::filesystem::canonical(t.path()).string();
  put(d + "/app.js", "");
  put(d + "/index.html", "<script src=app.js></script>");
  // Before the folder is opened, the two searches answer with empty results, while the rename
  // fails as a whole.
  EXPECT_EQ(ok("pages_using", {{"path", d + "/app.js"}}), json::array());
  EXPECT_EQ(call("rename_file", {{"from", d + "/app.js"}, {"to", d + "/main.js"}}).error, "cannot_write");
  EXPECT_EQ(ok("find_references", {{"root", d}, {"target", d + "/app.js"}, {"newName", "main.js"},
                                   {"open", json::array()}, {"walk", true}}),
            json::parse(R"({"files":[],"capped":false,"unread":[]})"));
  const json plan = {{{"path", d + "/index.html"}, {"size", 29}, {"hash", "x"}, {"spans", json::array()}}};
  // The command itself succeeds and the refusal is reported on the file's own entry, which is why
  // ok() can be used here.
  EXPECT_EQ(ok("rewrite_references", {{"plan", plan}})[0]["error"], "cannot_write");

  ok("add_root", {{"folder", d}});
  // The same question now finds the page, so the empty answer above came from the folder not being
  // open.
  EXPECT_EQ(ok("pages_using", {{"path", d + "/app.js"}}), json::array({d + "/index.html"}));
  // In an opened folder a missing source has its own error, not_found, where the unopened folder
  // gave cannot_write.
  EXPECT_EQ(call("rename_file", {{"from", d + "/gone.js"}, {"to", d + "/main.js"}}).error, "not_found");
}

}  // namespace
