// The dispatcher: name matching, argument kinds and their exact rejection texts.
#include "main/commands/bridge_script.h"
#include "main/commands/command_table.h"
#include "main/commands/dispatcher.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <future>

#include "../../core/tests/temp_folder.h"
#include "fake_app.h"
#include "main/shell/prefs_commands.h"
#include "preview/commands_preview.h"
#include "scoped_env.h"

namespace {

using nlohmann::json;
using trelvik::CommandResult;
using trelvik_test::FakeApp;

// Runs one call to its reply and gives the result (or nothing for an unknown name).
std::optional<CommandResult> call(const std::string& name, json args, const trelvik::BodyMap* bodies = nullptr) {
  // Shared by the calls of this helper and built on the first one. The app is constructed before
  // the pool and therefore destroyed after it.
  static FakeApp app;
  static trelvik::WorkerPool pool(4);
  static trelvik::BodyMap empty;
  std::promise<CommandResult> done;
  auto future = done.get_future();
  // The callback holds a reference to a local promise, so this function must not return before the
  // reply has come; the blocking get below sees to that.
  const bool known = trelvik::dispatch(app, pool, bodies ? *bodies : empty, name, std::move(args),
                                       [&done](const CommandResult& r) { done.set_value(r); });
  // An unknown name gets no reply, so waiting on the future here would hang forever.
  if (!known) return std::nullopt;
  return future.get();
}

// A set drops duplicates, so 64 rows giving 64 distinct names proves that no name occurs twice.
// Adding a command means changing both counts, and the list of names as well if it runs at once.
TEST(CommandTable, SixtyFourUniqueNamesFourAtOnce) {
  const auto& table = trelvik::command_table();
  EXPECT_EQ(table.size(), 64u);
  std::set<std::string> names, at_once;
  for (const auto& row : table) {
    names.insert(row.name);
    if (row.runs == trelvik::Runs::AtOnce) at_once.insert(row.name);
  }
  EXPECT_EQ(names.size(), 64u);
  EXPECT_EQ(at_once, (std::set<std::string>{"take_open_requests", "test_preview_trace", "test_browser_opened",
                                            "test_queue_open"}));
}

// Near misses in case, surrounding blanks and underscores must all be unknown: the dispatcher
// neither trims nor folds a name.
TEST(Dispatcher, NamesMatchExactly) {
  for (const char* name : {"Get_Prefs", "get_prefs ", " get_prefs", "", "getprefs"})
    EXPECT_FALSE(call(name, json::object()).has_value()) << name;
}

// No body is registered here, so even an accepted call ends with ok false and NOT_IMPLEMENTED; the
// error text alone tells acceptance from rejection. The save_project row has two bad values,
// parent and files, and expects only parent to be reported.
TEST(Dispatcher, ArgumentRejectionTexts) {
  const struct {
    const char* command;
    // A null and an absent key are different things for a required argument: set_prefs takes a
    // null patch but refuses a missing one. The optional css may be either, and a required list
    // such as paths refuses null. For bytes, 255 is the last value accepted and 256 fails.
    json args;
    const char* error;  // nullptr: accepted (then the body answers not_implemented)
  } cases[] = {
      {"clean_file_name", {{"raw", "x"}},
       "invalid args `seq` for command `clean_file_name`: command clean_file_name missing required key seq"},
      {"clean_file_name", {{"raw", "x"}, {"seq", 2.5}},
       "invalid args `seq` for command `clean_file_name`: invalid type: floating point `2.5`, expected u64"},
      {"clean_file_name", {{"raw", "x"}, {"seq", -1}},
       "invalid args `seq` for command `clean_file_name`: invalid value: integer `-1`, expected u64"},
      {"clean_file_name", {{"raw", 5}, {"seq", 1}},
       "invalid args `raw` for command `clean_file_name`: invalid type: integer `5`, expected a string"},
      {"save_project", {{"parent", 1}, {"name", "n"}, {"files", 3}},
       "invalid args `parent` for command `save_project`: invalid type: integer `1`, expected a string"},
      {"set_prefs", json::object(),
       "invalid args `patch` for command `set_prefs`: command set_prefs missing required key patch"},
      {"set_prefs", {{"patch", nullptr}}, nullptr},
      {"new_file", {{"kind", "page"}, {"stem", "a"}}, nullptr},
      {"new_file", {{"kind", "page"}, {"stem", "a"}, {"css", nullptr}}, nullptr},
      {"new_file", {{"kind", "page"}, {"stem", "a"}, {"css", true}},
       "invalid args `css` for command `new_file`: invalid type: boolean `true`, expected a string"},
      {"folder_stamp", {{"folder", "/x"}, {"files", nullptr}}, nullptr},
      {"folder_stamp", {{"folder", "/x"}, {"files", {"a", 1}}},
       "invalid args `files` for command `folder_stamp`: invalid type: integer `1`, expected a string"},
      {"test_write_bytes", {{"path", "/tmp/x"}, {"bytes", {0, 255, 256}}},
       "invalid args `bytes` for command `test_write_bytes`: invalid value: integer `256`, expected u8"},
      {"test_write_bytes", {{"path", "/tmp/x"}, {"bytes", {0, 255}}}, nullptr},
      {"test_set_window_size", {{"width", 960.5}, {"height", 600}}, nullptr},
      {"test_set_window_size", {{"width", "960"}, {"height", 600}},
       "invalid args `width` for command `test_set_window_size`: invalid type: string \"960\", expected f64"},
      {"read_files", {{"paths", nullptr}},
       "invalid args `paths` for command `read_files`: invalid type: null, expected a sequence"},
      {"read_files", {{"paths", json::object()}},
       "invalid args `paths` for command `read_files`: invalid type: map, expected a sequence"},
      {"find_references", {{"root", "/r"}, {"target", "/r/a"}, {"newName", "b"}, {"open", json::array()}, {"walk", "yes"}},
       "invalid args `walk` for command `find_references`: invalid type: string \"yes\", expected a boolean"},
      {"write_files", {{"files", {1}}},
       "invalid args `files` for command `write_files`: invalid type: integer `1`, expected struct WriteFile"},
  };
  for (const auto& c : cases) {
    const auto r = call(c.command, c.args);
    ASSERT_TRUE(r.has_value()) << c.command;
    EXPECT_FALSE(r->ok);
    // The whole text is compared, so rewording any message of the dispatcher breaks this test.
    EXPECT_EQ(r->error, c.error ? c.error : trelvik::NOT_IMPLEMENTED) << c.command << " " << c.args.dump();
  }
}

// A record may come as an object with named fields or as an array with the fields in order.
// Unknown names such as "more" are ignored in the object form, while the array form must have the
// exact length: 5 of the 9 elements of a RewriteFile are refused.
TEST(Dispatcher, RecordsOfTheRenameCommands) {
  const json span = {{"from", 0}, {"to", 3}, {"oldText", "a.c"}, {"newText", "b.c"}};
  // Holds just the fields a plan entry needs; the other fields of the record may be left out, as
  // the first accepted rewrite_references row shows.
  const json file = {{"path", "/p/i.html"}, {"size", 9}, {"hash", "h"}, {"spans", {span}}};
  // Copies the valid record and sets one field, so that a rejection can come from that field only.
  // The record is then wrapped as the single entry of the plan.
  const auto with = [&file](const char* key, json value) {
    json f = file;
    f[key] = std::move(value);
    return json{{"plan", {f}}};
  };
  // Keeps the other arguments valid, so that a rejection can come only from the open list.
  const auto refs = [](json open) {
    return json{{"root", "/p"}, {"target", "/p/a.css"}, {"newName", "b.css"}, {"open", std::move(open)}, {"walk", true}};
  };
  const struct {
    const char* command;
    json args;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {"find_references", refs({{{"path", "/p/i.html"}, {"text", "x"}, {"more", 1}}, {"/p/j.html", "y"}}), nullptr},
      {"find_references", refs({{{"path", "/p/i.html"}}}),
       "invalid args `open` for command `find_references`: missing field `text`"},
      {"find_references", refs({{{"path", "/p/i.html"}, {"text", 5}}}),
       "invalid args `open` for command `find_references`: invalid type: integer `5`, expected a string"},
      {"find_references", refs({{"/p/i.html"}}),
       "invalid args `open` for command `find_references`: invalid length 1, expected struct OpenText with 2 elements"},
      {"find_references", refs({"/p/i.html"}),
       "invalid args `open` for command `find_references`: invalid type: string \"/p/i.html\", expected struct OpenText"},
      {"rewrite_references", {{"plan", {file}}}, nullptr},
      {"rewrite_references", with("text", nullptr), nullptr},
      {"rewrite_references",
       {{"plan", {{"/p/i.html", true, 9, "h", {{1, 2, "a", "b"}}, "text", false, "utf8", "lf"}}}}, nullptr},
      {"rewrite_references", {{"plan", {{"/p/i.html", true, 9, "h", json::array()}}}},
       "invalid args `plan` for command `rewrite_references`: invalid length 5, expected struct RewriteFile with 9 elements"},
      {"rewrite_references", with("size", -1),
       "invalid args `plan` for command `rewrite_references`: invalid value: integer `-1`, expected u64"},
      {"rewrite_references", with("open", "yes"),
       "invalid args `plan` for command `rewrite_references`: invalid type: string \"yes\", expected a boolean"},
      {"rewrite_references", with("spans", nullptr),
       "invalid args `plan` for command `rewrite_references`: invalid type: null, expected a sequence"},
      {"rewrite_references", with("spans", {7}),
       "invalid args `plan` for command `rewrite_references`: invalid type: integer `7`, expected struct RewriteSpan"},
      {"rewrite_references", with("spans", {{{"from", 0}, {"to", 1}, {"oldText", "a"}}}),
       "invalid args `plan` for command `rewrite_references`: missing field `newText`"},
      {"rewrite_references", with("spans", {{0, 1.5, "a", "b"}}),
       "invalid args `plan` for command `rewrite_references`: invalid type: floating point `1.5`, expected u64"},
      {"rewrite_references", {{"plan", {{{"path", "/p/i.html"}, {"size", 9}, {"spans", json::array()}}}}},
       "invalid args `plan` for command `rewrite_references`: missing field `hash`"},
  };
  for (const auto& c : cases) {
    const auto r = call(c.command, c.args);
    ASSERT_TRUE(r.has_value()) << c.command;
    // Errors deep inside a record are still reported under the top-level argument: a bad oldText
    // or newText in a span names `plan`, not `spans`.
    EXPECT_EQ(r->error, c.error ? c.error : trelvik::NOT_IMPLEMENTED) << c.command << " " << c.args.dump();
  }
}

// The call is not refused for its shape. It behaves as if an empty object had been sent, so the
// complaint is about the first missing key.
TEST(Dispatcher, NonObjectArgumentsCountAsEmpty) {
  for (const json& args : {json(nullptr), json(5), json("x"), json::array({1, 2})}) {
    const auto r = call("log_error", args);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->error, "invalid args `text` for command `log_error`: command log_error missing required key text");
  }
}

