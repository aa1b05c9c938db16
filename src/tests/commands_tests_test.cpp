// The test-support commands through the dispatcher: the test-run gate, the
// off answers, the log folder and the counters.
#include "../../core/tests/temp_folder.h"
#include "fake_app.h"
#include "main/commands/dispatcher.h"
#include "scoped_env.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using trelvik::CommandResult;

// With false the field keeps its default, which is what marks an ordinary run.
trelvik::LaunchFlags flags(bool test_run) {
  trelvik::LaunchFlags f;
  if (test_run) f.selfTest = "";  // the empty filter still makes a test run
  return f;
}

// Holds two apps over one pool and one body map: "on" is a test run and "off" is not, so a test
// can send the same command to both.
class TestCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only tmp is made beforehand, since TMPDIR points at it. The state folder is left for
    // write_log_file to create.
    fs::create_directories(root + "/tmp");
    trelvik::add_test_bodies(bodies);
  }
  // The wait has no time limit, so a command that never answers would hang the test. The pipe test
  // below dispatches by itself for that reason.
  CommandResult call(trelvik_test::FakeApp& app, const std::string& name, json args) {
    std::promise<CommandResult> done;
    auto answer = done.get_future();
    EXPECT_TRUE(trelvik::dispatch(app, pool, bodies, name, std::move(args),
                                  [&done](const CommandResult& r) { done.set_value(r); }));
    return answer.get();
  }
  // The order of these members matters: root is read from scratch, the two variables are built
  // from root, and the apps come last so that they are constructed with both variables already
  // set.
  trelvik_test::TempFolder scratch;
  std::string root = scratch.path();
  trelvik_test::ScopedEnv tmp{"TMPDIR", (root + "/tmp").c_str()};
  trelvik_test::ScopedEnv state{"XDG_STATE_HOME", (root + "/state").c_str()};
  trelvik::BodyMap bodies;
  trelvik::WorkerPool pool{2};
  trelvik_test::FakeApp on{flags(true)}, off{flags(false)};
};

TEST_F(TestCommands, OutsideATestRunEveryGatedCommandAnswersItsOffValue) {
  // The path has the same form as the folders test_temp_folder hands out, so its shape alone is no
  // reason to refuse it.
  const std::string inside = root + "/tmp/trelvik-1-x";
  // The off value keeps the type a caller expects: false from commands that report success, an
  // empty array from those that list, and null from the rest.
  const struct {
    const char* name;
    json args;
    json off;
  } cases[] = {
      {"test_temp_folder", {{"name", "x"}}, nullptr},
      {"test_make_folder", {{"path", inside}}, false},
      {"test_write_bytes", {{"path", inside + "/f"}, {"bytes", {1, 2}}}, false},
      {"test_write_big", {{"path", inside + "/f"}, {"size", 3}}, false},
      {"test_read_bytes", {{"path", inside + "/f"}}, nullptr},
      {"test_make_tree", {{"path", inside}, {"count", 2}}, false},
      {"test_fs_counts", {{"reset", false}}, nullptr},
      {"test_move", {{"from", inside}, {"to", inside + "2"}}, false},
      {"test_list_folder", {{"path", root + "/tmp"}}, json::array()},
      {"test_delete_tree", {{"path", inside}}, false},
      {"test_preview_trace", json::object(), json::array()},
      {"test_browser_opened", json::object(), json::array()},
  };
  // Both lists get an entry first, so an empty answer can only come from the gate and not from
  // there being nothing to report.
  off.state().previewTrace.push_back("GET page");
  off.state().opened_in_browser.push_back("/p/a.html");
  for (const auto& c : cases) {
    const CommandResult r = call(off, c.name, c.args);
    EXPECT_TRUE(r.ok) << c.name;
    EXPECT_EQ(json(r.value), c.off) << c.name;
  }
  EXPECT_TRUE(fs::is_empty(root + "/tmp")) << "nothing was made";
  // In a test run this command empties the list. Refused, it must leave the entry where it was.
  EXPECT_EQ(off.state().opened_in_browser.size(), 1u);
}

