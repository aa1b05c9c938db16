// The shell's own commands through the dispatcher: menu reports and preferences.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "main/commands/dispatcher.h"
#include "main/menus/menu_state.h"
#include "main/shell/prefs_commands.h"
#include "main/shell/prefs_file.h"
#include "tests/fake_app.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using trelvik::CommandResult;

// Members are built in the order they are declared, so folder must stay ahead of app, whose
// initializer joins the prefs path from it. The process id in the name keeps test programs running
// side by side apart, while tests within one process use the same path one after another.
struct Shell {
  fs::path folder = fs::temp_directory_path() / ("trelvik-shellcmd-" + std::to_string(getpid()));
  trelvik_test::FakeApp app{{}, (folder / "prefs.json").string()};
  trelvik::WorkerPool pool{2};
  trelvik::BodyMap bodies;
  Shell() {
    // Clears what an earlier run with the same process id may have left, so a test starts with no
    // stored preferences. Nothing here makes the folder again.
    fs::remove_all(folder);
    trelvik::add_menu_bodies(bodies);
    trelvik::add_prefs_bodies(bodies);
  }
  ~Shell() { fs::remove_all(folder); }

  // Turns the callback style of dispatch into a plain call: the callback fills a promise and get()
  // blocks until it has. Capturing done by reference relies on that wait, and a command that never
  // answered would hang the test here.
  CommandResult call(const std::string& name, json args) {
    std::promise<CommandResult> done;
    auto answer = done.get_future();
    trelvik::dispatch(app, pool, bodies, name, std::move(args), [&done](const CommandResult& r) { done.set_value(r); });
    return answer.get();
  }
  // Reads the bytes from disk, not the app's memory; a file that can't be opened gives an empty
  // string. Binary mode keeps line ends as written, which the exact layout check in
  // SetPrefsRewritesTheWholeFile needs.
  std::string file() {
    std::ifstream in(folder / "prefs.json", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

json report(bool any_changed) {
  return {{"hasTabs", true},       {"hasFolder", true}, {"dialogOpen", false},
          {"anyChanged", any_changed}, {"typingHelpers", true}, {"autosave", false}};
}

TEST(SetMenuState, StoresTheFlagThenAppliesOnce) {
  Shell shell;
  EXPECT_TRUE(shell.call("set_menu_state", {{"menuState", report(true)}}).ok) << "no menu: only the flag";
  EXPECT_TRUE(shell.app.state().anyChanged.load());

  std::vector<bool> applied;
  // The slot is filled only after the first call, so that call covers the case with no menu. From
  // here on each application is recorded.
  shell.app.state().menuSlot = trelvik::MenuBundle{nullptr, [&](const trelvik::MenuState& s) {
                                                     applied.push_back(s.anyChanged);
                                                   }};
  EXPECT_TRUE(shell.call("set_menu_state", {{"menuState", report(false)}}).ok);
  // Comparing the whole vector checks both the value and the count: one entry, false.
  EXPECT_EQ(applied, std::vector<bool>{false});
  EXPECT_FALSE(shell.app.state().anyChanged.load());

  // This report carries anyChanged true while the stored flag is false, so a report stored before
  // all its fields were checked would show up below.
  json bad = report(true);
  bad["undoRename"] = "no";
  const CommandResult refused = shell.call("set_menu_state", {{"menuState", bad}});
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("expected a boolean"), std::string::npos) << refused.error;
  EXPECT_FALSE(shell.app.state().anyChanged.load()) << "a refused report changes nothing";
  EXPECT_EQ(applied.size(), 1u);
}

TEST(Prefs, SetPrefsRewritesTheWholeFile) {
  Shell shell;
  EXPECT_EQ(shell.call("set_prefs", {{"patch", {{"textSize", 20}}}}).value, nullptr);
  // The second patch names only autosave, so reading textSize 20 back afterwards shows that a
  // patch is merged into the earlier preferences.
  EXPECT_EQ(shell.call("set_prefs", {{"patch", {{"autosave", true}}}}).value, nullptr);
  const auto written = trelvik::prefs_from_text(shell.file());
  EXPECT_EQ(written.textSize, 20u);
  EXPECT_TRUE(written.autosave);

  const std::string before = shell.file();
  EXPECT_TRUE(shell.call("set_prefs", {{"patch", nullptr}}).ok) << "any value is a patch";
  EXPECT_EQ(shell.file(), before);
  EXPECT_FALSE(shell.call("set_prefs", json::object()).ok) << "a missing patch is refused";

  const CommandResult got = shell.call("get_prefs", json::object());
  ASSERT_TRUE(got.ok);
  EXPECT_EQ(got.value["textSize"], 20);
  // Sorted keys would put autosave ahead of textSize, so this pins an order that is not
  // alphabetical.
  EXPECT_EQ(got.value.begin().key(), "textSize");

  trelvik::store_window_size(shell.app.state(), 1280, 800);
  EXPECT_NE(shell.file().find("\"width\": 1280.0,\n    \"height\": 800.0\n  }\n}"), std::string::npos);
  EXPECT_EQ(trelvik::prefs_from_text(shell.file()).textSize, 20u);
}

// Each patch names a different key. If two calls could both read the old preferences before either
// wrote, the later write would drop the other's key; either order of complete updates passes.
TEST(Prefs, ConcurrentPatchesBothLand) {
  Shell shell;
  auto a = std::async(std::launch::async, [&] { return shell.call("set_prefs", {{"patch", {{"textSize", 18}}}}); });
  auto b = std::async(std::launch::async, [&] { return shell.call("set_prefs", {{"patch", {{"tried", {"x"}}}}}); });
  a.get();
  b.get();
  const auto written = trelvik::prefs_from_text(shell.file());
  EXPECT_EQ(written.textSize, 18u);
  EXPECT_EQ(written.tried, std::vector<std::string>{"x"});
}

}  // namespace