TEST(Dispatcher, BodyRunsOnlyAfterEveryArgumentPasses) {
  // Raised in the body on a worker thread and read here without a lock. That holds because each
  // call waits for its reply through a future, which orders the body before the read.
  int runs = 0;
  trelvik::BodyMap bodies;
  bodies["check_name"] = [&runs](trelvik::AppHandle&, const json& a) {
    ++runs;
    // Indexing a const json by a key it lacks is undefined, so a body written like this relies on
    // the dispatcher having checked that both keys are there.
    return CommandResult::of(a["old"].get<std::string>() + a["new"].get<std::string>());
  };
  // The key "new" is missing, so the call is rejected and the counter must stay at 0.
  EXPECT_EQ(call("check_name", {{"old", "a"}}, &bodies)->ok, false);
  EXPECT_EQ(runs, 0);
  // The undeclared key "extra" does not lead to a rejection.
  const auto r = call("check_name", {{"old", "a"}, {"new", "b"}, {"extra", {1, 2}}}, &bodies);
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(r->value, "ab");
  EXPECT_EQ(runs, 1);
}

// These are the four names marked AtOnce in the command table. The flag is a plain bool, read
// right after dispatch with no waiting, so the test passes only if the callback has already run by
// then.
TEST(Dispatcher, ImmediateCommandsAnswerBeforeReturning) {
  FakeApp app;
  trelvik::WorkerPool pool(1);
  trelvik::BodyMap bodies;
  trelvik::add_shell_bodies(bodies);
  // One argument object goes to all four, since a key that a command does not declare is ignored.
  for (const char* name : {"take_open_requests", "test_preview_trace", "test_browser_opened", "test_queue_open"}) {
    bool settled = false;
    EXPECT_TRUE(trelvik::dispatch(app, pool, bodies, name, {{"paths", json::array()}},
                                  [&settled](const CommandResult&) { settled = true; }));
    EXPECT_TRUE(settled) << name;
  }
}

