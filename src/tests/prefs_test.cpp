// Preferences: the patch rules, the strict reader and the byte-exact file layout.
#include "main/shell/prefs_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "../../core/tests/temp_folder.h"
#include "tests/finishes_soon.h"
#include "tests/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using trelvik::Prefs;
using trelvik::Session;

// Read in binary so that the comparison covers every byte, line ends included. A fixture that
// cannot be opened gives an empty string, and the comparison then fails.
std::string fixture(const char* name) {
  std::ifstream in(std::string(TRELVIK_SOURCE_DIR) + "/src/tests/fixtures/prefs/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The starting preferences are taken by value, so one start can be used for many patches without
// one case affecting the next.
Prefs patched(const char* patch, Prefs start = {}) {
  trelvik::apply_prefs_patch(start, json::parse(patch));
  return start;
}

TEST(PrefsPatch, TextSizeRoundsHalvesAwayAndClamps) {
  // The size is kept between 13 and 24 and starts at 16. 14.5 gives 15, where rounding to even
  // would give 14; 24.5 rounds to 25 and is then clamped to 24. 1e300 does not fit a uint32_t, so
  // the clamp has to come before the conversion. A string or null leaves the 16 alone.
  const struct {
    const char* value;
    uint32_t want;
  } cases[] = {{"12.5", 13}, {"14.5", 15}, {"24.4", 24}, {"24.5", 24}, {"-3", 13},  {"100", 24},
               {"1e300", 24}, {"-1e300", 13}, {"16.49", 16}, {"18", 18}, {"\"18\"", 16}, {"null", 16}};
  for (const auto& c : cases)
    EXPECT_EQ(patched((std::string(R"({"textSize": )") + c.value + "}").c_str()).textSize, c.want) << c.value;
}

TEST(PrefsPatch, EachMemberOnItsOwn) {
  // A member of the wrong type is passed over without spoiling the others: the string size and the
  // number for typingHelpers leave their defaults, while autosave and savePlace are taken.
  Prefs p = patched(R"({"textSize": "18", "autosave": true, "typingHelpers": 1, "savePlace": "/x"})");
  EXPECT_EQ(p.textSize, 16u);
  EXPECT_TRUE(p.autosave);
  EXPECT_TRUE(p.typingHelpers);
  EXPECT_EQ(p.savePlace, "/x");
  // Null clears the save place, but a number there is a wrong type and keeps the old one.
  EXPECT_EQ(patched(R"({"savePlace": null})", p).savePlace, std::nullopt);
  EXPECT_EQ(patched(R"({"savePlace": 5})", p).savePlace, "/x");

  // One element that is not a string refuses the whole list, so "a" is not taken on its own.
  // Duplicates are kept as they come.
  EXPECT_EQ(patched(R"({"tried": ["a", 1]})").tried, std::vector<std::string>{});
  EXPECT_EQ(patched(R"({"tried": null})").tried, std::vector<std::string>{});
  EXPECT_EQ(patched(R"({"tried": ["b", "b"]})").tried, (std::vector<std::string>{"b", "b"}));

  // windowSize cannot be changed by a patch, even with a pair that would be valid in the file.
  // Patches that are not objects do nothing, and key names go by case. Comparing the file texts
  // covers all the members at once.
  Prefs sized;
  sized.windowSize = trelvik::WindowSize{1, 2};
  for (const char* nothing : {R"({"windowSize": [5, 6]})", "null", "[1, 2]", "7", R"({"TextSize": 20})"}) {
    const Prefs after = patched(nothing, sized);
    EXPECT_EQ(trelvik::prefs_file_text(after), trelvik::prefs_file_text(sized)) << nothing;
  }
}

TEST(PrefsPatch, SessionForms) {
  // All three parts are filled in so that a session left alone differs from one that was replaced.
  Session kept{{"kept"}, "kept", "shown"};
  Prefs start;
  start.session = kept;
  const struct {
    const char* session;
    // False means the old session stays whole. A valid session replaces it completely and is not
    // merged, so {} empties the tabs and drops "kept". Tabs or active of the wrong type refuse the
    // session, but a side other than "shown" or "hidden" is just dropped. The array form is tabs,
    // active, side: it may stop early, while a fourth element refuses it.
    bool changes;
    std::vector<std::string> tabs;
    std::optional<std::string> active, side;
  } cases[] = {
      {"{}", true, {}, {}, {}},
      {R"({"tabs": ["x"], "side": "Shown"})", true, {"x"}, {}, {}},
      {R"({"tabs": ["x"], "side": "hidden", "extra": 1})", true, {"x"}, {}, "hidden"},
      {R"({"tabs": "x"})", false, {}, {}, {}},
      {R"({"active": 3})", false, {}, {}, {}},
      {R"([["x"], "x", "hidden"])", true, {"x"}, "x", "hidden"},
      {R"([["x"]])", true, {"x"}, {}, {}},
      {"[]", true, {}, {}, {}},
      {R"([["x"], "x", "hidden", 1])", false, {}, {}, {}},
      {R"([["x"], null, "sideways"])", true, {"x"}, {}, {}},
      {"true", false, {}, {}, {}},
  };
  for (const auto& c : cases) {
    const Prefs p = patched((std::string(R"({"session": )") + c.session + "}").c_str(), start);
    // The optional is dereferenced below, so an empty one has to stop the test here.
    ASSERT_TRUE(p.session) << c.session;
    const Session want = c.changes ? Session{c.tabs, c.active, c.side} : kept;
    EXPECT_EQ(p.session->tabs, want.tabs) << c.session;
    EXPECT_EQ(p.session->active, want.active) << c.session;
    EXPECT_EQ(p.session->side, want.side) << c.session;
  }
  EXPECT_FALSE(patched(R"({"session": null})", start).session);
}

TEST(PrefsLoad, StrictReading) {
  const std::string defaults = trelvik::prefs_file_text(Prefs{});
  const struct {
    std::string text;
    // True means the text is refused as a whole. The non-empty rows of that kind contain a 20, so
    // a reader that accepted part of the text would give something other than the defaults. One
    // invalid byte in savePlace costs the valid textSize as well; white space around the object is
    // the only addition allowed.
    bool defaults;
  } cases[] = {
      {"", true},
      {"\xEF\xBB\xBF{\"textSize\": 20}", true},
      {"{\"textSize\": 20} x", true},
      {"{\"textSize\": 20}{}", true},
      {"{\"textSize\": 20", true},
      {"[20]", true},
      {"{\"savePlace\": \"\xFF\", \"textSize\": 20}", true},
      {" \n{\"textSize\": 20}\n\t ", false},
  };
  for (const auto& c : cases) {
    const std::string got = trelvik::prefs_file_text(trelvik::prefs_from_text(c.text));
    if (c.defaults)
      EXPECT_EQ(got, defaults) << c.text;
    else
      EXPECT_NE(got, defaults) << c.text;
  }
}

// Both forms are accepted, an object or a pair. An additional key in the object is ignored, but a
// third element in the array refuses the size, as does a missing or non-numeric part.
TEST(PrefsLoad, WindowSizeForms) {
  const struct {
    const char* value;
    std::optional<std::pair<double, double>> want;
  } cases[] = {
      {R"({"width": 1000, "height": 700, "x": 5})", std::pair{1000.0, 700.0}},
      {"[1000, 700]", std::pair{1000.0, 700.0}},
      {"[1000.5, 700.25]", std::pair{1000.5, 700.25}},
      {R"({"width": 1000})", std::nullopt},
      {"[1000]", std::nullopt},
      {"[1000, 700, 1]", std::nullopt},
      {R"({"width": "1000", "height": 700})", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& c : cases) {
    const Prefs p =
        trelvik::prefs_from_text(std::string(R"({"autosave": true, "windowSize": )") + c.value + "}");
    // autosave is off by default, so finding it on proves that the rest of the text was read.
    EXPECT_TRUE(p.autosave) << "a bad window size never touches the rest: " << c.value;
    ASSERT_EQ(p.windowSize.has_value(), c.want.has_value()) << c.value;
    if (c.want) {
      EXPECT_EQ(p.windowSize->width, c.want->first);
      EXPECT_EQ(p.windowSize->height, c.want->second);
    }
  }
}

TEST(PrefsFile, GoldenLayouts) {
  EXPECT_EQ(trelvik::prefs_file_text(Prefs{}), fixture("defaults.json"));

  Prefs p;
  p.textSize = 20;
  p.savePlace = "/home/ana/Sites";
  p.tried = {"box-model", "b"};
  p.typingHelpers = false;
  p.autosave = true;
  // The path has a two-byte UTF-8 letter, so the fixture also fixes how text beyond ASCII is
  // written.
  p.session = Session{{"/home/ana/Sites/caf\xC3\xA9/index.html"}, "/home/ana/Sites/caf\xC3\xA9/index.html", {}};
  // Whole sizes here and fractional ones below cover both ways a number can look in the file.
  p.windowSize = trelvik::WindowSize{1280, 800};
  EXPECT_EQ(trelvik::prefs_file_text(p), fixture("session.json"));

  Prefs e;
  e.textSize = 13;
  // A quote, a backslash, the control characters with short escapes, two without, and the delete
  // character, each in the one string.
  e.savePlace = "q\"b\\s\b\t\n\f\r\x01\x1f\x7f";
  e.session = Session{{}, {}, "hidden"};
  e.windowSize = trelvik::WindowSize{1000.5, 700.25};
  EXPECT_EQ(trelvik::prefs_file_text(e), fixture("escapes.json"));
}

// Starts from the file text, so the reader and the writer must agree on key order, spacing,
// escapes and number format to give the same bytes back.
TEST(PrefsFile, RoundTripsThroughTheReader) {
  for (const char* name : {"defaults.json", "session.json", "escapes.json"}) {
    const std::string text = fixture(name);
    EXPECT_EQ(trelvik::prefs_file_text(trelvik::prefs_from_text(text)), text) << name;
  }
}

TEST(PrefsFile, SizesKeepEveryBit) {
  Prefs p;
  // Values that lose precision if written with too few digits, such as 2560 / 3, and ones far
  // outside the range of an integer.
  for (double v : {0.1, 1e300, 2560.0 / 3, -0.0, 1e21}) {
    p.windowSize = trelvik::WindowSize{v, v};
    const Prefs back = trelvik::prefs_from_text(trelvik::prefs_file_text(p));
    ASSERT_TRUE(back.windowSize) << v;
    EXPECT_EQ(back.windowSize->width, v);
  }
  // JSON has no way to write NaN, so the width becomes null and the file can still be parsed.
  p.windowSize = trelvik::WindowSize{std::nan(""), 600};
  EXPECT_NE(trelvik::prefs_file_text(p).find("\"width\": null,"), std::string::npos);
}

TEST(PrefsLoad, FolderAndFile) {
  // The process id keeps test runs at the same time apart. A folder left by an earlier process
  // with the same id is removed next.
  const fs::path base = fs::temp_directory_path() / ("trelvik-prefs-" + std::to_string(getpid()));
  fs::remove_all(base);
  fs::create_directories(base);

  // Neither cfg nor app exists yet, so loading has to create both levels.
  auto missing = trelvik::load_prefs((base / "cfg/app").string());
  ASSERT_TRUE(missing.loaded);
  EXPECT_EQ(missing.loaded->path, (base / "cfg/app/prefs.json").string());
  EXPECT_TRUE(fs::is_directory(base / "cfg/app"));
  EXPECT_FALSE(fs::exists(base / "cfg/app/prefs.json")) << "reading never creates the file";

  // The folder "gone" is never created. Only the save place is dropped for that, and autosave from
  // the same file survives.
  std::ofstream(base / "cfg/app/prefs.json")
      << R"({"savePlace": ")" << (base / "gone").string() << R"(", "autosave": true})";
  auto loaded = trelvik::load_prefs((base / "cfg/app").string());
  ASSERT_TRUE(loaded.loaded);
  EXPECT_TRUE(loaded.loaded->prefs.autosave);
  EXPECT_FALSE(loaded.loaded->prefs.savePlace) << "a save place that is no folder is cleared";

  // A plain file stands where a parent folder is needed, so the folder cannot be created and
  // nothing is loaded.
  std::ofstream(base / "plain") << "x";
  EXPECT_FALSE(trelvik::load_prefs((base / "plain/app").string()).loaded);
  EXPECT_FALSE(trelvik::load_prefs(std::nullopt).loaded);

  Prefs p;
  p.textSize = 22;
  // A false result means the write succeeded; the next line proves it by reading the size back.
  EXPECT_FALSE(trelvik::write_prefs_file(loaded.loaded->path, p));
  EXPECT_EQ(trelvik::load_prefs((base / "cfg/app").string()).loaded->prefs.textSize, 22u);
  fs::remove_all(base);
}

// Something other than a file where prefs.json should be: the defaults, at once.
TEST(PrefsLoad, WhatIsNoRegularFileGivesTheDefaults) {
  trelvik_test::TempFolder base;
  // Opening a named pipe for reading waits until something writes to it, and /dev/zero never ends.
  // The loader therefore has to find out what kind of file it has before reading, or it would hang
  // at startup.
  const struct {
    const char* what;
    // Returns void because ASSERT_EQ leaves the function with a plain return.
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }},
      {"a link to a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
  };
  for (const auto& c : cases) {
    const std::string folder = base / c.what;
    fs::create_directory(folder);
    c.make(folder + "/prefs.json");
    std::optional<trelvik::LoadResult> result;
    EXPECT_TRUE(trelvik_test::finishes_soon([&] { result = trelvik::load_prefs(folder); })) << c.what;
    // Still empty if the load did not finish in time; that failure is already recorded, so the
    // next case goes on.
    if (!result) continue;
    ASSERT_TRUE(result->loaded) << c.what;
    EXPECT_EQ(result->loaded->prefs.textSize, 16u) << c.what;
  }
}

// A first save into a folder that is not there fails, so the place offered is
// always one that is: the desktop's documents folder, ~/Documents, or home.
TEST(PrefsReply, SavePlaceFallsBackToAFolderThatIsThere) {
  trelvik_test::TempFolder base;
  // The folder's name is not Documents, so the ~/Documents step cannot find it and rows where the
  // desktop names no folder fall through to home.
  const std::string home = base / "ana", dokumente = base / "ana/Dokumente";
  fs::create_directories(dokumente);
  const std::optional<std::string> none;
  const struct {
    const char* what;
    std::string home;
    std::optional<std::string> documents;
    bool documents_in_home;
    std::optional<std::string> want;
  } cases[] = {
      {"the desktop's documents folder", home, dokumente, false, dokumente},
      {"the desktop names a folder that is gone", home, base / "gone", false, home},
      {"the desktop names none, a home without Documents", home, none, false, home},
      {"the desktop names none, ~/Documents there", home, none, true, home + "/Documents"},
      {"no documents folder and no home there", base / "nobody", none, false, none},
  };
  for (const auto& c : cases) {
    // Created for this row alone and removed at the end of the loop, because the other rows need a
    // home without it.
    if (c.documents_in_home) fs::create_directory(home + "/Documents");
    // A named variable, so it lives until the end of the row; an unnamed one would be destroyed
    // before the calls below read HOME.
    const trelvik_test::ScopedEnv env("HOME", c.home.c_str());
    Prefs p;
    // The stored place must be missing, or the reply would give it back and never reach the
    // fallback.
    p.savePlace = "/no/such/folder";
    EXPECT_EQ(trelvik::default_save_place(c.documents), c.want) << c.what;
    EXPECT_EQ(trelvik::prefs_reply(p, c.documents)["savePlace"], c.want ? json(*c.want) : json(nullptr)) << c.what;
    fs::remove(home + "/Documents");
  }
}

TEST(PrefsReply, KeysInFileOrder) {
  Prefs p;
  p.savePlace = "/no/such/folder";
  const trelvik_test::ScopedEnv home("HOME", "/");
  const auto reply = trelvik::prefs_reply(p, std::nullopt);
  // The stored place is not there, so the reply gives the home folder instead. Members without a
  // value are sent as null, so the receiver finds the same keys each time.
  EXPECT_EQ(reply.dump(),
            R"({"textSize":16,"savePlace":"/","tried":[],"typingHelpers":true,)"
            R"("autosave":false,"session":null,"windowSize":null})");
  p.savePlace = "/";
  p.session = Session{{"a"}, {}, {}};
  p.windowSize = trelvik::WindowSize{1280, 800.5};
  // Sizes are doubles, so 1280 is sent as 1280.0. A session has all three of its keys too, with
  // null for the ones not set.
  EXPECT_EQ(trelvik::prefs_reply(p, std::nullopt).dump(),
            R"({"textSize":16,"savePlace":"/","tried":[],"typingHelpers":true,"autosave":false,)"
            R"("session":{"tabs":["a"],"active":null,"side":null},"windowSize":{"width":1280.0,"height":800.5}})");
}

}  // namespace