TEST_F(TestCommands, WriteLogFileWritesInEveryRunAndRefusesBadNames) {
  // Both apps write the same file, so the second round also covers writing over an existing one.
  for (trelvik_test::FakeApp* app : {&off, &on}) {
    const CommandResult r = call(*app, "write_log_file", {{"name", "report.json"}, {"text", "{\n  \"a\": 1\n}"}});
    ASSERT_TRUE(r.ok);
    const std::string dir = root + "/state/org.trelvik.Trelvik";
    // The dumped text is compared, which fixes the key order as well: pid, then logDir.
    EXPECT_EQ(r.value.dump(), "{\"pid\":" + std::to_string(getpid()) + ",\"logDir\":\"" + dir + "\"}");
    EXPECT_EQ(trelvik_test::get(dir + "/report.json"), "{\n  \"a\": 1\n}");
  }
  // The new text has 5 bytes and the old one 12. Without truncation the file would hold "short"
  // followed by the last 7 old bytes.
  EXPECT_TRUE(call(on, "write_log_file", {{"name", "report.json"}, {"text", "short"}}).ok);
  EXPECT_EQ(trelvik_test::get(root + "/state/org.trelvik.Trelvik/report.json"), "short") << "truncated, not appended";
  // A refused name is not a failed command: the reply is ok with a null value. Both kinds of
  // slash, a leading dot and the empty name are covered.
  for (const char* bad : {"a/b.json", "a\\b.json", ".hidden", ""}) {
    const CommandResult r = call(on, "write_log_file", {{"name", bad}, {"text", "x"}});
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.value.is_null()) << bad;
  }
  EXPECT_FALSE(fs::exists(root + "/state/org.trelvik.Trelvik/.hidden"));
}

// "errors.log\0x" would be errors.log at the system call, replacing the file
// that may only be appended to; a link in the log folder leads elsewhere.
TEST_F(TestCommands, WriteLogFileNeverReachesAnotherFile) {
  const std::string dir = root + "/state/org.trelvik.Trelvik";
  // The folder is made by hand because the files that must stay untouched have to be in place
  // before the first command runs.
  fs::create_directories(dir);
  trelvik_test::put(dir + "/errors.log", "kept\n");
  trelvik_test::put(root + "/elsewhere.txt", "kept\n");
  fs::create_symlink(root + "/elsewhere.txt", dir + "/linked.json");
  // Opening a pipe for writing normally blocks until something reads from it, so this name also
  // has to be refused without waiting.
  ASSERT_EQ(::mkfifo((dir + "/pipe.json").c_str(), 0600), 0);
  // The length is given because a string built from a plain literal would end at the zero byte: 10
  // characters of errors.log, the zero and the x make 12.
  for (const std::string& name : {std::string("errors.log\0x", 12), std::string("linked.json"), std::string("pipe.json")}) {
    const CommandResult r = call(on, "write_log_file", {{"name", name}, {"text", "replaced"}});
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.value.is_null()) << name;
  }
  EXPECT_EQ(trelvik_test::get(dir + "/errors.log"), "kept\n");
  EXPECT_EQ(trelvik_test::get(root + "/elsewhere.txt"), "kept\n");
  // The link must still be a link: replacing it with a regular file would leave elsewhere.txt
  // intact but change the log folder.
  EXPECT_TRUE(fs::is_symlink(dir + "/linked.json"));
}

TEST_F(TestCommands, FileCommandsNeverWaitOnAPipe) {
  const std::string folder = call(on, "test_temp_folder", {{"name", "pipes"}}).value.get<std::string>();
  // Nothing ever opens the other end of this pipe, so a plain blocking open for reading or writing
  // would wait forever.
  ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
  const struct {
    const char* name;
    json args;
    json answer;
  } cases[] = {
      {"test_read_bytes", {{"path", folder + "/pipe"}}, nullptr},
      {"test_write_bytes", {{"path", folder + "/pipe"}, {"bytes", {1}}}, false},
      {"test_write_big", {{"path", folder + "/pipe"}, {"size", 3}}, false},
  };
  for (const auto& c : cases) {
    // Dispatched without call() so that the wait can be limited. A command stuck on the pipe fails
    // after 5 seconds with its name, where call() would block.
    std::promise<CommandResult> done;
    auto answer = done.get_future();
    trelvik::dispatch(on, pool, bodies, c.name, c.args, [&done](const CommandResult& r) { done.set_value(r); });
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready) << c.name << " waits on the pipe";
    EXPECT_EQ(json(answer.get().value), c.answer) << c.name;
  }
}