// Both bodies must be able to run at the same time. With a pool of one worker, read_files would
// occupy it and the wait for the fast reply would never end, so a failure here shows as a hang.
TEST(Dispatcher, SlowTaskDoesNotHoldUpALaterOne) {
  FakeApp app;
  trelvik::WorkerPool pool(2);
  std::promise<void> release;
  // The body captures its own copy of the shared future, so it can wait on the gate without
  // referring to the local variable.
  std::shared_future<void> gate = release.get_future().share();
  trelvik::BodyMap bodies;
  bodies["read_files"] = [gate](trelvik::AppHandle&, const json&) {
    gate.wait();
    return CommandResult::of("slow");
  };
  bodies["check_name"] = [](trelvik::AppHandle&, const json&) { return CommandResult::of("fast"); };
  std::promise<void> fast_done, slow_done;
  trelvik::dispatch(app, pool, bodies, "read_files", {{"paths", json::array()}},
                    [&slow_done](const CommandResult&) { slow_done.set_value(); });
  trelvik::dispatch(app, pool, bodies, "check_name", {{"old", "a"}, {"new", "b"}},
                    [&fast_done](const CommandResult&) { fast_done.set_value(); });
  fast_done.get_future().wait();  // arrives while read_files is still held
  // The gate must open before the wait for the slow reply; the other way round, the body and the
  // test would wait for each other.
  release.set_value();
  // The slow body must finish before the bodies it runs from are destroyed.
  slow_done.get_future().wait();
}

// Every body that runs without a window, as the application holds them.
trelvik::BodyMap logic_bodies() {
  // A group that is not added here is skipped without notice by the hostile argument test, which
  // passes over table rows that have no body in this map. New groups that need no window belong in
  // this list.
  trelvik::BodyMap bodies;
  trelvik::add_shell_bodies(bodies);
  trelvik::add_prefs_bodies(bodies);
  trelvik::add_menu_bodies(bodies);
  trelvik::add_test_bodies(bodies);
  trelvik::add_kinds_bodies(bodies);
  trelvik::add_files_bodies(bodies);
  trelvik::add_stamp_bodies(bodies);
  trelvik::add_names_bodies(bodies);
  trelvik::add_links_bodies(bodies);
  trelvik::add_folders_bodies(bodies);
  trelvik::add_projects_bodies(bodies);
  trelvik::add_content_bodies(bodies);
  trelvik::add_preview_bodies(bodies);
  trelvik::add_refs_bodies(bodies);
  trelvik::add_error_log_bodies(bodies);
  return bodies;
}

// Values of the right type that still mean harm: empty, huge, climbing, cut
// by a NUL, not UTF-8. Paths stay relative, so they land in the scratch folder.
std::vector<json> hostile_of(trelvik::ArgKind kind) {
  using trelvik::ArgKind;
  using namespace std::string_literals;
  // The first value of each list has a second use: the hostile test takes it as the valid filler
  // for the arguments it is not varying, so it must pass the type check. The s suffix keeps the
  // NUL inside the string; a plain literal would end there. The bytes ed a0 80 encode a surrogate,
  // which UTF-8 forbids.
  const std::vector<json> texts = {"a", "", "..", "../..", "a\0b"s, std::string(20000, 'x'), "\xed\xa0\x80", "%2e%2e", "\\", "~"};
  // Carries the fields of several record types at once. Because unknown fields are ignored, the
  // same object passes as an OpenText and as a RewriteFile.
  const json record = {{"path", "a"}, {"text", ""}, {"name", "a"}, {"size", 0}, {"hash", ""}, {"spans", json::array()}};
  switch (kind) {
    case ArgKind::String: return texts;
    case ArgKind::OptString: {
      auto out = texts;
      // Null goes in at the second place so that "a" stays the first value, the one used as
      // filler.
      out.insert(out.begin() + 1, nullptr);
      return out;
    }
    case ArgKind::StringList:
    case ArgKind::OptStringList: {
      std::vector<json> out = {json::array(), {""}, {"..", "../.."}, {"a\0b"s}, json(std::vector<std::string>(1000, "a"))};
      // Null is a right value only for the optional list; for the plain one it would be a type
      // error, and the wrong types already cover that.
      if (kind == ArgKind::OptStringList) out.push_back(nullptr);
      return out;
    }
    case ArgKind::Bool: return {false, true};
    // 4294967296 is 2^32, the first value that no longer fits 32 bits, and 18446744073709551615 is
    // 2^64 - 1, the largest that a u64 holds.
    case ArgKind::UInt: return {0, 1, 4294967296ull, 18446744073709551615ull};
    // 1e308 lies close to the largest double, so doubling it overflows to infinity; 5e-324 is the
    // smallest positive double.
    case ArgKind::Number: return {1, 0, -1, 1e308, -1e308, 5e-324};
    case ArgKind::Bytes: return {json::array(), {0}, json(std::vector<int>(20000, 255))};
    case ArgKind::Json: return {json::object(), nullptr, json::array(), {{"textSize", 1e308}, {"tried", {""}}}};
    case ArgKind::Record:
      // The two arrays try the form with fields in order, with booleans in every place, and the
      // empty object lacks every field.
      return {record, json(std::vector<bool>(11, true)), json(std::vector<bool>(6, false)), json::object()};
    case ArgKind::RecordList:
      return {json::array(), {record}, json(std::vector<json>(300, record)), {json::object()}};
    case ArgKind::OptRecordList:
      return {nullptr, json::array(), {{{"folder", ""}, {"files", {"a\0b"s}}}}, json(std::vector<json>(30, {{"folder", ".."}}))};
  }
  // Reached only by a kind that the switch does not handle. The caller takes front() of the
  // result, which is undefined on an empty list, so a new kind needs its own case above.
  return {};
}