TEST_F(TestCommands, ScratchFilesRoundTripInsideTheTemporaryFolder) {
  const CommandResult made = call(on, "test_temp_folder", {{"name", "files"}});
  ASSERT_TRUE(made.value.is_string());
  const std::string folder = made.value.get<std::string>();
  // The name is made of trelvik, the process id and the requested name, under the resolved form of
  // TMPDIR.
  EXPECT_EQ(folder, fs::canonical(root + "/tmp").string() + "/trelvik-" + std::to_string(getpid()) + "-files");
  // A name that would climb out of the temporary folder gives null, not a cleaned-up path.
  EXPECT_TRUE(call(on, "test_temp_folder", {{"name", "../escape"}}).value.is_null());

  // The folder "new" does not exist yet. The same write is tried before and after it is made, so
  // the missing parent is the only difference between failure and success.
  const std::string deeper = folder + "/new/a.bin";
  EXPECT_EQ(call(on, "test_write_bytes", {{"path", deeper}, {"bytes", {60, 0, 255}}}).value, false)
      << "parents are not made";
  EXPECT_EQ(call(on, "test_make_folder", {{"path", folder + "/new"}}).value, true);
  EXPECT_EQ(call(on, "test_make_folder", {{"path", folder + "/new"}}).value, true) << "an existing folder is fine";
  EXPECT_EQ(call(on, "test_write_bytes", {{"path", deeper}, {"bytes", {60, 0, 255}}}).value, true);
  // The bytes include 0 and 255, so the content has to pass through as raw bytes and not as text
  // that ends at a zero.
  EXPECT_EQ(json(call(on, "test_read_bytes", {{"path", deeper}}).value), json({60, 0, 255}));
  EXPECT_EQ(call(on, "test_write_big", {{"path", folder + "/big"}, {"size", 70000}}).value, true);
  EXPECT_EQ(trelvik_test::get(folder + "/big"), std::string(70000, 'a'));
  // Moving works on a whole folder: the listing below shows "moved" in place of "new", as bare
  // names in order.
  EXPECT_EQ(call(on, "test_move", {{"from", folder + "/new"}, {"to", folder + "/moved"}}).value, true);
  EXPECT_EQ(json(call(on, "test_list_folder", {{"path", folder}}).value), json({"big", "moved"}));
  EXPECT_TRUE(call(on, "test_read_bytes", {{"path", folder + "/none"}}).value.is_null());

  // Outside the temporary folder every file command refuses, even for paths that do not exist.
  const std::string away = root + "/away";
  EXPECT_EQ(call(on, "test_make_folder", {{"path", away}}).value, false);
  EXPECT_EQ(call(on, "test_write_bytes", {{"path", away}, {"bytes", {1}}}).value, false);
  // The source is allowed and only the destination lies outside, so both ends of a move have to be
  // checked.
  EXPECT_EQ(call(on, "test_move", {{"from", folder + "/big"}, {"to", away}}).value, false);
  EXPECT_FALSE(fs::exists(away));

  // The folder still holds big and moved/a.bin, so the delete has to remove a tree that is not
  // empty.
  EXPECT_EQ(call(on, "test_delete_tree", {{"path", folder}}).value, true);
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(TestCommands, CountsAnswerInOrderAndResetToZero) {
  // The reset call also returns an object, and its keys are read in the order the command wrote
  // them.
  const CommandResult reset = call(on, "test_fs_counts", {{"reset", true}});
  ASSERT_TRUE(reset.value.is_object());
  std::vector<std::string> keys;
  for (const auto& item : reset.value.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"readDirs", "entriesRead", "stats"}));
  const json zeros = {{"readDirs", 0}, {"entriesRead", 0}, {"stats", 0}};
  // Asked twice without a reset: both answers stay at zero, so reading the counters adds nothing
  // to them.
  EXPECT_EQ(json(call(on, "test_fs_counts", {{"reset", false}}).value), zeros);
  EXPECT_EQ(json(call(on, "test_fs_counts", {{"reset", false}}).value), zeros);
}

TEST_F(TestCommands, TraceIsCopiedAndTheBrowserListIsTaken) {
  on.state().previewTrace = {"one", "two"};
  on.state().opened_in_browser = {"/p/a.html", "/p/b.html"};
  EXPECT_EQ(json(call(on, "test_preview_trace", json::object()).value), json({"one", "two"}));
  // The trace is still in the state after being read, so it can be asked for again.
  EXPECT_EQ(on.state().previewTrace.size(), 2u);
  EXPECT_EQ(json(call(on, "test_browser_opened", json::object()).value), json({"/p/a.html", "/p/b.html"}));
  // The first read took the entries out, so a second one finds none and each opened page is
  // reported once.
  EXPECT_EQ(json(call(on, "test_browser_opened", json::object()).value), json::array());
}

}  // namespace