// Nothing a page sends may crash the process: every command with a body gets
// each argument, one at a time, first of a wrong type and then as a hostile
// value of its own type, and every body is reached past its argument checks.
TEST(Dispatcher, HostileArgumentsNeverCrash) {
  // Arrays nested 20000 levels deep. Copying or printing such a value recurses once per level, so
  // it tests the stack as well as the type checks.
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "[";
  for (int i = 0; i < 20000; ++i) deep += "]";
  // A few of these do fit some kinds, such as true for a Bool or null for an optional argument.
  // That does no harm, because the replies to them are not checked: the process only has to
  // survive.
  const json wrong_types[] = {
      json(nullptr), json(true), json(-1), json(1e308), json(18446744073709551615ull), json("\xed\xa0\x80"),
      json::array(), json::object(), json::parse(deep),
  };
  // Relative paths and the test commands' folders all land in a scratch folder.
  trelvik_test::TempFolder scratch;
  // The working folder sits two levels down, so that the hostile path "../.." climbs to
  // scratch/cwd and still stays inside the scratch folder.
  std::filesystem::create_directories(scratch / "cwd/a/b");
  std::filesystem::create_directories(scratch / "tmp");
  // The working folder belongs to the whole process, so it is kept here and put back at the end;
  // later tests would otherwise run from the scratch folder.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(scratch / "cwd/a/b");
  // Commands that find their folders through these variables are pointed into the scratch folder
  // instead of the real home of whoever runs the test.
  trelvik_test::ScopedEnv home{"HOME", (scratch / "home").c_str()}, tmp{"TMPDIR", (scratch / "tmp").c_str()},
      state{"XDG_STATE_HOME", (scratch / "state").c_str()}, config{"XDG_CONFIG_HOME", (scratch / "config").c_str()};

  trelvik::LaunchFlags test_run;
  test_run.selfTest = "";
  FakeApp app{test_run};
  trelvik::WorkerPool pool(4);
  const trelvik::BodyMap bodies = logic_bodies();
  // Runs one call to its reply before the next begins. The name must be known, since an unknown
  // one would leave the promise unset and block the get. The reply is also turned into its
  // envelope, so results that carry hostile text go through the serializer too.
  const auto run = [&](const std::string& name, const json& args) {
    std::promise<CommandResult> done;
    auto answer = done.get_future();
    EXPECT_TRUE(trelvik::dispatch(app, pool, bodies, name, args, [&done](const CommandResult& r) { done.set_value(r); }));
    const CommandResult r = answer.get();
    (void)trelvik::reply_envelope(r);
    return r;
  };
  std::vector<std::string> never_reached;
  for (const auto& row : trelvik::command_table()) {
    if (!bodies.contains(row.name)) continue;
    // Each argument starts with a value that passes its type check. Only one is replaced at a
    // time, because a second bad argument could cause the rejection and hide what the first one
    // does.
    json base = json::object();
    for (const auto& spec : row.args) base[spec.key] = hostile_of(spec.kind).front();
    bool reached = row.args.empty();
    // A command without arguments never enters the loops below, so this is its only run.
    if (reached) run(row.name, base);
    for (const auto& spec : row.args) {
      for (const auto& value : wrong_types) {
        json args = base;
        args[spec.key] = value;
        run(row.name, args);
      }
      for (const auto& value : hostile_of(spec.kind)) {
        json args = base;
        args[spec.key] = value;
        const CommandResult r = run(row.name, args);
        // An error that does not begin with "invalid args" came from beyond the argument checks,
        // so a body that fails for its own reasons still counts as reached. The rfind at position
        // 0 is a test for the beginning of the text.
        if (r.ok || r.error.rfind("invalid args", 0) != 0) reached = true;
      }
    }
    if (!reached) never_reached.push_back(row.name);
  }
  std::filesystem::current_path(cwd);
  // Without this, a body whose arguments were always turned away would look tested although none
  // of its code had run.
  EXPECT_TRUE(never_reached.empty()) << "bodies never reached: " << ::testing::PrintToString(never_reached);
}

// The token has to be a string equal to this run's, and the command has to be a string; the
// arguments may be left out. The third row differs from the token in its last character alone.
TEST(Bridge, OnlyMessagesWithThisRunsTokenAreTrusted) {
  const std::string token = "feedfacefeedfacefeedfacefeedface";
  const struct {
    std::string text;
    bool trusted;
  } cases[] = {
      {R"({"t":"feedfacefeedfacefeedfacefeedface","c":"get_prefs","a":{}})", true},
      {R"({"t":"feedfacefeedfacefeedfacefeedface","c":"get_prefs"})", true},
      {R"({"t":"feedfacefeedfacefeedfacefeedfacf","c":"get_prefs","a":{}})", false},
      {R"({"t":"","c":"get_prefs","a":{}})", false},
      {R"({"c":"get_prefs","a":{}})", false},
      {R"({"t":5,"c":"get_prefs"})", false},
      {R"({"t":"feedfacefeedfacefeedfacefeedface","c":7})", false},
      {R"(["feedfacefeedfacefeedfacefeedface"])", false},
      {"not json", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(trelvik::parse_bridge_call(c.text, token).trusted, c.trusted) << c.text;
  EXPECT_FALSE(trelvik::parse_bridge_call(R"({"t":"","c":"x"})", "").trusted);
  // The arguments are handed on in whatever shape they came, here an array. It is the dispatcher
  // that later treats anything but an object as empty.
  const auto ok = trelvik::parse_bridge_call(R"({"t":"feedfacefeedfacefeedfacefeedface","c":"x","a":[1]})", token);
  EXPECT_EQ(ok.command, "x");
  EXPECT_EQ(ok.args, json::array({1}));
}

// A body may copy or print its arguments recursively: nesting far beyond any
// real call never reaches one.
TEST(Bridge, DeeplyNestedMessagesAreRefused) {
  const std::string token = "feedfacefeedfacefeedfacefeedface";
  // The arrays sit inside two objects, the message and its "a", so the whole nesting is depth + 2.
  const auto message = [&token](int depth) {
    return R"({"t":")" + token + R"(","c":"set_prefs","a":{"patch":)" + std::string(depth, '[') +
           std::string(depth, ']') + "}}";
  };
  // With the two enclosing objects this lands exactly on MAX_CALL_DEPTH, the deepest message that
  // is still accepted. The first refused one below is two levels over.
  const auto fits = trelvik::parse_bridge_call(message(trelvik::MAX_CALL_DEPTH - 2), token);
  EXPECT_TRUE(fits.trusted);
  json copy = fits.args;  // what a body may do with it
  EXPECT_EQ(copy, fits.args);
  EXPECT_FALSE(trelvik::parse_bridge_call(message(trelvik::MAX_CALL_DEPTH), token).trusted);
  // A million levels must be turned away while the text is being read; a parser that recursed once
  // per level could run out of stack before any check of the result.
  EXPECT_FALSE(trelvik::parse_bridge_call(message(1'000'000), token).trusted);
}

// The text is compared, so the order of the keys counts: "ok" comes first even in the failure
// form, where the sorted keys of a plain nlohmann::json would put "e" ahead of it.
TEST(Bridge, EnvelopeForms) {
  EXPECT_EQ(trelvik::reply_envelope(CommandResult::of(nullptr)), R"({"ok":true,"v":null})");
  EXPECT_EQ(trelvik::reply_envelope(CommandResult::fail("folder_exists")), R"({"ok":false,"e":"folder_exists"})");
  // Invalid UTF-8 in a value is replaced, never thrown.
  EXPECT_EQ(trelvik::reply_envelope(CommandResult::of("a\xFF")), "{\"ok\":true,\"v\":\"a\xEF\xBF\xBD\"}");
}

}  // namespace
